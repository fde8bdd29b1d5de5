// Rigid bodies and hinges: falling, settling, forces, kinematic switching,
// following scripted moves, and joints that swing and can be destroyed.
#include <gtest/gtest.h>

#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

namespace morva {
namespace {

// Each test loads a small scene as JSON text over a floor whose top is at y = 0, advances the
// world in fixed steps, and compares the bodies with numbers worked out from that scene. Load
// comes first, because the component pointers are looked up among the loaded objects. Moves,
// forces and flag changes are made between runs, and the checks after them show how the physics
// took them up.
constexpr float kDt = World::kFixedDeltaTime;

struct BodyTest : ::testing::Test {
    World world;
    // The floor's entry already ends in a comma, so `objects` must hold at least one JSON object
    // and no trailing comma. The floor box is centred at y = -0.1 and is 0.2 thick, which puts its
    // top at 0.
    void Load(const std::string& objects) {
        auto result = SceneLoader(world).LoadText(
            R"({"objects": [{"name": "Floor", "static": true, "position": [0, -0.1, 0],
                             "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},)" + objects + "]}",
            "bodies.json");
        ASSERT_TRUE(result.ok) << result.error;
    }
    void Run(float seconds) { world.Run(seconds, kDt); }
};

TEST_F(BodyTest, AFreeBodyFallsAndSettlesOnTheFloor) {
    Load(R"({"name": "Crate", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                                                                    {"type": "Rigidbody", "mass": 3}]})");
    auto* rb = world.Find("Crate")->GetComponent<Rigidbody>();
    // At 9.81 m/s² a fall of 0.3 s reaches about 2.9 m/s and covers about 0.44 m, so both bounds
    // leave room for step error.
    Run(0.3f);
    EXPECT_LT(rb->velocity().y, -2.0f);
    EXPECT_LT(rb->transform().position().y, 3.0f - 0.3f);
    Run(3);
    EXPECT_NEAR(rb->transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(rb->velocity().Length(), 0.05f);
}

TEST_F(BodyTest, AKinematicBodyFollowsItsTransformUntilSwitchedFree) {
    Load(R"({"name": "Plank", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [1, 0.1, 0.2]},
                                                                    {"type": "Rigidbody", "isKinematic": true}]})");
    auto* rb = world.Find("Plank")->GetComponent<Rigidbody>();
    Run(0.5f);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 2.0f);
    rb->transform().SetPosition({1, 2.5f, 0});  // moved by a clip
    Run(0.1f);
    // The moved plank's top is at 2.55, so the ray meets it after 2.45 m. At the old pose it would
    // miss, since x = 1 lies beyond the plank's end at 0.5.
    EXPECT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, 2.6f));
    rb->isKinematic = false;  // the plank drops
    // The fall starts from the scripted pose, not the loaded one: 2.45 m down takes about 0.7 s,
    // and x should still be 1 at the end.
    Run(1.5f);
    EXPECT_NEAR(rb->transform().position().y, 0.05f, 0.03f);
    EXPECT_NEAR(rb->transform().position().x, 1.0f, 0.1f);
}

TEST_F(BodyTest, ForcesAndVelocitiesMoveAFreeBody) {
    Load(R"({"name": "Ball", "position": [0, 0.5, 0], "components": [{"type": "SphereCollider", "radius": 0.5},
                                                                     {"type": "Rigidbody", "useGravity": false}]},
            {"name": "Can", "position": [5, 0.5, 0], "components": [{"type": "BoxCollider"},
                                                                    {"type": "Rigidbody", "useGravity": false}]})");
    auto* ball = world.Find("Ball")->GetComponent<Rigidbody>();
    ball->AddForce({0, 0, 10}, ForceMode::Impulse);
    // The impulse shows in the velocity before any step has run. 10 units giving 10 m/s also means
    // the default mass is 1.
    EXPECT_NEAR(ball->velocity().z, 10.0f, 1e-3f);
    // Stopped before the first step, the ball must not have moved when its z is checked at the
    // end.
    ball->SetVelocity({0, 0, 0});
    // A shot: 500 units of force at a point off the centre pushes and turns.
    auto* can = world.Find("Can")->GetComponent<Rigidbody>();
    // The point is 0.5 to the side of the centre and the force runs along z, so the torque is
    // about y, 0.5 * 500 = 250 units. A plain force counts for one step, hence 500 * kDt below.
    can->AddForceAtPosition({0, 0, 500}, {5.5f, 0.5f, -0.5f});
    EXPECT_NEAR(can->velocity().z, 500 * kDt, 1e-3f);
    EXPECT_GT(can->angularVelocity().Length(), 0.1f);
    Run(0.2f);
    EXPECT_GT(can->transform().position().z, 1.5f);
    EXPECT_NEAR(ball->transform().position().z, 0.0f, 1e-4f);
}

TEST_F(BodyTest, AHingedPlankSwingsWithinItsLimitsAndFallsWhenTheHingeIsDestroyed) {
    // A plank nailed at its left end: it swings down about the z axis through the nail.
    Load(R"({"name": "Plank", "position": [0, 2, 0], "components": [
               {"type": "BoxCollider", "size": [1, 0.1, 0.1]}, {"type": "Rigidbody"},
               {"type": "HingeJoint", "anchor": [-0.5, 0, 0], "axis": [0, 0, 1], "useLimits": true,
                "minAngle": -60, "maxAngle": 60}]})");
    auto* plank = world.Find("Plank");
    auto* hinge = plank->GetComponent<HingeJoint>();
    Run(0.1f);
    EXPECT_TRUE(hinge->isConnected());
    Run(2.0f);
    // Gravity would carry the plank to 90 degrees, so it comes to lean on a limit. The sign
    // depends on the direction of the swing, and the upper bound lets the limit give by 3 degrees.
    float angle = std::abs(hinge->angle());
    EXPECT_GT(angle, 45.0f);
    EXPECT_LT(angle, 63.0f);
    // The nail holds: the plank's left end stays where it was.
    Vec3 nail = plank->transform().TransformPoint({-0.5f, 0, 0});
    EXPECT_NEAR(nail.x, -0.5f, 0.03f);
    EXPECT_NEAR(nail.y, 2.0f, 0.03f);

    // Only the joint goes; the plank and its body stay. The centre hangs near 2 - 0.5 * sin(60°) =
    // 1.57 before this, so ending below 0.3 means it really fell.
    world.Destroy(hinge);
    Run(2.0f);
    EXPECT_LT(plank->transform().position().y, 0.3f);
}

TEST_F(BodyTest, AKinematicMeshDoorSwitchedConvexAndFreeFallsOverAndLands) {
    Load(R"({"name": "PrisonDoor", "position": [0, 1.1, 0], "components": [
               {"type": "MeshCollider", "mesh": "box", "size": [1, 2.2, 0.1]}, {"type": "Rigidbody", "isKinematic": true}]})");
    GameObject* door = world.Find("PrisonDoor");
    auto* mesh = door->GetComponent<MeshCollider>();
    Run(0.5f);
    EXPECT_FLOAT_EQ(door->transform().position().y, 1.1f);
    // The shape changes while the body is still kinematic, and no step runs between the two
    // switches.
    mesh->convex = true;
    door->GetComponent<Rigidbody>()->SetKinematic(false);
    // The push lands 0.9 m above the door's centre, so it tips the top towards +z instead of just
    // sliding the door.
    door->GetComponent<Rigidbody>()->AddForceAtPosition({0, 0, 1}, {0, 2, 0}, ForceMode::Impulse);
    Run(4);
    // Lying flat on the floor: its thin side is now vertical.
    EXPECT_NEAR(door->transform().position().y, 0.05f, 0.05f);
    // The ray ends at y = 0.02, short of the floor, so only the door's upper face at about 0.1 can
    // stop it. It starts over the door's current z because the fall carries the door along.
    EXPECT_TRUE(Physics::Raycast({0, 1, door->transform().position().z}, {0, -1, 0}, 0.98f));
}

TEST_F(BodyTest, ATeleportByOffMoveOnClearsTheBodysVelocity) {
    Load(R"({"name": "Crate", "position": [0, 5, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                                                                    {"type": "Rigidbody"}]})");
    GameObject* crate = world.Find("Crate");
    Run(0.5f);
    ASSERT_LT(crate->GetComponent<Rigidbody>()->velocity().y, -3.0f);
    crate->SetActive(false);
    crate->transform().SetPosition({3, 5, 0});
    crate->SetActive(true);
    // One step of gravity may already count, so the velocity is checked against a small bound and
    // not zero. Kept speed would be below -3.
    world.Step(kDt);
    EXPECT_NEAR(crate->transform().position().x, 3.0f, 1e-4f);
    EXPECT_GT(crate->GetComponent<Rigidbody>()->velocity().y, -0.5f);
}

TEST_F(BodyTest, SceneFilesRejectUnknownPhysicsFields) {
    World w;
    auto result = SceneLoader(w).LoadText(
        R"({"objects": [{"name": "Door", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]}]})", "bad.json");
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.error.find("field \"sise\""), std::string::npos);
    // The misspelt name does not contain "size", so this finds the text only if the message also
    // gives the correct field name.
    EXPECT_NE(result.error.find("size"), std::string::npos);
}

}  // namespace
}  // namespace morva
