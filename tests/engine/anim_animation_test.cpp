// Clips played on objects: the playing rules doors, the camera and the enemies rely on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "anim_fixture.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace morva {
namespace {

using testing::StepCounter;
// 50 frames a second, so a run of 0.5 s is 25 frames.
constexpr float kFrame = 0.02f;

// GoogleTest builds a new fixture for each test, so clips and objects do not carry over from one
// World to the next.
class AnimationTest : public ::testing::Test {
protected:
    // Messages that are logged once would otherwise stay silent after an earlier test in the same
    // process, and the tests that count log lines would fail.
    void SetUp() override { Log::ResetOnce(); }
    // The definition has to parse, since the clip is used right after the check. The world's
    // assets take ownership; the returned pointer is borrowed.
    AnimationClip* AddClip(const std::string& name, const char* definition) {
        std::string error;
        auto clip = AnimationClip::FromJson(nlohmann::json::parse(definition), error);
        EXPECT_TRUE(clip) << error;
        clip->SetName(name);
        return static_cast<AnimationClip*>(world.assets().Add("clip", std::move(clip)));
    }
    // A door whose hinge turns 90 degrees in one second (and back); the panel
    // with the door's collider hangs half a metre out from the hinge.
    Animation* MakeDoor() {
        door = world.CreateObject("Door");
        hinge = world.CreateObject("Hinge", door);
        leaf = world.CreateObject("Panel", hinge);
        leaf->transform().SetLocalPosition({0.5f, 0, 0});
        // The Animation sits on the door while the curves name "Hinge", so the path is resolved
        // from the animated object downwards. A key here is time followed by x, y and z in
        // degrees.
        auto* anim = door->AddComponent<Animation>();
        anim->AddClip(AddClip("InnerdoorOpen_d2",
                              R"({"curves": [{"path": "Hinge", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})"));
        anim->AddClip(AddClip("InnerdoorClose_d2",
                              R"({"curves": [{"path": "Hinge", "rotation": [[0, 0, 90, 0], [1, 0, 0, 0]]}]})"));
        return anim;
    }
    float HingeYaw() { return hinge->transform().localEulerAngles().y; }
    // A sliding clip on the object itself: x goes 0 -> 1 in one second.
    Animation* MakeSlider(const char* wrap = "once") {
        // The wrap mode is part of the clip's name: "once" gives "Slide_once" and "loop" gives
        // "Slide_loop".
        GameObject* o = world.CreateObject("Slider");
        auto* anim = o->AddComponent<Animation>();
        std::string def = std::string(R"({"wrap": ")") + wrap +
                          R"(", "curves": [{"position": [[0, 0, 0, 0], [1, 1, 0, 0]]}]})";
        anim->AddClip(AddClip(std::string("Slide_") + wrap, def.c_str()));
        return anim;
    }
    // The slider moves one unit in one second, so x can be read directly as clip time.
    float X(Animation* a) { return a->transform().localPosition().x; }

    World world;
    GameObject* door = nullptr;
    GameObject* hinge = nullptr;
    GameObject* leaf = nullptr;
};

TEST_F(AnimationTest, DoorClipTurnsTheLeafAndHoldsTheOpenPoseWhenItEnds) {
    Animation* anim = MakeDoor();
    // Taken from the panel, which has no curve of its own: it must change because its parent, the
    // hinge, turns.
    const uint64_t versionBefore = leaf->transform().version();
    ASSERT_TRUE(anim->Play("InnerdoorOpen_d2"));
    EXPECT_TRUE(anim->IsPlaying("InnerdoorOpen_d2"));  // from the call, before any sample

    // Half of a one-second turn through 90 degrees is 45.
    world.Run(0.5f, kFrame);
    EXPECT_NEAR(HingeYaw(), 45.0f, 1.0f);
    // The leaf's world pose moved, so physics and navigation see the door move.
    EXPECT_GT(leaf->transform().version(), versionBefore);
    // The panel starts at x 0.5; turned by 45 degrees its z is -0.5 * sin 45, about -0.354.
    EXPECT_NEAR(leaf->transform().position().z, -0.5f * std::sin(45 * kDegToRad), 0.02f);

    // 1.1 s in total, past the clip's end at 1 s. At 90 degrees the panel has swung from x 0.5 to
    // z -0.5.
    world.Run(0.6f, kFrame);
    EXPECT_FALSE(anim->IsPlaying("InnerdoorOpen_d2"));
    EXPECT_NEAR(HingeYaw(), 90.0f, 0.01f);
    EXPECT_NEAR(leaf->transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(leaf->transform().position().z, -0.5f, 1e-4f);

    // Held: nothing samples a stopped clip, so a script may move the leaf.
    world.Run(0.2f, kFrame);
    EXPECT_NEAR(HingeYaw(), 90.0f, 0.01f);
}

TEST_F(AnimationTest, PlayingAClipThatAlreadyPlaysDoesNotRewindIt) {
    Animation* anim = MakeSlider("loop");
    // A looping clip is used so that it cannot finish while the calls are repeated.
    anim->Play("Slide_loop");
    world.Run(0.3f, kFrame);
    const float before = anim->time("Slide_loop");
    EXPECT_NEAR(before, 0.3f, 1e-4f);
    // The enemy re-sends her walk every step, with a new speed each time.
    for (int i = 0; i < 10; ++i) {
        anim->CrossFade("Slide_loop");
        anim->Play("Slide_loop");
        anim->SetSpeed("Slide_loop", 1.0f);
        world.Step(kFrame);
    }
    // Ten frames of 0.02 s take the time from 0.3 to 0.5. A rewind in the loop would leave it near
    // 0.02.
    EXPECT_NEAR(anim->time("Slide_loop"), before + 10 * kFrame, 1e-4f);
}

TEST_F(AnimationTest, PlayStopsTheOtherClipsAndAMissingClipChangesNothing) {
    Animation* anim = MakeDoor();
    anim->Play("InnerdoorOpen_d2");
    world.Run(0.2f, kFrame);

    // The capture starts after the valid Play, so the count covers just the calls with the missing
    // name: Play and CrossFade together give one line.
    LogCapture log;
    EXPECT_FALSE(anim->Play("NoSuchClip"));
    anim->CrossFade("NoSuchClip");
    EXPECT_TRUE(anim->IsPlaying("InnerdoorOpen_d2"));
    EXPECT_FALSE(anim->IsPlaying("NoSuchClip"));
    EXPECT_EQ(log.lines().size(), 1u);  // said once, not every call
    EXPECT_TRUE(log.Contains("NoSuchClip"));

    // A valid clip does replace the running one, in contrast to the missing name above.
    anim->Play("InnerdoorClose_d2");
    EXPECT_FALSE(anim->IsPlaying("InnerdoorOpen_d2"));
    EXPECT_TRUE(anim->IsPlaying("InnerdoorClose_d2"));
}

TEST_F(AnimationTest, NegativeSpeedSnapsAFinishedClipBackToItsFirstPose) {
    Animation* anim = MakeDoor();
    anim->CrossFade("InnerdoorOpen_d2");
    // 1.2 s lets the one-second clip finish, so the rewind starts from its end.
    world.Run(1.2f, kFrame);
    ASSERT_FALSE(anim->IsPlaying("InnerdoorOpen_d2"));
    ASSERT_NEAR(HingeYaw(), 90.0f, 0.01f);

    anim->SetSpeed("InnerdoorOpen_d2", -50);
    anim->Play("InnerdoorOpen_d2");
    world.Step(kFrame);  // one second of clip at -50 takes a single frame
    // w is 1 at no rotation. It is compared instead of the yaw, which could read close to 360 for
    // a tiny negative turn.
    EXPECT_NEAR(hinge->transform().localRotation().w, 1.0f, 1e-5f);
    EXPECT_FALSE(anim->IsPlaying("InnerdoorOpen_d2"));
    // Compared exactly, because the time is clamped to 0 and not merely close to it.
    EXPECT_EQ(anim->time("InnerdoorOpen_d2"), 0.0f);
    // The speed persists until set again.
    EXPECT_EQ(anim->speed("InnerdoorOpen_d2"), -50);
}

// A clip resting at its end has nothing left to play forwards, so a negative speed must take it
// from the end, even when Play comes before the speed is set.
TEST_F(AnimationTest, AFinishedClipRunsBackFromItsEndWhicheverOfSpeedAndPlayComesFirst) {
    // Both objects share this clip, so the time and speed must be kept by the Animation and not by
    // the clip.
    AnimationClip* slide =
        AddClip("Slide", R"({"wrap": "once", "curves": [{"position": [[0, 0, 0, 0], [1, 1, 0, 0]]}]})");
    Animation* speedFirst = world.CreateObject("SpeedFirst")->AddComponent<Animation>();
    Animation* playFirst = world.CreateObject("PlayFirst")->AddComponent<Animation>();
    for (Animation* a : {speedFirst, playFirst}) {
        a->AddClip(slide);
        a->Play("Slide");
    }
    world.Run(1.2f, kFrame);
    // IsPlaying without a name asks about any clip on the component.
    ASSERT_FALSE(speedFirst->IsPlaying() || playFirst->IsPlaying());

    speedFirst->SetSpeed("Slide", -1);
    speedFirst->Play("Slide");
    playFirst->Play("Slide");
    playFirst->SetSpeed("Slide", -1);
    // Back from 1 for 0.3 s gives 0.7 in both orders.
    world.Run(0.3f, kFrame);
    for (Animation* a : {speedFirst, playFirst}) {
        EXPECT_NEAR(X(a), 0.7f, 1e-4f) << a->name();
        EXPECT_TRUE(a->IsPlaying("Slide")) << a->name();
    }

    // Forwards again after it rests at the start: from the first pose either way.
    world.Run(1.0f, kFrame);
    // The backward run had 0.7 s left and was given 1 s, so both clips have stopped at 0. Forwards
    // for 0.3 s then gives 0.3.
    speedFirst->SetSpeed("Slide", 1);
    speedFirst->Play("Slide");
    playFirst->Play("Slide");
    playFirst->SetSpeed("Slide", 1);
    world.Run(0.3f, kFrame);
    for (Animation* a : {speedFirst, playFirst}) EXPECT_NEAR(X(a), 0.3f, 1e-4f) << a->name();
}

TEST_F(AnimationTest, NegativeSpeedRunsAPlayingClipBackFromItsCurrentTime) {
    Animation* anim = MakeSlider();
    anim->Play("Slide_once");
    world.Run(0.6f, kFrame);
    ASSERT_NEAR(X(anim), 0.6f, 1e-4f);
    // No Play call is needed here: the clip is still running, so the new speed takes effect from
    // 0.6, and 0.2 s later x is 0.4.
    anim->SetSpeed("Slide_once", -1);
    world.Run(0.2f, kFrame);
    EXPECT_NEAR(X(anim), 0.4f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("Slide_once"));
    // 0.5 s is more than the 0.4 s left before the start, so the clip must clamp instead of going
    // below 0.
    world.Run(0.5f, kFrame);
    EXPECT_NEAR(X(anim), 0.0f, 1e-6f);  // clamps at the first pose and stops
    EXPECT_FALSE(anim->IsPlaying("Slide_once"));
}

// The last speed set before the sample counts: 2 * 0.02 gives 0.04, where the earlier 0.5 would
// give 0.01.
TEST_F(AnimationTest, SpeedSetInTheSameFrameAsACrossFadeAppliesToTheNextSample) {
    Animation* anim = MakeSlider();
    anim->SetSpeed("Slide_once", 0.5f);
    anim->CrossFade("Slide_once", 0.3f);
    anim->SetSpeed("Slide_once", 2.0f);
    world.Step(kFrame);
    EXPECT_NEAR(anim->time("Slide_once"), 2 * kFrame, 1e-6f);
    // The fade has barely begun, yet x has its full value: with no other clip to blend with, the
    // pose is not scaled down.
    EXPECT_NEAR(X(anim), 2 * kFrame, 1e-5f);
}

TEST_F(AnimationTest, CrossFadeBlendsThePosesThenStopsTheClipItLeft) {
    Animation* anim = MakeDoor();
    anim->Play("InnerdoorOpen_d2");
    // At speed 0 both clips stay on their first key, 0 degrees for the opening and 90 for the
    // closing one, so the yaw shows the blend alone.
    anim->SetSpeed("InnerdoorOpen_d2", 0);  // hold the closed pose
    anim->SetSpeed("InnerdoorClose_d2", 0);  // hold the open pose
    world.Step(kFrame);
    anim->CrossFade("InnerdoorClose_d2", 0.4f);
    // Halfway through the 0.4 s fade the weight is 0.5, and the yaw lies midway between 0 and 90.
    world.Run(0.2f, kFrame);
    EXPECT_NEAR(anim->weight("InnerdoorClose_d2"), 0.5f, 1e-3f);
    EXPECT_NEAR(HingeYaw(), 45.0f, 0.5f);
    EXPECT_TRUE(anim->IsPlaying("InnerdoorOpen_d2"));  // still fading out
    // 0.42 s in total, just past the end of the fade: the old clip is stopped and the new pose
    // stands alone.
    world.Run(0.22f, kFrame);
    EXPECT_FALSE(anim->IsPlaying("InnerdoorOpen_d2"));
    EXPECT_TRUE(anim->IsPlaying("InnerdoorClose_d2"));
    EXPECT_NEAR(HingeYaw(), 90.0f, 0.01f);
}

TEST_F(AnimationTest, ClipsHaltAtTimeScaleZero) {
    Animation* anim = MakeSlider();
    anim->Play("Slide_once");
    world.Run(0.2f, kFrame);
    // The world goes on stepping for 0.5 s, but at scale 0 no clip time passes. The clip counts as
    // playing all the while, so it can resume.
    world.SetTimeScale(0);
    world.Run(0.5f, kFrame);
    EXPECT_NEAR(X(anim), 0.2f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("Slide_once"));
}

TEST_F(AnimationTest, StopRewindsAndLeavesThePose) {
    Animation* anim = MakeSlider();
    anim->Play("Slide_once");
    world.Run(0.3f, kFrame);
    // Stop resets the clip's time and not the object: x stays at 0.3 until the clip is played
    // again.
    anim->Stop("Slide_once");
    EXPECT_FALSE(anim->IsPlaying());
    world.Run(0.1f, kFrame);
    EXPECT_NEAR(X(anim), 0.3f, 1e-4f);
    anim->Play("Slide_once");
    world.Step(kFrame);
    // One frame after the replay x is 0.02; continuing from the stopped time would give 0.32.
    EXPECT_NEAR(X(anim), kFrame, 1e-5f);
}

// ---------------- events ----------------

class AnimationEvents : public AnimationTest {
protected:
    // A head-bob with a footfall at 0.11 s and 0.61 s of a 1 s loop.
    Animation* MakeHeadBob(const char* wrap = "loop") {
        // The receiver of the "step" events sits on the same object as the Animation. Its pointer
        // is kept in the fixture so that tests can read what arrived.
        GameObject* head = world.CreateObject("Head");
        counter = head->AddComponent<StepCounter>();
        auto* anim = head->AddComponent<Animation>();
        std::string def = std::string(R"({"length": 1, "wrap": ")") + wrap + R"(",
            "curves": [{"position": [[0, 0, 0, 0], [0.5, 0, 0.05, 0], [1, 0, 0, 0]]}],
            "events": [{"time": 0.11, "call": "step"}, {"time": 0.61, "call": "step"}]})";
        anim->AddClip(AddClip(std::string("HeadBob_") + wrap, def.c_str()));
        return anim;
    }
    StepCounter* counter = nullptr;
};

struct FootfallCase {
    float speed;
    std::vector<uint64_t> frames;  // frames of the first three footfalls after Play
};
// GoogleTest finds this by its name and uses it to print the parameter in readable form.
void PrintTo(const FootfallCase& c, std::ostream* os) { *os << "speed " << c.speed; }

// Joins the head-bob fixture with a parameter, so the same test body runs once for each speed.
class AnimationEventTiming : public AnimationEvents, public ::testing::WithParamInterface<FootfallCase> {};

// At 0.02 s a frame the footfall at 0.11 s is reached on the 6th sample (0.12 s),
// at speed 2 on the 3rd (0.12 s); the one at 0.61 s on the 31st (0.62) or 16th (0.64).
TEST_P(AnimationEventTiming, EventsFireOncePerPassOnTheFrameThatReachesTheirTime) {
    const FootfallCase& c = GetParam();
    Animation* anim = MakeHeadBob();
    anim->SetSpeed("HeadBob_loop", c.speed);
    anim->Play("HeadBob_loop");
    // Frame numbers count from the start of the world, so the frame of the Play call is the zero
    // point for the expected values.
    const uint64_t start = world.frameCount();
    // Dividing by the speed covers 1.2 s of clip at either speed, enough to reach the third
    // footfall at 1.11 s: frame 56 at speed 1 (1.12 s) and frame 28 at speed 2 (also 1.12 s).
    world.Run(1.2f / c.speed, kFrame);
    // Fatal on purpose: the slice below needs three entries.
    ASSERT_GE(counter->frames.size(), 3u);
    std::vector<uint64_t> first(counter->frames.begin(), counter->frames.begin() + 3);
    for (auto& f : first) f -= start;
    EXPECT_EQ(first, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimationEventTiming,
                         ::testing::Values(FootfallCase{1.0f, {6, 31, 56}}, FootfallCase{2.0f, {3, 16, 28}}),
                         [](const ::testing::TestParamInfo<FootfallCase>& info) {
                             // Test names may not contain a dot, so 2.0 becomes "Speed2". Speeds
                             // that share a whole part, such as 1 and 1.5, would get the same
                             // name, and names must be unique.
                             return "Speed" + std::to_string(static_cast<int>(info.param.speed));
                         });

TEST_F(AnimationEvents, LoopFiresEachEventOncePerPassOverManyPasses) {
    Animation* anim = MakeHeadBob();
    anim->Play("HeadBob_loop");
    world.Run(5.0f, kFrame);  // five passes, two footfalls each
    EXPECT_EQ(counter->steps, 10);
    // A big frame that spans a whole pass still fires both footfalls of it.
    world.Step(1.0f);
    // One step of 1 s ends at the same point in the loop as it began, so events have to be found
    // along the way and not by comparing positions: 10 becomes 12.
    EXPECT_EQ(counter->steps, 12);
}

TEST_F(AnimationEvents, OnceClipFiresItsEventsOnceAndAnEventAtTheStartFiresOnPlay) {
    GameObject* o = world.CreateObject("Landing");
    auto* c = o->AddComponent<StepCounter>();
    auto* anim = o->AddComponent<Animation>();
    // The events sit exactly on both ends of the clip, at 0 and 0.5 s, where an off-by-one in the
    // range check would lose or double them.
    anim->AddClip(AddClip("Land", R"({"length": 0.5, "events": [{"time": 0, "call": "land"}, {"time": 0.5, "call": "step"}]})"));
    anim->Play("Land");
    world.Run(1.0f, kFrame);
    // steps counts the "step" call alone, while frames also gets an entry for "land".
    EXPECT_EQ(c->steps, 1);
    ASSERT_EQ(c->frames.size(), 2u);
    EXPECT_GE(c->frames[0], 1000000u);  // the start event came first
    // Running back over the clip passes the events again, the other way round.
    anim->SetSpeed("Land", -1);
    anim->Play("Land");
    world.Run(1.0f, kFrame);
    // The way back adds one "step" and one "land": 1 becomes 2 and 2 becomes 4.
    EXPECT_EQ(c->steps, 2);
    EXPECT_EQ(c->frames.size(), 4u);
}

TEST_F(AnimationEvents, EventWithNoReceiverIsReportedOnceAndPlaybackGoesOn) {
    GameObject* o = world.CreateObject("Mute");
    auto* anim = o->AddComponent<Animation>();
    anim->AddClip(AddClip("Tick", R"({"length": 0.1, "wrap": "loop", "events": [{"time": 0.05, "call": "tick"}]})"));
    LogCapture log;
    anim->Play("Tick");
    // Ten passes of a 0.1 s loop reach the event about ten times, so a single log line shows that
    // repeats are held back.
    world.Run(1.0f, kFrame);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("\"tick\""));
    EXPECT_TRUE(anim->IsPlaying("Tick"));
}

// ---------------- content ----------------

TEST_F(AnimationTest, SceneDefinesClipsSpeedsAndPlayOnEnable) {
    // Covers the same playback set up from scene data instead of by calls.
    SceneLoader loader(world);
    auto result = loader.LoadText(R"({
        "assets": {"clip": {
            "Walk": {"wrap": "loop", "curves": [{"path": "Body", "position": [[0, 0, 0, 0], [1, 0, 0, 1]]}]},
            "idle": {"wrap": "loop", "length": 2, "curves": []}}},
        "objects": [{"name": "Morva", "children": [{"name": "Body"}],
            "components": [{"type": "Animation", "clip": "Walk", "clips": ["Walk", "idle"], "speeds": {"Walk": 0.5}}]},
            {"name": "Sleeper", "active": false, "components": [{"type": "Animation", "clip": "idle"}]}]
    })", "fixture.json");
    // Fatal, because the lines below use the loaded objects without checking for null.
    ASSERT_TRUE(result.ok) << result.error;
    auto* anim = world.Find("Morva")->GetComponent<Animation>();
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    world.Run(0.4f, kFrame);
    // 0.4 s at the scene's speed of 0.5 is 0.2 s of clip, and z grows by 1 in a second.
    EXPECT_NEAR(world.FindPath("Morva/Body")->transform().localPosition().z, 0.2f, 1e-4f);

    // A switched-off object starts its default clip when it is switched on.
    GameObject* sleeper = world.FindIncludingInactive("Sleeper");
    sleeper->SetActive(true);
    EXPECT_TRUE(sleeper->GetComponent<Animation>()->IsPlaying("idle"));

    // Copies keep the speeds and the clips.
    GameObject* copy = world.Instantiate(*world.Find("Morva"));
    auto* copied = copy->GetComponent<Animation>();
    // The speed came from the scene's "speeds" entry, so finding 0.5 here shows that it travels
    // with the copy.
    EXPECT_EQ(copied->speed("Walk"), 0.5f);
    EXPECT_NE(copied->GetClip("idle"), nullptr);
}

TEST_F(AnimationTest, BrokenClipDefinitionsFailTheLoadNamingWhatIsWrong) {
    struct Case {
        const char* clip;
        const char* message;
    };
    // Each row pairs one fault with a fragment of its message. The short rotation key has three
    // numbers where the valid keys in these tests have four or five. 1e39 fits a double but lies
    // above the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"wrap": "bounce"})", "\"wrap\" must be one of"},
        {R"({"curves": [{"rotation": [[0, 0, 0, 0], [1, 0, 90]]}]})", "curve 0: \"rotation\" key 1"},
        {R"({"curves": [{"position": [[1, 0, 0, 0], [0.5, 0, 0, 0]]}]})", "times must not decrease"},
        {R"({"length": 1, "events": [{"time": 2, "call": "step"}]})", "past the clip's length"},
        {R"({"events": [{"at": 0.1, "call": "step"}]})", "event 0"},
        {R"({"curves": [{"pos": []}]})", "unknown key \"pos\""},
        // Numbers a float cannot hold would run as infinity.
        {R"({"length": 1e39})", "\"length\" must be a number of seconds"},
        {R"({"events": [{"time": 1e39, "call": "step"}]})", "event 0"},
        {R"({"curves": [{"position": [[0, 0, 0, 0], [1, 0, 1e39, 0]]}]})", "curve 0: \"position\" key 1"},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so nothing left by one failed load can affect the next.
        World w;
        SceneLoader loader(w);
        // The clip is used by an object named "Door", because the error must also say where the
        // bad clip is used.
        std::string text = std::string(R"({"assets": {"clip": {"Bad": )") + c.clip +
                           R"(}}, "objects": [{"name": "Door", "components": [{"type": "Animation", "clip": "Bad"}]}]})";
        auto result = loader.LoadText(text, "fixture.json");
        EXPECT_FALSE(result.ok) << c.clip;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        // Names the object, where the check above names the fault.
        EXPECT_NE(result.error.find("Door"), std::string::npos) << result.error;
    }
}

TEST_F(AnimationTest, ClipsLoadFromTheContentFolderByPlainNameOnly) {
    // Clips that were not added by hand are looked up below this folder.
    world.SetContentDir(MORVA_TEST_DATA_DIR "/fixtures");
    auto* clip = world.assets().Load<AnimationClip>("DrawerOut");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    std::string error;
    // A name with path parts is refused as such, with a different message from the one for a plain
    // name that does not exist.
    EXPECT_EQ(world.assets().Load("clip", "../clips/DrawerOut", error), nullptr);
    EXPECT_NE(error.find("not a plain file name"), std::string::npos);
    EXPECT_EQ(world.assets().Load("clip", "Nowhere", error), nullptr);
    EXPECT_NE(error.find("no clip \"Nowhere\""), std::string::npos);
}

TEST_F(AnimationTest, EulerKeysTurnMoreThanHalfACircleAndQuaternionKeysTakeTheShortWay) {
    GameObject* blade = world.CreateObject("Blade");
    auto* anim = blade->AddComponent<Animation>();
    // Four numbers in a rotation key are a time and Euler degrees, five are a time and a
    // quaternion. Both clips end in the same orientation, as yaw 270 equals -90, so only the way
    // there differs.
    anim->AddClip(AddClip("Spin", R"({"curves": [{"rotation": [[0, 0, 0, 0], [1, 0, 270, 0]]}]})"));
    anim->AddClip(AddClip("Turn", R"({"curves": [{"rotation": [[0, 0, 0, 0, 1], [1, 0, -0.7071068, 0, 0.7071068]]}]})"));
    anim->Play("Spin");
    world.Run(0.5f, kFrame);
    // Half of 270 is 135; the short way would give 315 here.
    EXPECT_NEAR(blade->transform().localEulerAngles().y, 135.0f, 0.5f);
    anim->Play("Turn");
    world.Run(0.5f, kFrame);
    // The last quaternion is yaw -90, so halfway is -45, which reads as 315.
    EXPECT_NEAR(blade->transform().localEulerAngles().y, 315.0f, 0.5f);  // -45 degrees
}

// ---------------- animator ----------------

TEST_F(AnimationTest, AnimatorBoolsCrossFadeToTheClipTheirValueSelects) {
    // "playOnEnable" is false, so the Animation starts nothing by itself and "Up" comes from the
    // Animator's default state.
    SceneLoader loader(world);
    auto result = loader.LoadText(R"({
        "assets": {"clip": {"Up": {"length": 1, "wrap": "loop"}, "Down": {"length": 1, "wrap": "loop"}}},
        "objects": [{"name": "CloseButton", "components": [
            {"type": "Animation", "clips": ["Up", "Down"], "playOnEnable": false},
            {"type": "Animator", "defaultState": "Up", "fadeSeconds": 0.1,
             "bools": [{"name": "getdown", "true": "Down", "false": "Up"}]}]}]
    })", "fixture.json");
    ASSERT_TRUE(result.ok) << result.error;
    GameObject* button = world.Find("CloseButton");
    auto* animator = button->GetComponent<Animator>();
    auto* anim = button->GetComponent<Animation>();
    EXPECT_TRUE(animator->IsInState("Up"));

    animator->SetBool("getdown", true);
    EXPECT_TRUE(animator->GetBool("getdown"));
    EXPECT_TRUE(anim->IsPlaying("Down"));
    // 0.2 s is longer than the 0.1 s fade, so the clip that was left has stopped.
    world.Run(0.2f, kFrame);
    EXPECT_FALSE(anim->IsPlaying("Up"));
    const float downTime = anim->time("Down");

    animator->SetBool("getdown", true);  // unchanged: no new transition, no rewind
    world.Step(kFrame);
    // One frame further on, not back at the start: setting the value it already has must not
    // restart the clip.
    EXPECT_NEAR(anim->time("Down"), downTime + kFrame, 1e-5f);

    LogCapture log;
    // An unknown bool is logged and not created, so it still reads false afterwards.
    animator->SetBool("nosuchflag", true);
    EXPECT_FALSE(animator->GetBool("nosuchflag"));
    EXPECT_TRUE(log.Contains("no bool \"nosuchflag\""));

    // Going back to false takes the other branch of the same bool and fades to "Up".
    animator->SetBool("getdown", false);
    world.Run(0.2f, kFrame);
    EXPECT_TRUE(animator->IsInState("Up"));
    EXPECT_FALSE(animator->IsInState("Down"));
}

}  // namespace
}  // namespace morva
