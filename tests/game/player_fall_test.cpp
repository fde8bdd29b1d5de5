// Falling: the deadly fall once armed (a long fall, one short hop, two short
// hops), the falling wind, the zones that arm it, the landing zone, the floor
// under the house that puts the player back, the bats and the storey volumes.
#include "game/daycycle/capture.h"
#include "game/player/fall.h"
#include "game/player/sound_effects.h"
#include "player_fixture.h"

namespace morva {
namespace {

using testing::PlayerTest;

// Falls are staged by teleporting the player above the floor, or into a trigger volume, and
// stepping the world until the effect shows. Tests of the deadly fall set fallTimerStarted by
// hand, and another test shows a zone setting it. Results are read from the controller, the
// enemy's caught flags, the count of sounds played and the objects a zone switches. Each test
// loads its own scene first, since the fixture's pointers are null until LoadPlayer has run. This
// height is half the 2.76 capsule plus 0.01 of clearance.
constexpr float kCentre = 1.39f;  // capsule centre standing on the floor

// Drop returns after the landing or after five seconds of world time, whichever comes first, and
// does not report which. Dead needs both flags, so being caught in some other way does not count
// as a fall death.
class Falling : public PlayerTest {
protected:
    // Drops the player from `metres` above the floor and runs to the landing.
    void Drop(float metres) {
        Teleport({0, kCentre + metres, 0});
        RunUntilLanded();
    }
    bool Dead() const { return enemy->playerGetCaught && enemy->playerFallDeath; }
};

TEST_F(Falling, ALongFallKillsOnceArmed) {
    LoadPlayer();
    controller->fallTimerStarted = true;
    Drop(12);
    EXPECT_TRUE(Dead());
    EXPECT_FLOAT_EQ(controller->forwardSpeed, 0);
    EXPECT_FLOAT_EQ(controller->backwardSpeed, 0);
    EXPECT_FLOAT_EQ(controller->sidestepSpeed, 0);
    // A deadly landing disarms the timer and clears the air time, whereas a survived hop leaves
    // both as they were.
    EXPECT_FALSE(controller->fallTimerStarted);
    EXPECT_FLOAT_EQ(controller->timeInAir, 0);
    EXPECT_EQ(audio().CountPlays("Land"), 1);
}

TEST_F(Falling, AnUnarmedFallNeverKills) {
    LoadPlayer();
    // The same height as the deadly fall, so the arming flag is the only difference between the
    // two tests.
    Drop(12);
    EXPECT_FALSE(enemy->playerGetCaught);
    EXPECT_FLOAT_EQ(controller->timeInAir, 0);
    EXPECT_FLOAT_EQ(controller->forwardSpeed, 5);
    EXPECT_EQ(audio().CountPlays("Land"), 0);
}

TEST_F(Falling, OneShortHopIsSurvivedButItsAirTimeStays) {
    LoadPlayer();
    controller->fallTimerStarted = true;
    Drop(3.0f);
    EXPECT_FALSE(Dead());
    EXPECT_GT(controller->timeInAir, 0.25f);
    EXPECT_LE(controller->timeInAir, 0.5f);
    // Kept to compare after a second of standing, because the air time carries over into the next
    // fall.
    const float afterHop = controller->timeInAir;
    RunFor(1.0);  // standing does not reset it
    EXPECT_FLOAT_EQ(controller->timeInAir, afterHop);
    EXPECT_TRUE(controller->fallTimerStarted);
    EXPECT_FLOAT_EQ(controller->forwardSpeed, 5);
}

TEST_F(Falling, TwoShortHopsAfterArmingKillOnTheSecondLanding) {
    LoadPlayer();
    controller->fallTimerStarted = true;
    Drop(3.0f);
    ASSERT_FALSE(Dead());
    const float first = controller->timeInAir;
    EXPECT_NEAR(first, 0.3f, 0.05f);
    // The first hop left about 0.3 s in the air. A second equal hop brings the total to about 0.6
    // s, which kills although neither hop would alone.
    Drop(3.0f);
    EXPECT_TRUE(Dead());
    EXPECT_FLOAT_EQ(controller->forwardSpeed, 0);
    // Counted over both hops, so one play means that the survived landing was silent.
    EXPECT_EQ(audio().CountPlays("Land"), 1);
}

TEST_F(Falling, TheWindRisesWhileFallingAndFadesAfterLanding) {
    LoadPlayer();
    auto* wind = world.Find("FallWind")->GetComponent<AudioSource>();
    controller->fallTimerStarted = true;
    // Thirty metres keep the player airborne through both timed checks, 0.7 s in all, before the
    // landing is awaited.
    Teleport({0, kCentre + 30, 0});
    RunFor(0.2);
    EXPECT_TRUE(wind->IsPlaying());
    EXPECT_EQ(wind->clip()->name(), "Wind");
    EXPECT_NEAR(wind->volume(), 2.2f * 0.2f, 0.05f);
    RunFor(0.5);
    // At 2.2 per second the volume would reach 1.54 after 0.7 s, so this also checks that it stops
    // at 1.
    EXPECT_FLOAT_EQ(wind->volume(), 1.0f);
    EXPECT_FALSE(world.Find("FallWind")->GetComponent<playerFallingSound>()->fadingSound);
    RunUntilLanded();
    // The fade is measured from the volume at landing. At 2 per second, 0.24 s takes off 0.48, and
    // the next 0.5 s would go below zero, so the last volume check shows the floor at 0.
    const float atLanding = wind->volume();
    RunFor(0.24);
    EXPECT_NEAR(atLanding - wind->volume(), 2.0f * 0.24f, 0.005f);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(wind->volume(), 0.0f);
    EXPECT_EQ(audio().CountPlays("Wind"), 1);
}

TEST_F(Falling, AFallZoneArmsTheFallAndSwapsTheAmbience) {
    LoadPlayer({0, kCentre, 0}, R"(
      {"name": "Sound1", "components": [{"type": "backgroundSound"}]},
      {"name": "Sound2", "components": [{"type": "backgroundSound"}]},
      {"name": "Roof", "position": [10, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "stratFallTimer", "player": "Player", "Sound1": "Sound1", "Sound2": "Sound2"}]})");
    // Time passes outside the zone first, to show that loading the scene alone does not arm the
    // fall.
    RunFor(0.1);
    EXPECT_FALSE(controller->fallTimerStarted);
    Teleport({10, kCentre, 0});
    RunFor(0.1);
    EXPECT_TRUE(controller->fallTimerStarted);
    EXPECT_TRUE(world.Find("Sound1")->GetComponent<backgroundSound>()->fadeDown);
    EXPECT_TRUE(world.Find("Sound2")->GetComponent<backgroundSound>()->fadeUp);
}

TEST_F(Falling, TheLandingZoneThumpsOnceAndSwitchesItselfOff) {
    LoadPlayer({0, kCentre, 0}, R"(
      {"name": "Landing", "position": [10, 0.5, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4]},
        {"type": "playerLandBR", "soundHolder": "Sounds"}]})");
    // The feet start at about 2.01 while the zone's top is at 1, so the player falls into it
    // instead of appearing inside.
    Teleport({10, kCentre + 2, 0});
    RunFor(1.0);
    EXPECT_EQ(audio().CountPlays("LandBR"), 1);
    EXPECT_FALSE(world.FindIncludingInactive("Landing")->activeSelf());
}

TEST_F(Falling, TheFloorUnderTheHousePutsThePlayerBack) {
    LoadPlayer({0, kCentre, 0}, R"(
      {"name": "ResetFloor", "tag": "resetfloor", "position": [50, -20, 0],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [20, 1, 20]}]},
      {"name": "ResetPos", "position": [2, 1.5, 3]},
      {"name": "Sound1", "components": [{"type": "backgroundSound"}]},
      {"name": "Sound2", "components": [{"type": "backgroundSound"}]})");
    // Added in code because the extra JSON can only place objects beside the player, not
    // components on it. Its fields are filled before the next step runs.
    body->AddComponent<playerResetFloor>();
    auto* reset = body->GetComponent<playerResetFloor>();
    reset->player = body;
    reset->playerResetPos = world.Find("ResetPos");
    reset->Sound1 = world.Find("Sound1");
    reset->Sound2 = world.Find("Sound2");
    // This is below the main floor's slab, whose underside is at -0.2. The capsule's bottom starts
    // near -16.4 and meets the reset floor's top at -19.5.
    Teleport({50, -15, 0});  // off the floor, falling into the reset floor
    // A height of zero or more means the player has been moved back up. The three-second limit
    // ends the loop if that never happens, and the position checks then fail.
    double end = world.time() + 3;
    while (body->transform().position().y < 0 && world.time() < end) world.Step(0.02f);
    RunFor(0.2);
    EXPECT_NEAR(body->transform().position().x, 2.0f, 0.05f);
    EXPECT_NEAR(body->transform().position().z, 3.0f, 0.05f);
    EXPECT_TRUE(capsule->isGrounded());
    EXPECT_TRUE(world.Find("Sound1")->GetComponent<backgroundSound>()->fadeDown);
    EXPECT_TRUE(world.Find("Sound2")->GetComponent<backgroundSound>()->fadeUp);
}

TEST_F(Falling, TheBatsWakeOnceAndTheirTriggerGoes) {
    LoadPlayer({0, kCentre, 0}, R"(
      {"name": "bats", "active": false},
      {"name": "BatsTrigger", "position": [10, 1, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "resetFloorTrigger", "bats": "bats", "triggerHolder": "BatsTrigger"}]})");
    Teleport({10, kCentre, 0});
    RunFor(0.1);
    EXPECT_TRUE(world.FindIncludingInactive("bats")->activeSelf());
    // The trigger must be gone altogether, not just inactive, because this search would still find
    // an inactive object.
    EXPECT_EQ(world.FindIncludingInactive("BatsTrigger"), nullptr);
}

TEST_F(Falling, StoreyVolumesMarkOneStoreyAtATime) {
    LoadPlayer({0, kCentre, 0}, R"(
      {"name": "Map", "components": [{"type": "checkMapFloor"}]},
      {"name": "F1", "position": [10, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "floor1Trigger", "mapHolder": "Map"}]},
      {"name": "F2", "position": [20, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "floor2Trigger", "mapHolder": "Map"}]},
      {"name": "F3", "position": [30, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "floor3Trigger", "mapHolder": "Map"}]})");
    auto* map = world.Find("Map")->GetComponent<checkMapFloor>();
    // The cases share one map and run in order, so each later volume is entered with another
    // storey's flag still set. Moving from x 20 to 10 must clear the second flag as well as set
    // the first.
    const struct {
        float x;
        bool f1, f2, f3;
    } cases[] = {{20, false, true, false}, {10, true, false, false}, {30, false, false, true}};
    for (auto& c : cases) {
        Teleport({c.x, kCentre, 0});
        RunFor(0.1);
        EXPECT_EQ(map->playerFloor1, c.f1);
        EXPECT_EQ(map->playerFloor2, c.f2);
        EXPECT_EQ(map->playerFloor3, c.f3);
    }
}

}  // namespace
}  // namespace morva
