// Walking: the speed bands of the stick, the head-bob speed they set on the
// day's clip, crouched speeds, no movement at zero speeds, keeping upright,
// the spawn point and the ground probe's surface flags.
#include "player_fixture.h"

namespace morva {
namespace {

using testing::PlayerTest;

struct BandCase {
    float h, v;
    bool crouched;
    Vec3 metresPerSecond;  // in the body's frame (x right, z forward)
    float headBob;         // clip speed afterwards; kUntouched when the band leaves it alone
};
constexpr float kUntouched = 0.123f;

TEST_F(PlayerTest, StickBandsSetTheSpeedAndTheHeadBob) {
    const BandCase cases[] = {
        {0, 1, false, {0, 0, 5}, 1.0f},        // full forward
        {0, 0.9f, false, {0, 0, 4.5f}, 1.0f},
        {0, 0.5f, false, {0, 0, 2.5f}, 0.7f},
        {0, 0.2f, false, {0, 0, 1.0f}, 0.6f},  // small forward
        {0, -0.2f, false, {0, 0, -1.0f}, 0.6f},  // small backward: still the forward speed
        {0, -0.5f, false, {0, 0, -2.0f}, 0.6f},
        {0, -1, false, {0, 0, -4}, 0.6f},
        {1, 0, false, {5, 0, 0}, 0.7f},
        {-0.6f, 0.2f, false, {-2.85f, 0, 0.95f}, 0.7f},  // sideways dominates: sidestep speed x |h|
        {1, 1, false, {0.7071f, 0, 0.7071f}, kUntouched},  // exact diagonal: 1 m/s, head-bob untouched
        {0, 0, false, {0, 0, 0}, kUntouched},
        {0, 1, true, {0, 0, 1}, 0.6f},
        {0, 0.5f, true, {0, 0, 0.5f}, 0.6f},
        {0, -1, true, {0, 0, -1}, 0.6f},
        {1, 0, true, {1, 0, 0}, 0.6f},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE("h " + std::to_string(c.h) + " v " + std::to_string(c.v) + (c.crouched ? " crouched" : ""));
        LoadPlayer();
        if (c.crouched) {
            controller->forwardSpeed = controller->backwardSpeed = controller->sidestepSpeed = 1;
            controller->playerCrouch = true;
        }
        bob->SetSpeed(FPSControllerNEW::kHeadBob, kUntouched);
        Stick(c.h, c.v);
        RunFor(0.2);
        Vec3 from = body->transform().position();
        RunFor(1.0);
        Vec3 moved = body->transform().position() - from;
        EXPECT_NEAR(moved.x, c.metresPerSecond.x, 0.03f);
        EXPECT_NEAR(moved.y, 0, 0.01f);
        EXPECT_NEAR(moved.z, c.metresPerSecond.z, 0.03f);
        EXPECT_FLOAT_EQ(bob->speed(FPSControllerNEW::kHeadBob), c.headBob);
    }
}

TEST_F(PlayerTest, MovesAlongTheBodysFacing) {
    LoadPlayer();
    body->transform().SetEulerAngles({0, 90, 0});
    Stick(0, 1);
    Vec3 from = body->transform().position();
    RunFor(1.0);
    Vec3 moved = body->transform().position() - from;
    EXPECT_NEAR(moved.x, 5.0f, 0.05f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
}

TEST_F(PlayerTest, HeadBobSpeedGoesToTheDaysClip) {
    const struct {
        bool day2, day3;
        const char* clip;
    } cases[] = {{false, false, "HeadBobAnimation"}, {true, false, "HeadBobAnimation2"},
                 {false, true, "HeadBobAnimation3"}, {true, true, "HeadBobAnimation2"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.clip);
        LoadPlayer();
        controller->day2 = c.day2;
        controller->day3 = c.day3;
        Stick(0, 0.5f);
        RunFor(0.1);
        EXPECT_FLOAT_EQ(bob->speed(c.clip), 0.7f);
        EXPECT_STREQ(controller->HeadBobClip(), c.clip);
    }
}

TEST_F(PlayerTest, WithAllSpeedsAtZeroThePlayerStaysButStillTurns) {
    LoadPlayer();
    controller->forwardSpeed = controller->backwardSpeed = controller->sidestepSpeed = 0;
    Stick(0.3f, 1);
    Vec3 from = body->transform().position();
    RunFor(1.0);
    EXPECT_NEAR(Distance(body->transform().position(), from), 0.0f, 1e-3f);
    // The look is another script: turning the body by hand still works with the controller running.
    body->transform().SetEulerAngles({0, 45, 0});
    RunFor(0.1);
    EXPECT_NEAR(body->transform().eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(PlayerTest, TheBodyIsKeptUpright) {
    LoadPlayer();
    body->transform().SetEulerAngles({20, 30, 10});
    RunFor(0.05);
    Vec3 e = body->transform().eulerAngles();
    EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 30.0f, 1e-2f);
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 1e-3f);
}

TEST_F(PlayerTest, StartsAtThePlayerSpawnWhenThereIsOne) {
    LoadPlayer({0, 1.4f, 0}, R"({"name": "PlayerSpawn", "position": [3, 1.4, -2]})");
    EXPECT_NEAR(body->transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(body->transform().position().z, -2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(controller->timeInAir, 0.0f);
}

TEST_F(PlayerTest, WalkingFlagFollowsTheCapsulesSpeed) {
    LoadPlayer();
    EXPECT_FALSE(steps->isWalking);
    Stick(0, 1);
    RunFor(0.1);
    EXPECT_TRUE(steps->isWalking);
    Stick(0, 0);
    RunFor(0.1);
    EXPECT_FALSE(steps->isWalking);
}

TEST_F(PlayerTest, GroundProbeSetsTheSurfaceFlagsByTag) {
    // Thin tiles on the floor: gravel at x 10, water at x 20, an untagged rug at x 30; the floor is "golv".
    LoadPlayer({0, 1.4f, 0}, R"({"name": "Gravel", "static": true, "tag": "grus", "position": [10, 0.01, 0],
                                  "components": [{"type": "BoxCollider", "size": [4, 0.02, 4]}]},
                                 {"name": "Puddle", "static": true, "tag": "water", "position": [20, 0.01, 0],
                                  "components": [{"type": "BoxCollider", "size": [4, 0.02, 4]}]},
                                 {"name": "Rug", "static": true, "position": [30, 0.01, 0],
                                  "components": [{"type": "BoxCollider", "size": [4, 0.02, 4]}]})");
    const struct {
        float x;
        bool startGrus, startWater;
        bool grus, water;
    } cases[] = {
        {10, false, true, true, false},  // "grus"
        {20, true, false, false, true},  // "water"
        {0, true, true, false, false},   // "golv"
        {30, true, false, true, false},  // other tags change nothing
        {30, false, true, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("tile at x " + std::to_string(c.x));
        Teleport({c.x, 1.42f, 0});
        steps->walkGrus = c.startGrus;
        steps->walkWater = c.startWater;
        RunFor(0.1);
        EXPECT_EQ(steps->walkGrus, c.grus);
        EXPECT_EQ(steps->walkWater, c.water);
    }
}

TEST_F(PlayerTest, GroundProbeReachesFiveMetresDown) {
    // A puddle 4.9 m below the feet's probe is still found; the capsule never sees itself.
    LoadPlayer({0, 1.4f, 0}, R"({"name": "Ledge", "static": true, "tag": "golv", "position": [0, 5.0, 0],
                                  "components": [{"type": "BoxCollider", "size": [4, 0.2, 4]}]})",
               "water");
    Teleport({0, 5.1f + 1.39f, 0});
    RunFor(0.1);
    EXPECT_TRUE(capsule->isGrounded());
    EXPECT_FALSE(steps->walkWater);  // the ledge's "golv" is nearer
    Teleport({3, 5.1f + 1.39f, 0});  // off the ledge: falling, the water comes in range
    double end = world.time() + 2;
    while (!steps->walkWater && world.time() < end) world.Step(0.02f);
    EXPECT_TRUE(steps->walkWater);
    EXPECT_GT(body->transform().position().y - 0.8f, 0.0f);
}

}  // namespace
}  // namespace morva
