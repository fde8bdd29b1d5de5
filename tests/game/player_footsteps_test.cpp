// Footsteps and head-bob: the clip list by surface, nightmare's sticky
// concrete, silence when not walking or with an empty list, the day's
// head-bob clip, the hurt clip, the stick driving it, footfalls from the
// clip's events, the older timed footsteps, and pushing loose bodies.
#include <cstring>

#include "engine/physics/rigidbody.h"
#include "game/common/settings_keys.h"
#include "game/player/input_controller.h"
#include "game/player/push.h"
#include "player_fixture.h"

namespace morva {
namespace {

using testing::PlayerTest;

// The rows fix the order of choice. Gravel wins over water, as {true, true, 0} gives Gravel, and
// water wins over nightmare 1, as {false, true, 1} gives Water. With neither surface flag,
// nightmare 1 gives Sticky, while 0 and 2 both give Concrete.
TEST_F(PlayerTest, AFootfallPlaysTheSurfacesClips) {
    const struct {
        bool grus, water;
        int nightmare;
        const char* clip;
    } cases[] = {{true, false, 0, "Gravel"}, {false, true, 0, "Water"}, {true, true, 0, "Gravel"},
                 {false, false, 1, "Sticky"}, {false, true, 1, "Water"}, {false, false, 0, "Concrete"},
                 {false, false, 2, "Concrete"}};
    LoadPlayer();
    for (auto& c : cases) {
        SCOPED_TRACE(c.clip);
        // Each row sets the setting and both surface flags, so nothing carries over from the row
        // before and rows can be added in any order.
        SetSetting(keys::NightMareOnOff, c.nightmare);
        audio().ClearPlayLog();
        steps->isWalking = true;
        steps->walkGrus = c.grus;
        steps->walkWater = c.water;
        steps->step();
        // This has to be an ASSERT, because the next lines read back(), which is undefined on an
        // empty log.
        ASSERT_EQ(audio().playLog().size(), 1u);
        EXPECT_EQ(audio().playLog().back().clip, c.clip);
        EXPECT_FLOAT_EQ(audio().playLog().back().volume, 1.0f);
    }
}

// Two separate causes of silence share one check at the end. The list is emptied after the first
// step, so the first silence can come from isWalking being false and not from missing clips.
TEST_F(PlayerTest, NoFootfallWhenStandingOrWithAnEmptyList) {
    LoadPlayer();
    audio().ClearPlayLog();
    steps->isWalking = false;
    steps->step();
    steps->isWalking = true;
    steps->footstepConcrete.clear();
    steps->step();
    EXPECT_TRUE(audio().playLog().empty());
}

TEST_F(PlayerTest, WalkRunsTheDaysHeadBobUnlessHurt) {
    LoadPlayer();
    steps->isWalking = true;
    steps->day3 = true;
    steps->walk();
    EXPECT_TRUE(bob->IsPlaying("HeadBobAnimation3"));
    // walk() is called again here instead of stopwalk(), so the call itself has to read isWalking
    // and end the clip it started.
    steps->isWalking = false;
    steps->walk();
    EXPECT_FALSE(bob->IsPlaying("HeadBobAnimation3"));
    // The hurt clip is started before walking resumes, so walk() finds it playing and has to leave
    // it in place instead of starting the day's clip over it.
    bob->Play("playerHurt");
    steps->isWalking = true;
    steps->walk();
    EXPECT_FALSE(bob->IsPlaying("HeadBobAnimation3"));
    EXPECT_TRUE(bob->IsPlaying("playerHurt"));
}

TEST_F(PlayerTest, StopwalkStopsTheHeadBobAndTheFootsteps) {
    LoadPlayer();
    steps->isWalking = true;
    steps->walk();
    // A footfall is sounding when stopwalk() comes, so the source has a clip to drop and a voice
    // to end.
    steps->step();
    steps->stopwalk();
    EXPECT_FALSE(bob->IsPlaying(FPSControllerNEW::kHeadBob));
    EXPECT_EQ(camera->GetComponent<AudioSource>()->clip(), nullptr);
    EXPECT_EQ(world.GetModule<AudioSystem>().voiceCount(), 0);
}

// No call to walk() or step() is made here. The stick reaches the footsteps on the camera through
// the InputController, and the footfalls come from the playing clip.
TEST_F(PlayerTest, TheStickDrivesTheHeadBobAndItsFootfalls) {
    LoadPlayer();
    body->AddComponent<InputController>()->footstepScriptHolder = camera;
    audio().ClearPlayLog();
    Stick(0, 1);
    RunFor(1.0);
    EXPECT_TRUE(bob->IsPlaying(FPSControllerNEW::kHeadBob));
    // Full forward runs the clip at speed 1: footfalls at 0.25 and 0.75 s.
    EXPECT_EQ(audio().CountPlays("Concrete"), 2);
    Stick(0, 0);
    RunFor(0.1);
    EXPECT_FALSE(bob->IsPlaying(FPSControllerNEW::kHeadBob));
    // A clip still running would add two more footfalls in this second, so an unchanged count
    // shows that the events ended along with the clip.
    RunFor(1.0);
    EXPECT_EQ(audio().CountPlays("Concrete"), 2);
}

TEST_F(PlayerTest, TheOlderFootstepsPlayEveryFortyFiveHundredths) {
    LoadPlayer();
    auto* old = camera->AddComponent<FootstepScript>();
    // With one clip in the list every footfall has the same name, so counting "Concrete" counts
    // footfalls.
    old->footstepConcrete = {world.assets().Load<AudioClip>("Concrete")};
    audio().ClearPlayLog();
    // walk() is called once. The later footfalls come from the component as time runs, until
    // stopwalk() ends them.
    old->walk();
    RunFor(1.0);  // footfalls at about 0, 0.47 and 0.94 s
    EXPECT_EQ(audio().CountPlays("Concrete"), 3);
    old->stopwalk();
    RunFor(1.0);
    EXPECT_EQ(audio().CountPlays("Concrete"), 3);
}

TEST_F(PlayerTest, StoppingAndWalkingAgainNeverHurriesTheOlderFootsteps) {
    LoadPlayer();
    auto* old = camera->AddComponent<FootstepScript>();
    old->footstepConcrete = {world.assets().Load<AudioClip>("Concrete")};
    audio().ClearPlayLog();
    // 2 s of walking 0.35 s and stopping 0.05 s: footfalls at about 0, 0.48, 0.96, 1.44 and 1.92 s.
    const double start = world.time();
    // One round takes 0.40 s, so five fit into the 2 s. The 1e-5 keeps rounding in the summed
    // frame times from letting a sixth one start.
    while (world.time() < start + 2.0 - 1e-5) {
        old->walk();
        RunFor(0.35);
        old->stopwalk();
        RunFor(0.05);
    }
    EXPECT_EQ(audio().CountPlays("Concrete"), 5);
    // A long stop: the next walk steps at once.
    RunFor(1.0);
    old->walk();
    RunFor(0.04);
    EXPECT_EQ(audio().CountPlays("Concrete"), 6);
}

// The boxes are 0.6 on a side and centred at y 0.3, so they stand on the floor with their near
// face at z 0.9. They are 3 m apart in x, and the player's starting x picks the one that is met.
// The text is a run of objects without enclosing brackets.
const char* kBodies = R"(
  {"name": "Crate", "position": [0, 0.3, 1.2], "components": [{"type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
    {"type": "Rigidbody", "mass": 2}]},
  {"name": "Safe", "position": [3, 0.3, 1.2], "components": [{"type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
    {"type": "Rigidbody", "isKinematic": true}]})";

TEST_F(PlayerTest, WalkingIntoAFreeBodyPushesItAlong) {
    LoadPlayer({0, 1.4f, 0}, kBodies);
    body->AddComponent<pushRigidbody>();
    auto* crate = world.Find("Crate")->GetComponent<Rigidbody>();
    Stick(0, 1);
    RunFor(0.3);
    EXPECT_GT(crate->velocity().z, 1.0f);
    EXPECT_NEAR(crate->velocity().x, 0, 0.3f);
    // The crate starts at z 1.2, so this asks for more than 0.1 m of real travel as well as the
    // speed checked above.
    EXPECT_GT(world.Find("Crate")->transform().position().z, 1.3f);
}

TEST_F(PlayerTest, AKinematicBodyIsNotPushed) {
    LoadPlayer({3, 1.4f, 0}, kBodies);
    body->AddComponent<pushRigidbody>();
    Stick(0, 1);
    RunFor(0.5);
    EXPECT_NEAR(world.Find("Safe")->transform().position().z, 1.2f, 1e-4f);
}

}  // namespace
}  // namespace morva

namespace morva {
namespace {

// The pallet's top is at y 0.4, and the player touches it from above while walking. That contact
// must not shove it sideways, or the floor would slide away underfoot.
TEST_F(PlayerTest, ABodyWalkedOnIsNotPushed) {
    LoadPlayer({0, 1.4f, 0}, R"({"name": "Pallet", "position": [0, 0.2, 0], "components": [
        {"type": "BoxCollider", "size": [6, 0.4, 6]}, {"type": "Rigidbody", "mass": 40}]})");
    body->AddComponent<pushRigidbody>();
    // The player is loaded at y 1.4, with the feet inside the pallet, and is lifted to 0.4 + 1.39
    // = 1.79 to stand on top. The 0.2 s before the stick moves are for settling.
    Teleport({0, 0.4f + 1.39f, 0});
    RunFor(0.2);
    Stick(0, 0.5f);
    RunFor(0.4);
    Vec3 v = world.Find("Pallet")->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 0, 0.05f);
    EXPECT_NEAR(v.z, 0, 0.05f);
}

}  // namespace
}  // namespace morva
