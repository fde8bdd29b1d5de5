// What tells the player she is coming: the hunt and teddy music fading in and
// out at their rates, her voice and her footsteps.
#include <functional>
#include <string>

#include "engine/audio/audio.h"
#include "game/enemy/morva_voice.h"
#include "game/enemy/music_faders.h"
#include "game_fixture.h"

namespace morva {
namespace {

// Drives the two music faders, her voice and her footsteps in a small scene and checks them by
// source volume, by flags and by the audio system's play log. The faders are steered only through
// public flags: a test sets one, steps frames, and the fader moves its source's volume, starts or
// stops the music and clears flags when a fade is over. Voice and footsteps need no frames, as
// their methods are called directly and the log is read straight after. The music sources start at
// volume 0, so a fade in covers the full way to 0.7. Clips are synthesised, and the log tells them
// apart by name.
const char* kSoundScene = R"({
  "assets": {"sound": {
    "hunt": {"synth": "tone", "seconds": 2, "frequency": 110},
    "musicBox": {"synth": "tone", "seconds": 2, "frequency": 880},
    "giggle1": {"synth": "noise", "seconds": 0.2}, "giggle2": {"synth": "noise", "seconds": 0.3, "seed": 2},
    "giggle3": {"synth": "noise", "seconds": 0.4, "seed": 3},
    "laugh": {"synth": "tone", "seconds": 0.5, "frequency": 300},
    "floor1": {"synth": "thump", "seconds": 0.1}, "floor2": {"synth": "thump", "seconds": 0.12},
    "gravel1": {"synth": "noise", "seconds": 0.1, "seed": 4}}},
  "objects": [
  {"name": "MorvaHuntMusicHolder", "components": [{"type": "AudioSource", "clip": "hunt", "loop": true, "volume": 0},
                                                  {"type": "fadeUpDownMorvaHunt"}]},
  {"name": "teddyMusicHolder", "components": [{"type": "AudioSource", "clip": "musicBox", "loop": true, "volume": 0},
                                              {"type": "fadeUpDownTeddyMusic"}]},
  {"name": "morvaSounds", "position": [3, 1, 4], "components": [
    {"type": "AudioSource"}, {"type": "MorvaSounds", "Glaugh": ["giggle1", "giggle2", "giggle3"], "skratt": "laugh"}]},
  {"name": "animationHolder", "components": [
    {"type": "AudioSource"},
    {"type": "MorvaFootstep", "footstepMorva": ["floor1", "floor2"], "footstepGrusMorva": ["gravel1"]}]}
  ]})";

class MorvaSound : public testing::GameTest {
protected:
    // Each fader is fetched with the source on the same object, because the test sets flags on the
    // one and reads the volume from the other.
    void SetUp() override {
        Load(kSoundScene);
        hunt = world.Find("MorvaHuntMusicHolder")->GetComponent<fadeUpDownMorvaHunt>();
        huntSource = world.Find("MorvaHuntMusicHolder")->GetComponent<AudioSource>();
        teddy = world.Find("teddyMusicHolder")->GetComponent<fadeUpDownTeddyMusic>();
        teddySource = world.Find("teddyMusicHolder")->GetComponent<AudioSource>();
        world.Step(0.02f);
    }
    AudioSystem& audio() { return world.GetModule<AudioSystem>(); }
    // Seconds of frames until `done` holds (at most `limit`).
    double SecondsUntil(const std::function<bool()>& done, double limit = 30) {
        // Measured on the world's clock in 0.02 s frames, so the result can run past the true
        // moment by up to a frame, and is 0 if the condition already holds. Reaching the limit is
        // not a failure in itself: the time is returned and the caller's check must catch it.
        double start = world.time();
        while (!done() && world.time() - start < limit) world.Step(0.02f);
        return world.time() - start;
    }
    fadeUpDownMorvaHunt* hunt = nullptr;
    AudioSource* huntSource = nullptr;
    fadeUpDownTeddyMusic* teddy = nullptr;
    AudioSource* teddySource = nullptr;
};

// The first frame is stepped alone to show that playback starts at once, while the volume is still
// climbing.
TEST_F(MorvaSound, TheHuntMusicFadesInAtOneFifthPerSecondToExactlySevenTenthsAndStartsOnce) {
    hunt->startFade = true;
    world.Step(0.02f);
    EXPECT_TRUE(hunt->startMusic);
    EXPECT_TRUE(huntSource->IsPlaying());
    EXPECT_EQ(audio().CountPlays("hunt"), 1);
    double seconds = SecondsUntil([&] { return hunt->musicOn; });
    // The extra 0.02 is the frame stepped before the measuring began.
    EXPECT_NEAR(seconds + 0.02, 3.5, 0.03);  // 0.7 at 0.2 per second
    // Compared exactly, so the fader has to stop on 0.7 and may not overshoot by part of a frame's
    // step.
    EXPECT_EQ(huntSource->volume(), 0.7f);
    RunFor(2);
    EXPECT_EQ(huntSource->volume(), 0.7f);
    // startFade has stayed true for two more seconds, so a fader that called Play on each frame
    // would show up here.
    EXPECT_EQ(audio().CountPlays("hunt"), 1);
}

// One way for the hunt music to end: set raises the flags, seconds is the expected length of the
// fade, and clearedAfter checks which flags the fader must have put back by the time it is silent.
struct FadeOutCase {
    const char* what;
    std::function<void(fadeUpDownMorvaHunt&)> set;
    double seconds;  // from 0.7 to silence
    std::function<bool(const fadeUpDownMorvaHunt&)> clearedAfter;
};

TEST_F(MorvaSound, TheHuntMusicFadesOutToExactlyZeroAtTheRateOfWhatEndedTheHunt) {
    const FadeOutCase cases[] = {
        {"the hunt ends", [](fadeUpDownMorvaHunt& h) { h.startFade = false; }, 7.0,
         [](const fadeUpDownMorvaHunt& h) { return !h.startFade; }},
        {"the player is caught", [](fadeUpDownMorvaHunt& h) { h.playerCaught = true; }, 14.0,
         [](const fadeUpDownMorvaHunt& h) { return !h.playerCaught && !h.startFade; }},
        {"her blow", [](fadeUpDownMorvaHunt& h) { h.playerCaught = h.morvaSmackPlayer = true; }, 0.7 / 1.05,
         [](const fadeUpDownMorvaHunt& h) { return !h.playerCaught && !h.morvaSmackPlayer && !h.startFade; }},
        {"she is taken out", [](fadeUpDownMorvaHunt& h) { h.morvaDead = true; }, 14.0,
         [](const fadeUpDownMorvaHunt& h) { return !h.morvaDead && !h.startFade; }},
    };
    for (const FadeOutCase& c : cases) {
        // Each case fades in from silence again, which also shows that the fader can be used again
        // after the previous ending.
        hunt->startFade = true;
        SecondsUntil([&] { return hunt->musicOn; });
        ASSERT_EQ(huntSource->volume(), 0.7f) << c.what;
        c.set(*hunt);
        world.Step(0.02f);
        // Both flags drop in the first frame of the fade, not at its end.
        EXPECT_FALSE(hunt->musicOn) << c.what;
        EXPECT_FALSE(hunt->startMusic) << c.what;
        // Adds back the frame stepped above, which was already part of the fade.
        double seconds = SecondsUntil([&] { return huntSource->volume() == 0.0f; }) + 0.02;
        EXPECT_NEAR(seconds, c.seconds, 0.03) << c.what;
        EXPECT_FALSE(huntSource->IsPlaying()) << c.what;
        EXPECT_TRUE(c.clearedAfter(*hunt)) << c.what;
        // Some endings leave a flag set, so they are all cleared, and one frame passes before the
        // next case begins.
        hunt->startFade = hunt->playerCaught = hunt->morvaDead = hunt->morvaSmackPlayer = false;
        world.Step(0.02f);
    }
}

// Capture and death both fade at 0.05 per second, so the time alone cannot tell which one ran; it
// does show that the rates are not added, which would take 7 s. The flag left standing at silence
// decides it: playerCaught is cleared and morvaDead waits for the following frame.
TEST_F(MorvaSound, ACaptureOutranksTheHuntAndADeathWhileTheMusicFades) {
    hunt->startFade = true;
    SecondsUntil([&] { return hunt->musicOn; });
    hunt->playerCaught = true;
    hunt->morvaDead = true;
    double seconds = SecondsUntil([&] { return huntSource->volume() == 0.0f; });
    EXPECT_NEAR(seconds, 14.0, 0.025);
    EXPECT_FALSE(hunt->playerCaught);
    EXPECT_TRUE(hunt->morvaDead) << "her death fades out on its own branch next";
    world.Step(0.02f);
    EXPECT_FALSE(hunt->morvaDead);
}

// Runs two full rounds, ended first by startFade going off and then by a capture. In the second,
// startFade is still true when the player is caught, so the capture must win over it and clear it
// too.
TEST_F(MorvaSound, TheTeddyMusicFadesInToSevenTenthsAndOutAtItsTwoRates) {
    teddy->startFade = true;
    double in = SecondsUntil([&] { return teddy->musicOn; });
    EXPECT_NEAR(in, 3.5, 0.025);
    EXPECT_EQ(teddySource->volume(), 0.7f);
    EXPECT_EQ(audio().CountPlays("musicBox"), 1);
    teddy->startFade = false;
    double out = SecondsUntil([&] { return teddySource->volume() == 0.0f; });
    EXPECT_NEAR(out, 7.0, 0.025);
    EXPECT_FALSE(teddySource->IsPlaying());

    teddy->startFade = true;
    SecondsUntil([&] { return teddy->musicOn; });
    teddy->playerCaught = true;
    double caught = SecondsUntil([&] { return teddySource->volume() == 0.0f; });
    EXPECT_NEAR(caught, 14.0, 0.025);
    EXPECT_FALSE(teddy->playerCaught);
    EXPECT_FALSE(teddy->startFade);
    EXPECT_FALSE(teddySource->IsPlaying());
    // One play for each fade in, two in total.
    EXPECT_EQ(audio().CountPlays("musicBox"), 2);
}

TEST_F(MorvaSound, AFaderWithoutAnAudioSourceOnlyWarns) {
    GameObject* bare = world.CreateObject("bareMusic");
    auto* fader = bare->AddComponent<fadeUpDownMorvaHunt>();
    fader->startFade = true;
    // The capture starts just before the step, so the warning has to come from the fader's own
    // frame.
    LogCapture log;
    world.Step(0.02f);
    EXPECT_TRUE(log.Contains("no audio source"));
    // The music must not be marked as started when there is nothing to play it on.
    EXPECT_FALSE(fader->startMusic);
}

TEST_F(MorvaSound, HerFootstepsPickFromTheSurfaceSheWalksOnAndAnEmptyListPlaysNothing) {
    auto* steps = world.Find("animationHolder")->GetComponent<MorvaFootstep>();
    // The pick is random, so twenty steps are taken to make it very unlikely that one of the two
    // clips never comes up.
    for (int i = 0; i < 20; ++i) steps->step();
    EXPECT_EQ(audio().CountPlays("floor1") + audio().CountPlays("floor2"), 20);
    EXPECT_GT(audio().CountPlays("floor1"), 0);
    EXPECT_GT(audio().CountPlays("floor2"), 0);
    EXPECT_EQ(audio().CountPlays("gravel1"), 0);
    steps->walkGrus = true;
    steps->step();
    EXPECT_EQ(audio().CountPlays("gravel1"), 1);
    // walkGrus is still true, so the emptied list is the one the next step draws from.
    steps->footstepGrusMorva.clear();
    size_t before = audio().playLog().size();
    steps->step();
    EXPECT_EQ(audio().playLog().size(), before);
    for (const PlayRecord& r : audio().playLog()) EXPECT_EQ(r.volume, 1.0f) << r.clip;
}

TEST_F(MorvaSound, HerVoicePicksEveryGiggleAndHerLaughSoundsWhereSheStands) {
    auto* voice = world.Find("morvaSounds")->GetComponent<MorvaSounds>();
    auto* source = world.Find("morvaSounds")->GetComponent<AudioSource>();
    // Lowered first so that the check below proves startMorvaSound puts the volume back to full.
    source->SetVolume(0.3f);
    for (int i = 0; i < 30; ++i) voice->startMorvaSound();
    for (const char* g : {"giggle1", "giggle2", "giggle3"}) EXPECT_GT(audio().CountPlays(g), 0) << g;
    EXPECT_EQ(source->volume(), 1.0f);
    ASSERT_NE(source->clip(), nullptr);
    // The giggle goes out through her own source, so the last log entry and the source's current
    // clip must name the same sound.
    EXPECT_EQ(audio().playLog().back().clip, source->clip()->name());
    EXPECT_EQ(audio().playLog().back().kind, PlayKind::Play);

    voice->morvaSkrattar();
    // This refers to an entry inside the log, so it is read before another sound can be added.
    const PlayRecord& laugh = audio().playLog().back();
    EXPECT_EQ(laugh.clip, "laugh");
    EXPECT_EQ(laugh.kind, PlayKind::AtPoint);
    // The laugh is played at a point in the world, which must be the position of the morvaSounds
    // object in the scene.
    EXPECT_EQ(laugh.position, Vec3(3, 1, 4));
    EXPECT_EQ(laugh.volume, 1.0f);

    voice->Glaugh.clear();
    size_t before = audio().playLog().size();
    voice->startMorvaSound();
    EXPECT_EQ(audio().playLog().size(), before);
}

}  // namespace
}  // namespace morva
