// The capsule mover in the fixture room: sliding, stepping, grounding,
// falling, crouching, ignored pairs, touches and teleports.
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

namespace morva {
namespace {

// Each test puts a capsule into the fixture room and drives it through Walker, which turns a
// direction and speed into one Move per fixed step and then steps the world. The grounded state
// left by one Move decides the fall speed of the next, so the two calls must keep alternating. The
// expected positions follow from the room's measurements and the capsule's 0.4 radius. Make has to
// run before a Walker is built, because it fills in the controller pointer.
constexpr float kDt = World::kFixedDeltaTime;

// The player's capsule: 2.76 m tall, centred 1.38 m above the object's origin (its feet).
std::string Player(Vec3 at) {
    // The centre is half the height, so the capsule's lowest point is exactly at the object's
    // position and `at` is where the feet stand.
    return R"({"name": "Player", "tag": "Player", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
           std::to_string(at.z) +
           R"(], "components": [{"type": "CharacterController", "height": 2.76, "radius": 0.4, "center": [0, 1.38, 0],
                                  "stepOffset": 0.3}]})";
}

// Moves the way the game's controller does: speed along `direction` plus gravity, one fixed step at a time.
struct Walker {
    World& world;
    CharacterController* cc;
    // Downward speed in m/s, positive while falling.
    float fallSpeed = 0;
    void Step(Vec3 direction, float speed) {
        // Even on the ground the motion below keeps one step's worth of gravity, 9.81 * kDt * kDt,
        // which presses the capsule onto the floor so that the next Move can find it. In the air
        // the speed grows by 9.81 * kDt a step.
        fallSpeed = cc->isGrounded() ? 0.0f : fallSpeed + 9.81f * kDt;
        Vec3 motion = direction.Normalized() * (speed * kDt) + Vec3(0, -(fallSpeed + 9.81f * kDt) * kDt, 0);
        cc->Move(motion);
        world.Step(kDt);
    }
    void Walk(Vec3 direction, float speed, float seconds) {
        // Adding 0.5 rounds to the nearest step count: a quotient of 24.999 gives 25 steps, where
        // plain truncation would give 24.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) Step(direction, speed);
    }
};

struct CharacterTest : ::testing::Test {
    World world;
    CharacterController* cc = nullptr;
    // `extra` is a JSON object list without a leading comma. One world step runs before the test
    // gets control.
    void Make(Vec3 at, const std::string& extra = "") {
        testing::LoadRoom(world, Player(at) + (extra.empty() ? "" : "," + extra));
        cc = world.Find("Player")->GetComponent<CharacterController>();
        ASSERT_NE(cc, nullptr);
        world.Step(kDt);
    }
    Vec3 feet() const { return cc->transform().position(); }
};

TEST_F(CharacterTest, StaysGroundedOnTheFloorAndKeepsItsHeight) {
    // z = -5 is clear of the wall, which spans z = -3 to 3, so the 2 m walk along x is
    // unobstructed. The capsule starts 5 cm up and has to drop first.
    Make({0, 0.05f, -5});
    Walker w{world, cc};
    w.Walk({0, 0, 0}, 0, 0.5f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
    w.Walk({1, 0, 0}, 4, 0.5f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
    EXPECT_NEAR(feet().x, 2.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().x, 4.0f, 0.05f);
}

TEST_F(CharacterTest, SlidesAlongTheWallInsteadOfStopping) {
    Make({1, 0, -1});
    Walker w{world, cc};
    // Diagonally into the wall at x = 2 (its face at 1.9): x stops at the face, z keeps going.
    w.Walk(Vec3(1, 0, 1), 4, 0.5f);
    EXPECT_LE(feet().x, 1.9f - 0.4f + 0.01f);
    EXPECT_GT(feet().x, 1.9f - 0.4f - 0.05f);
    // Each axis gets 4 / √2 = 2.83 m/s, or 1.41 m in half a second, so a free slide ends near z =
    // 0.41. Losing much of that to the wall fails the check.
    EXPECT_GT(feet().z, -1 + 1.2f);
    EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::kSides || cc->isGrounded());
}

TEST_F(CharacterTest, ClimbsTheStairsToTheLandingAndStaysGrounded) {
    Make({0, 0, 3.5f});
    Walker w{world, cc};
    int airborneSteps = 0;
    // Each stair rises 0.2 m, within the 0.3 m step offset. The landing runs from z = 6.6 to 8.6
    // at a height of 0.8.
    for (int i = 0; i < 75; ++i) {
        w.Step({0, 0, 1}, 3);
        airborneSteps += !cc->isGrounded();
    }
    EXPECT_NEAR(feet().y, 0.8f, 0.03f);
    EXPECT_GT(feet().z, 7.0f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_LE(airborneSteps, 3);
}

TEST_F(CharacterTest, WalksUpTheRampButNotOverAStepTallerThanItsStepOffset) {
    Make({6, 0, -4});
    Walker w{world, cc};
    // The walk covers up to 4.5 m, ending near z = 0.5, where the ramp is (0.5 + 2) / 4 = 0.625 m
    // high.
    w.Walk({0, 0, 1}, 3, 1.5f);
    EXPECT_GT(feet().y, 0.4f);
    EXPECT_TRUE(cc->isGrounded());

    // The platform is 1 m high: walking into it stops at its face.
    World other;
    testing::LoadRoom(other, Player({-3.5f, 0, 0}));
    auto* c2 = other.Find("Player")->GetComponent<CharacterController>();
    other.Step(kDt);
    Walker w2{other, c2};
    // Unblocked, 3 m of walking would end at x = -6.5. The platform's face at -4.5 holds the
    // centre one radius away, at -4.1.
    w2.Walk({-1, 0, 0}, 3, 1.0f);
    EXPECT_NEAR(c2->transform().position().y, 0.0f, 0.03f);
    EXPECT_GE(c2->transform().position().x, -4.5f + 0.4f - 0.01f);
}

TEST_F(CharacterTest, FallsOffTheLedgeAndLandsOnTheFloor) {
    Make({-6, 1.0f, 0});
    Walker w{world, cc};
    w.Walk({0, 0, 0}, 0, 0.2f);
    ASSERT_TRUE(cc->isGrounded());
    ASSERT_NEAR(feet().y, 1.0f, 0.03f);
    bool wasAirborne = false;
    // The platform's edge is at x = -4.5. The flag latches, since the capsule is grounded both
    // before the edge and after landing.
    for (int i = 0; i < 100; ++i) {
        w.Step({1, 0, 0}, 3);
        wasAirborne |= !cc->isGrounded();
    }
    EXPECT_TRUE(wasAirborne);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
}

TEST_F(CharacterTest, CrouchingReadsTheHeightBackExactlyAndKeepsTheCentre) {
    Make({0, 0, -5});
    Walker w{world, cc};
    w.Walk({0, 0, 0}, 0, 0.2f);
    Vec3 centre = cc->center;
    cc->height = 1.8f;
    // The bottom is now 1.38 - 0.9 = 0.48 above the object's origin, so the object sinks to y =
    // -0.48 before the capsule stands again.
    w.Walk({0, 0, 0}, 0, 0.6f);
    EXPECT_EQ(cc->height, 1.8f);
    EXPECT_EQ(cc->center, centre);
    // The shorter capsule hangs from the same centre, so the body settles until its bottom touches the floor.
    EXPECT_NEAR(feet().y, -(2.76f - 1.8f) / 2, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
    cc->height = 2.76f;
    // The full-height capsule reaches 0.48 m below the floor at first, and the mover has to lift
    // it out.
    w.Walk({0, 0, 0}, 0, 0.2f);
    EXPECT_EQ(cc->height, 2.76f);
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
}

TEST_F(CharacterTest, PassesThroughTheDoorOnlyWhileThePairIsIgnored) {
    Make({-1, 0, 0});
    Walker w{world, cc};
    Collider* door = world.Find("Door")->GetComponent<Collider>();
    // The walk of 2.4 m is longer than the gap, so the leaf's face at x = -1.95 stops the centre
    // at -1.55.
    w.Walk({-1, 0, 0}, 3, 0.8f);
    EXPECT_GT(feet().x, -2 + 0.05f + 0.4f - 0.01f);  // stopped at the leaf

    Physics::IgnoreCollision(*door, *cc);
    // The arguments are swapped on purpose: the ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*cc, *door));
    w.Walk({-1, 0, 0}, 3, 0.8f);
    EXPECT_LT(feet().x, -2.5f);

    Physics::IgnoreCollision(*door, *cc, false);
    w.Walk({1, 0, 0}, 3, 0.8f);
    EXPECT_LT(feet().x, -2 - 0.05f - 0.4f + 0.01f);  // blocked again from the other side
}

class TouchRecorder : public Behaviour, public ControllerHitListener {
public:
    std::vector<std::string> touched;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override {
        // Floor and walls have no body and are skipped, so the first name recorded is that of a
        // movable object.
        if (hit.rigidbody && !hit.rigidbody->isKinematic) {
            touched.push_back(hit.gameObject->name());
            // The vertical part is dropped, or the mover's constant downward press would drive the
            // body into the floor.
            hit.rigidbody->SetVelocity(Vec3(hit.moveDirection.x, 0, hit.moveDirection.z) * 2.0f);
        }
    }
};

TEST_F(CharacterTest, TellsItsScriptsWhichBodyItTouchedSoTheyCanPushIt) {
    Make({0, 0, -5}, R"({"name": "Crate", "position": [0, 0.25, -3.5],
        "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "mass": 2}]})");
    auto* touch = world.Find("Player")->AddComponent<TouchRecorder>();
    Walker w{world, cc};
    // Mover and crate both settle first, so the start position holds no drop of its own.
    w.Walk({0, 0, 0}, 0, 0.3f);
    Vec3 crateStart = world.Find("Crate")->transform().position();
    // The gap to the crate is 1.25 - 0.4 = 0.85 m, closed in about 0.43 s, which leaves over half
    // a second for pushing.
    w.Walk({0, 0, 1}, 2, 1.0f);
    ASSERT_FALSE(touch->touched.empty());
    EXPECT_EQ(touch->touched.front(), "Crate");
    EXPECT_GT(world.Find("Crate")->transform().position().z, crateStart.z + 0.3f);
}

TEST_F(CharacterTest, OffMoveOnTeleportTakesTheNewPoseWithoutSweepingAndClearsVelocity) {
    Make({0, 0, -5});
    Walker w{world, cc};
    w.Walk({1, 0, 0}, 4, 0.3f);
    ASSERT_GT(cc->velocity().Length(), 1.0f);
    GameObject& player = cc->gameObject();
    player.SetActive(false);
    player.transform().SetPosition({-2.5f, 0, 0});  // behind the door leaf: a sweep would have stopped at it
    player.SetActive(true);
    // Checked before any Move or step, so switching the object off and on must itself have cleared
    // the state. Grounding comes back with the next moves.
    EXPECT_EQ(cc->velocity(), Vec3());
    EXPECT_FALSE(cc->isGrounded());
    w.Walk({0, 0, 0}, 0, 0.2f);
    EXPECT_NEAR(feet().x, -2.5f, 1e-4f);
    EXPECT_TRUE(cc->isGrounded());
}

}  // namespace
}  // namespace morva
