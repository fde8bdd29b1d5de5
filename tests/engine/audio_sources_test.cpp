// Sources, one-shots, listeners, pause and the play log, on the null device.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <AL/al.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace morva {
namespace {

// Fifty frames a second: a run of 0.1 s takes five steps. The durations in these tests leave at
// least a frame of slack around the moment a clip ends.
constexpr float kFrame = 0.02f;

// The device's sources as they stand: id, the samples attached, and whether it plays.
struct DeviceSource {
    ALuint id = 0;
    ALint buffer = 0;
    bool playing = false;
};
// OpenAL has no call that lists sources, so this probes the ids from 1 to 4095. The result is in
// rising id order, which lets tests compare entries by index between calls as long as the set of
// sources stays the same.
std::vector<DeviceSource> DeviceSources() {
    std::vector<DeviceSource> out;
    for (ALuint id = 1; id < 4096; ++id) {
        if (!alIsSource(id)) continue;
        DeviceSource s{id};
        ALint state = 0;
        alGetSourcei(id, AL_BUFFER, &s.buffer);
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        // Initial, paused and stopped sources all count as not playing.
        s.playing = state == AL_PLAYING;
        out.push_back(s);
    }
    return out;
}
// Size in bytes of the samples held by a device buffer. Tests compare it with ClipBytes to tell
// which clip is attached, which works only for clips of different lengths.
ALint BufferBytes(ALint buffer) {
    ALint size = 0;
    alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &size);
    return size;
}
ALint ClipBytes(const AudioClip* clip) { return static_cast<ALint>(clip->samples().size() * sizeof(int16_t)); }

// Each test gets a new fixture and so a new world, with its own clips, sources and play log. The
// helpers build clips in code, so no sound files are needed.
class Audio : public ::testing::Test {
protected:
    // Messages that are logged once stay quiet for the rest of the process, so the record is reset
    // to let every test see its own.
    void SetUp() override { Log::ResetOnce(); }
    // Makes a tone of the given length and hands it to the world's assets. The returned pointer
    // does not own the clip, so it must not be used after the world is gone. The name is what the
    // play log shows.
    AudioClip* Tone(const std::string& name, float seconds) {
        std::string error;
        auto clip = AudioClip::FromDefinition({{"synth", "tone"}, {"seconds", seconds}}, world.contentDir(), error);
        EXPECT_TRUE(clip) << error;
        clip->SetName(name);
        return static_cast<AudioClip*>(world.assets().Add("sound", std::move(clip)));
    }
    // Creates an object with one source on it. The clip may be null for tests that play only
    // one-shots, and without a parent the object stands at the top of the scene.
    AudioSource* Source(const std::string& name, AudioClip* clip = nullptr, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(clip);
        return s;
    }
    // The module is created on first use, so a test may call this before any sound has been
    // played.
    AudioSystem& audio() { return world.GetModule<AudioSystem>(); }
    // The newest record. At least one play must have been logged.
    const PlayRecord& Last() { return audio().playLog().back(); }

    World world;
};

TEST_F(Audio, NullDeviceOpensHeadless) {
    // The tests run with ALSOFT_DRIVERS=null, which opens without a sound card.
    EXPECT_TRUE(AudioSystem::deviceOpen());
}

TEST_F(Audio, PlayRestartsTheClipAndItEndsAfterItsLength) {
    AudioSource* s = Source("Radio", Tone("static", 0.2f));
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    ASSERT_EQ(audio().playLog().size(), 1u);
    EXPECT_EQ(Last().clip, "static");
    EXPECT_EQ(Last().source, "Radio");
    EXPECT_EQ(Last().kind, PlayKind::Play);
    world.Run(0.1f, kFrame);
    // Played straight through, the clip would be over 0.26 s after the first start. Restarted, it
    // is at 0.16 s of 0.2 s at the next check and at 0.22 s, past its end, at the one after.
    s->Play();  // from the start again: another 0.2 s
    world.Run(0.16f, kFrame);
    EXPECT_TRUE(s->IsPlaying());
    world.Run(0.06f, kFrame);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(audio().voiceCount(), 0);
}

TEST_F(Audio, LoopingSourceKeepsPlayingUntilStopped) {
    AudioSource* s = Source("Fan", Tone("hum", 0.1f));
    s->SetLoop(true);
    s->Play();
    // Ten times the clip's length, so a source that ignored the loop flag would have ended long
    // before.
    world.Run(1.0f, kFrame);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(audio().voiceCount(), 0);
}

TEST_F(Audio, VolumeIsClampedToZeroOneInCodeAndFromTheScene) {
    AudioSource* s = Source("Music", Tone("music", 1));
    struct Case {
        float set, read;
    };
    // Not-a-number has to read back as 0. Plain comparisons with the limits are false for it, so
    // an ordinary clamp would let it through.
    for (Case c : {Case{1.7f, 1.0f}, Case{-0.3f, 0.0f}, Case{0.4f, 0.4f}, Case{std::nanf(""), 0.0f}}) {
        s->SetVolume(c.set);
        EXPECT_FLOAT_EQ(s->volume(), c.read) << c.set;
    }
    // Crickets fade up every frame by a rate times the frame time: the source stops them at 1.
    s->SetVolume(0.9f);
    // Each call adds 0.004, so the volume reaches 1 after 25 of the 100 calls. Without the clamp
    // it would end at 1.3.
    for (int i = 0; i < 100; ++i) s->SetVolume(s->volume() + 0.2f * kFrame);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    // The source is at 1 here, so the limit on the result comes from clamping the one-shot's own
    // scale of 3.
    s->PlayOneShot(Tone("chirp", 0.1f), 3.0f);
    EXPECT_FLOAT_EQ(Last().volume, 1.0f);

    World scene;
    SceneLoader loader(scene);
    ASSERT_TRUE(loader.LoadText(R"({"assets": {"sound": {"loud": {"synth": "noise", "seconds": 0.1}}},
        "objects": [{"name": "Loud", "components": [{"type": "AudioSource", "clip": "loud", "volume": 3}]}]})",
                                "fixture.json").ok);
    EXPECT_FLOAT_EQ(scene.Find("Loud")->GetComponent<AudioSource>()->volume(), 1.0f);

    // On an object that is off at load the value reads back clamped too, before it first wakes.
    World sleeping;
    ASSERT_TRUE(SceneLoader(sleeping).LoadText(R"({"objects": [
        {"name": "Radio", "active": false, "components": [{"type": "AudioSource", "volume": 3}]},
        {"name": "Whisper", "active": false, "components": [{"type": "AudioSource", "volume": -2}]}]})",
                                               "fixture.json").ok);
    // A plain lookup by name is not enough here: the object is inactive and has to be found with
    // the call that includes such objects.
    EXPECT_FLOAT_EQ(sleeping.FindIncludingInactive("Radio")->GetComponent<AudioSource>()->volume(), 1.0f);
    EXPECT_FLOAT_EQ(sleeping.FindIncludingInactive("Whisper")->GetComponent<AudioSource>()->volume(), 0.0f);
}

TEST_F(Audio, OneShotsOverlapEachOtherAndNeverInterruptTheSourcesClip) {
    AudioSource* s = Source("Player", Tone("breath", 1.0f));
    s->SetVolume(0.5f);
    s->Play();
    AudioClip* step = Tone("footstep", 0.3f);
    s->PlayOneShot(step);
    world.Step(kFrame);
    s->PlayOneShot(step, 0.5f);
    EXPECT_TRUE(s->IsPlaying());
    // The breath and two footsteps: playing the same clip again adds a voice and does not restart
    // the one before.
    EXPECT_EQ(audio().voiceCount(), 3);
    EXPECT_EQ(audio().CountPlays("footstep"), 2);
    EXPECT_EQ(Last().kind, PlayKind::OneShot);
    EXPECT_FLOAT_EQ(Last().volume, 0.25f);  // the source's volume times the one-shot's
    // The later footstep started one frame after the first and lasts 0.3 s, so both are over by
    // now, while the 1 s breath has played about 0.42 s.
    world.Run(0.4f, kFrame);
    EXPECT_EQ(audio().voiceCount(), 1);  // the steps ended, the breath goes on
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(Audio, PositionalOneShotOutlivesTheObjectThatPlayedIt) {
    AudioSource* s = Source("Spider", nullptr);
    s->transform().SetPosition({3, 0, 4});
    AudioClip* die = Tone("SpiderDie", 0.5f);
    // A static call that takes only a clip and a point, so the voice has no tie to the spider and
    // its record names no source.
    AudioSource::PlayClipAtPoint(die, s->transform().position());
    world.Destroy(&s->gameObject());
    world.Step(kFrame);
    EXPECT_EQ(audio().voiceCount(), 1);
    EXPECT_EQ(Last().kind, PlayKind::AtPoint);
    EXPECT_EQ(Last().source, "");
    EXPECT_EQ(Last().position, Vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(Last().volume, 1.0f);
    // With the frame above this makes 0.52 s, just past the clip's 0.5 s.
    world.Run(0.5f, kFrame);
    EXPECT_EQ(audio().voiceCount(), 0);
}

TEST_F(Audio, DestroyingOrSwitchingOffAnObjectStopsItsSources) {
    AudioSource* a = Source("Generator", Tone("run", 5));
    AudioSource* b = Source("Clock", Tone("tick", 5));
    a->Play();
    b->Play();
    // The clock now has two voices, its clip and a one-shot, and switching it off must end both.
    b->PlayOneShot(Tone("ring", 5));
    world.Destroy(&a->gameObject());
    b->gameObject().SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(audio().voiceCount(), 0);
    EXPECT_FALSE(b->IsPlaying());
    // A switched-off source refuses to play and says so once.
    LogCapture log;
    b->Play();
    b->Play();
    // Two refused plays give a single line, and neither reaches the play log, as the unchanged
    // count below shows.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(audio().CountPlays("tick"), 1);
}

TEST_F(Audio, PlayOnEnableSourceStartsWhenSwitchedOnAndStopsWhenSwitchedOff) {
    SceneLoader loader(world);
    auto result = loader.LoadText(R"({"assets": {"sound": {"forest": {"synth": "noise", "seconds": 2, "lowpass": 800}}},
        "objects": [{"name": "ForestSound", "active": false,
                     "components": [{"type": "AudioSource", "clip": "forest", "loop": true, "playOnEnable": true}]}]})",
                                  "fixture.json");
    ASSERT_TRUE(result.ok) << result.error;
    GameObject* forest = world.FindIncludingInactive("ForestSound");
    auto* s = forest->GetComponent<AudioSource>();
    // Loading an inactive object must not start its sound, even with playOnEnable set.
    EXPECT_EQ(audio().CountPlays("forest"), 0);
    forest->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(audio().CountPlays("forest"), 1);
    // Longer than the 2 s clip, so it is still heard only because it loops.
    world.Run(3.0f, kFrame);
    EXPECT_TRUE(s->IsPlaying());  // loops
    forest->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    forest->SetActive(true);
    // Switching on again is a new play with its own record, not a continuation of the stopped one.
    EXPECT_EQ(audio().CountPlays("forest"), 2);
}

TEST_F(Audio, RandomPickPlaysOneClipOfTheArrayAndAnEmptyArrayNothing) {
    AudioSource* s = Source("Feet");
    std::vector<Ref<AudioClip>> steps = {Tone("step1", 0.1f), Tone("step2", 0.1f), Tone("step3", 0.1f)};
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 60; ++i) {
        int index = s->PlayRandomOneShot(steps);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        ++seen[static_cast<size_t>(index)];
        // The returned index must name the clip that was really played, so callers can rely on it.
        EXPECT_EQ(Last().clip, steps[static_cast<size_t>(index)]->name());
    }
    // With even picks, the chance that 60 draws miss one of three clips is about 3 * (2/3)^60,
    // less than one in a billion.
    for (int n : seen) EXPECT_GT(n, 0);
    const size_t before = audio().playLog().size();
    // An empty array gives -1 in place of an index and leaves the log as it was.
    EXPECT_EQ(s->PlayRandomOneShot({}), -1);
    EXPECT_EQ(audio().playLog().size(), before);

    // The world's seeded source makes the picks repeat run after run.
    World again;
    auto* s2 = again.CreateObject("Feet")->AddComponent<AudioSource>();
    std::vector<std::string> first, second;
    // The log holds nothing but the 60 picks made above, so its clip names are the first world's
    // sequence.
    for (auto& r : audio().playLog()) first.push_back(r.clip);
    for (int i = 0; i < 60; ++i) second.push_back(steps[static_cast<size_t>(s2->PlayRandomOneShot(steps))]->name());
    EXPECT_EQ(first, second);
}

TEST_F(Audio, PlayLogKeepsTheNewestPlaysInOrderOnceFull) {
    AudioClip* a = Tone("Tick", 0.01f);
    AudioClip* b = Tone("Tock", 0.01f);
    AudioSource* left = Source("Clock");
    AudioSource* right = Source("Pendulum", nullptr, &left->gameObject());
    const size_t limit = AudioSystem::kPlayLogLimit;
    // A multiple of three, so that the oldest surviving play, number 1500, is a play at a point
    // (1500 % 3 == 0). The check on the front record's position depends on this.
    const size_t extra = 1500;
    // Three kinds of play take turns, and plays at a point carry their number as x. That lets the
    // loop below work out from its position alone what each record must contain.
    for (size_t i = 0; i < limit + extra; ++i) {
        switch (i % 3) {
            case 0: audio().PlayAtPoint(a, {static_cast<float>(i), 0, 0}); break;
            case 1: left->PlayOneShot(b); break;
            default: right->PlayOneShot(a); break;
        }
        // Stepping now and then lets the 0.01 s clips end, so voices do not pile up over thousands
        // of plays.
        if (i % 64 == 0) world.Step(kFrame);
    }
    const PlayLog& log = audio().playLog();
    ASSERT_EQ(log.size(), limit);
    // Oldest first: the first `extra` plays are gone, the rest follow in the order played.
    size_t n = 0;
    for (const PlayRecord& r : log) {
        // The first 1500 plays were pushed out, so record 0 is play 1500 and record n is play 1500
        // + n.
        size_t i = extra + n;
        switch (i % 3) {
            case 0:
                EXPECT_EQ(r.kind, PlayKind::AtPoint) << i;
                EXPECT_EQ(r.clip, "Tick") << i;
                EXPECT_TRUE(r.source.empty()) << i;
                EXPECT_FLOAT_EQ(r.position.x, static_cast<float>(i)) << i;
                break;
            case 1:
                EXPECT_EQ(r.kind, PlayKind::OneShot) << i;
                EXPECT_EQ(r.clip, "Tock") << i;
                EXPECT_EQ(r.source, "Clock") << i;
                break;
            default:
                EXPECT_EQ(r.kind, PlayKind::OneShot) << i;
                EXPECT_EQ(r.clip, "Tick") << i;
                EXPECT_EQ(r.source, "Clock/Pendulum") << i;
                break;
        }
        // Comparing addresses checks that walking the log and indexing it reach the same record,
        // also where the stored order wraps round.
        EXPECT_EQ(&r, &log[n]) << i;
        ++n;
    }
    EXPECT_EQ(n, limit);
    EXPECT_FLOAT_EQ(log.front().position.x, 1500.0f);
    // This holds only if the log limit leaves a remainder of 1 when divided by 3. Another limit
    // can make the last play a one-shot, and this check would then need changing.
    EXPECT_FLOAT_EQ(log.back().position.x, static_cast<float>(limit + extra - 1));  // the last play was at a point
    int tocks = 0;
    // Counts only plays that are still in the log, because CountPlays does not remember records
    // that have been pushed out.
    for (size_t i = extra; i < limit + extra; ++i) tocks += i % 3 == 1;
    EXPECT_EQ(audio().CountPlays("Tock"), tocks);

    // Cleared, it starts again from one record.
    audio().ClearPlayLog();
    EXPECT_TRUE(audio().playLog().empty());
    audio().PlayAtPoint(b, {-1, 0, 0});
    ASSERT_EQ(audio().playLog().size(), 1u);
    EXPECT_EQ(audio().playLog().front().clip, "Tock");
    EXPECT_FLOAT_EQ(audio().playLog().back().position.x, -1.0f);
}

TEST_F(Audio, PauseHoldsEveryVoiceUntilResumed) {
    AudioSource* s = Source("Music", Tone("music", 0.3f));
    s->Play();
    world.Run(0.1f, kFrame);
    audio().SetPaused(true);
    // More than three times the clip's length, so a voice whose time ran on during the pause would
    // have ended.
    world.Run(1.0f, kFrame);
    EXPECT_TRUE(s->IsPlaying());  // held, not ended
    AudioSource::PlayClipAtPoint(Tone("knock", 0.1f), {});
    // A sound started during the pause is accepted and logged, but marked as paused, and it waits
    // with the others.
    EXPECT_TRUE(Last().paused);
    world.Run(0.5f, kFrame);
    EXPECT_EQ(audio().voiceCount(), 2);
    audio().SetPaused(false);
    // The knock starts from zero here and ends at 0.1 s. The music goes on from 0.1 s to 0.22 s of
    // its 0.3 s.
    world.Run(0.12f, kFrame);
    EXPECT_EQ(audio().voiceCount(), 1);  // the knock played its 0.1 s
    world.Run(0.1f, kFrame);
    EXPECT_FALSE(s->IsPlaying());  // the music had 0.2 s left after the pause
}

TEST_F(Audio, SoundRunsOnUnscaledTimeSoAClickEndsAtTimeScaleZero) {
    AudioSource* s = Source("Menu", Tone("click", 0.1f));
    // World time stands still from here on, so the click can end only if voices count real frame
    // time.
    world.SetTimeScale(0);
    s->Play();
    world.Run(0.2f, kFrame);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Audio, MasterVolumeIsClampedAndTheLastEnabledListenerHears) {
    audio().SetMasterVolume(2);
    EXPECT_FLOAT_EQ(audio().masterVolume(), 1.0f);
    audio().SetMasterVolume(-1);
    EXPECT_FLOAT_EQ(audio().masterVolume(), 0.0f);
    // Set to a middle value first, so that the 0 read back below must come from the not-a-number
    // call and not from the -1 before it.
    audio().SetMasterVolume(0.5f);
    audio().SetMasterVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(audio().masterVolume(), 0.0f);

    EXPECT_EQ(audio().activeListener(), nullptr);
    auto* player = world.CreateObject("Main Camera")->AddComponent<AudioListener>();
    auto* bed = world.CreateObject("PlayerCamInBed")->AddComponent<AudioListener>();
    EXPECT_EQ(audio().activeListener(), bed);
    // Hearing falls back to the other listener, so the system has to remember all enabled ones and
    // not just the latest.
    bed->SetEnabled(false);
    EXPECT_EQ(audio().activeListener(), player);
    bed->SetEnabled(true);
    EXPECT_EQ(audio().activeListener(), bed);
    // Switching the object off takes its listener out just as disabling the component does, and
    // with none left the result is null.
    bed->gameObject().SetActive(false);
    player->gameObject().SetActive(false);
    EXPECT_EQ(audio().activeListener(), nullptr);
}

TEST_F(Audio, SpatialSourceLogsWhereItPlayedFrom) {
    GameObject* car = world.CreateObject("Car");
    car->transform().SetPosition({10, 0, -2});
    AudioSource* engine = Source("Engine", Tone("carEngine", 1), car);
    engine->SetSpatial(true);
    engine->transform().SetLocalPosition({0, 1, 2});
    engine->Play();
    EXPECT_EQ(Last().source, "Car/Engine");
    // The world position, not the local one: (10, 0, -2) plus (0, 1, 2) is (10, 1, 0), as the car
    // is neither turned nor scaled.
    EXPECT_EQ(Last().position, Vec3(10, 1, 0));
}

TEST_F(Audio, FinishedSourcesAreUsedAgainWithTheSamplesOfTheClipTheyPlayNext) {
    ASSERT_TRUE(AudioSystem::deviceOpen());
    AudioClip* knock = Tone("knock", 0.1f);
    AudioClip* creak = Tone("creak", 0.3f);
    // The checks below recognise a clip by its size in bytes, so the two must differ in length.
    ASSERT_NE(ClipBytes(knock), ClipBytes(creak));
    AudioSource* door = Source("Door", knock);
    door->Play();
    // The list covers every source on the device, so this also needs earlier tests' worlds to have
    // released theirs.
    ASSERT_EQ(DeviceSources().size(), 1u);
    const ALuint first = DeviceSources()[0].id;
    world.Run(0.2f, kFrame);
    ASSERT_EQ(audio().voiceCount(), 0);

    // The knock's source plays the creak: no new source, and the creak's samples, not the knock's.
    door->PlayOneShot(creak);
    std::vector<DeviceSource> now = DeviceSources();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].id, first);
    EXPECT_TRUE(now[0].playing);
    // A reused source still holds the samples of its last clip, so the new clip's samples must be
    // attached before it starts.
    EXPECT_EQ(BufferBytes(now[0].buffer), ClipBytes(creak));
    world.Run(0.4f, kFrame);

    // Two at once need a second source; once both end, each clip goes back to the source holding it.
    door->Play();
    door->PlayOneShot(creak);
    now = DeviceSources();
    ASSERT_EQ(now.size(), 2u);
    // Remembers which samples each source holds. The two entries can be matched by index later
    // because the list is sorted by id and no source is added or removed.
    ALint heldBy[2] = {now[0].buffer, now[1].buffer};
    world.Run(0.4f, kFrame);
    ASSERT_EQ(audio().voiceCount(), 0);
    // The order makes the choice alternate between the two sources, so always taking the same idle
    // source would fail the buffer check.
    for (AudioClip* clip : {creak, knock, creak}) {
        AudioSource::PlayClipAtPoint(clip, {});
        now = DeviceSources();
        ASSERT_EQ(now.size(), 2u);
        int playing = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].buffer, heldBy[i]) << "a source took other samples while one held " << clip->name();
            // The idle source is checked for its buffer above but has no playing clip to compare.
            if (!now[i].playing) continue;
            ++playing;
            EXPECT_EQ(BufferBytes(now[i].buffer), ClipBytes(clip));
        }
        // Exactly one source sounds; the other stays idle with its samples attached.
        EXPECT_EQ(playing, 1);
        world.Run(0.4f, kFrame);
    }
}

TEST_F(Audio, ClosingTheWorldFreesItsDeviceSourcesAndThenTheSamples) {
    ASSERT_TRUE(AudioSystem::deviceOpen());
    std::vector<ALint> buffers;
    {
        // A world of its own inside the block, so that its teardown can be observed while the
        // fixture's world lives on.
        World house;
        // Builds the clip in the inner world's assets, not through the fixture's Tone, so that the
        // samples go away with that world.
        auto speaker = [&](const std::string& name, float seconds) {
            std::string error;
            auto clip = AudioClip::FromDefinition({{"synth", "tone"}, {"seconds", seconds}}, house.contentDir(), error);
            EXPECT_TRUE(clip) << error;
            auto* source = house.CreateObject(name)->AddComponent<AudioSource>();
            source->SetClip(static_cast<AudioClip*>(house.assets().Add("sound", std::move(clip))));
            return source;
        };
        speaker("Clock", 0.1f)->Play();
        speaker("Radio", 2.0f)->Play();
        house.Run(0.3f, kFrame);  // the clock's tick ended: its source is kept, still holding the tick
        // Buffer ids are noted while the world is alive, since there are no sources left to ask
        // afterwards.
        for (const DeviceSource& s : DeviceSources()) buffers.push_back(s.buffer);
        ASSERT_EQ(buffers.size(), 2u);
        ASSERT_EQ(house.GetModule<AudioSystem>().voiceCount(), 1);
    }
    // The fixture's own world has played nothing in this test, so the whole device must be free of
    // sources.
    EXPECT_TRUE(DeviceSources().empty());
    for (ALint b : buffers) EXPECT_FALSE(alIsBuffer(static_cast<ALuint>(b)));
    // OpenAL refuses to delete a buffer that is attached to a source and records an error. A clean
    // state therefore shows that the sources went first.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);  // no samples were deleted while a source still held them
}

TEST_F(Audio, MissingClipPlaysNothing) {
    // No clip is given, so Play meets a null clip on the source while the other two calls are
    // handed null directly. None may leave a record in the log.
    AudioSource* s = Source("Empty");
    s->Play();
    s->PlayOneShot(nullptr);
    AudioSource::PlayClipAtPoint(nullptr, {});
    EXPECT_TRUE(audio().playLog().empty());
    EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
}  // namespace morva
