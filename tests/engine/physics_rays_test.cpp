// Ray and line casts: what they report, and what they never report.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

namespace morva {
namespace {

struct RayTest : ::testing::Test {
    World world;
    void Load(const std::string& objects) {
        auto result = SceneLoader(world).LoadText("{\"objects\": [" + objects + "]}", "rays.json");
        ASSERT_TRUE(result.ok) << result.error;
    }
};

TEST_F(RayTest, ReportsTheNearestSolidWithItsColliderObjectTagPointNormalAndBody) {
    testing::LoadRoom(world, R"({"name": "Crate", "tag": "beartrap", "position": [0, 0.5, -3],
        "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]})");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, -8}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.gameObject->name(), "Crate");
    EXPECT_EQ(hit.tag(), "beartrap");
    EXPECT_EQ(hit.collider, world.Find("Crate")->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, world.Find("Crate")->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.z, -3.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // Straight down from the door probe height finds the floor with its tag.
    ASSERT_TRUE(Physics::Raycast({0, 1, -8}, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.tag(), "golv");
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST_F(RayTest, StopsAtItsLengthAndLineCastsStopAtTheirEnd) {
    testing::LoadRoom(world);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 1.8f));  // the wall's face is 1.9 m away
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 1.95f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast({0, 1, 0}, {1.5f, 1, 0}, hit));
    ASSERT_TRUE(Physics::Linecast({0, 1, 0}, {3, 1, 0}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
}

// One mesh collider of two closed boxes: a 1 m cube round the origin and a
// 0.4 m cube further along +z at z = 2.8, between the origin and the player.
constexpr const char* kTwoBoxMesh = R"({"type": "MeshCollider",
    "vertices": [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0.5, 0.5, -0.5], [-0.5, 0.5, -0.5],
                 [-0.5, -0.5, 0.5], [0.5, -0.5, 0.5], [0.5, 0.5, 0.5], [-0.5, 0.5, 0.5],
                 [-0.2, -0.2, 2.6], [0.2, -0.2, 2.6], [0.2, 0.2, 2.6], [-0.2, 0.2, 2.6],
                 [-0.2, -0.2, 3.0], [0.2, -0.2, 3.0], [0.2, 0.2, 3.0], [-0.2, 0.2, 3.0]],
    "triangles": [0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5,
                  8, 10, 9, 8, 11, 10, 12, 13, 14, 12, 14, 15, 8, 9, 13, 8, 13, 12, 11, 15, 14, 11, 14, 10,
                  8, 12, 15, 8, 15, 11, 9, 10, 14, 9, 14, 13]})";
const std::string kTwoBoxMeshOnABody = std::string(kTwoBoxMesh) + R"(, {"type": "Rigidbody", "isKinematic": true})";

TEST_F(RayTest, NeverReportsAColliderContainingTheOriginOrAnyTrigger) {
    struct Case {
        const char* what;
        const char* around;  // the collider around the ray's origin
    };
    const Case cases[] = {
        {"box", R"({"type": "BoxCollider", "size": [1, 1, 1]})"},
        {"sphere", R"({"type": "SphereCollider", "radius": 0.6})"},
        {"capsule", R"({"type": "CapsuleCollider", "radius": 0.4, "height": 2})"},
        {"convex mesh", R"({"type": "MeshCollider", "mesh": "cylinder", "size": [1, 1, 1], "convex": true})"},
        {"closed mesh", R"({"type": "MeshCollider", "mesh": "box", "size": [1, 1, 1]})"},
        {"closed mesh on a kinematic body",
         R"({"type": "MeshCollider", "mesh": "box", "size": [1, 1, 1]}, {"type": "Rigidbody", "isKinematic": true})"},
        {"closed mesh on a free body",
         R"({"type": "MeshCollider", "mesh": "box", "size": [1, 1, 1]}, {"type": "Rigidbody", "useGravity": false})"},
        {"two-part mesh", kTwoBoxMesh},
        {"two-part mesh on a kinematic body", kTwoBoxMeshOnABody.c_str()},
        {"trigger", R"({"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]})"},
    };
    for (const Case& c : cases) {
        World w;
        auto result = SceneLoader(w).LoadText(std::string(R"({"objects": [
            {"name": "Eye", "components": [)") + c.around + R"(]},
            {"name": "Zone", "position": [0, 0, 2], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}]},
            {"name": "Player", "position": [0, 0, 4], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]})",
                                              "inside.json");
        ASSERT_TRUE(result.ok) << result.error;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10)) << c.what;
        EXPECT_EQ(hit.gameObject->name(), "Player") << c.what;
        EXPECT_NEAR(hit.distance, 3.5f, 1e-3f) << c.what;
    }
}

TEST_F(RayTest, AMeshIsReportedFromOutsideAsTheColliderItsBodyHolds) {
    // On the body, a box on a child far above makes a second part.
    const std::string lamp = R"(, "children": [{"name": "Lamp", "position": [0, 5, 0],
        "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]}])";
    for (bool onABody : {false, true}) {
        World w;
        std::string eye = onABody ? kTwoBoxMeshOnABody + "]" + lamp : std::string(kTwoBoxMesh) + "]";
        auto result = SceneLoader(w).LoadText(R"({"objects": [{"name": "Eye", "components": [)" + eye + "}]}",
                                              "outside.json");
        ASSERT_TRUE(result.ok) << result.error;
        Collider* mesh = w.Find("Eye")->GetComponent<MeshCollider>();
        RaycastHit hit;
        // Between the two boxes, looking at the small one and back at the big one.
        ASSERT_TRUE(Physics::Raycast({0, 0, 1.5f}, {0, 0, 1}, hit, 10)) << onABody;
        EXPECT_EQ(hit.collider, mesh) << onABody;
        EXPECT_NEAR(hit.distance, 1.1f, 1e-3f);
        ASSERT_TRUE(Physics::Raycast({0, 0, 1.5f}, {0, 0, -1}, hit, 10)) << onABody;
        EXPECT_EQ(hit.collider, mesh) << onABody;
        EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
        // The big box's second triangle, whose number is also the lamp's part number on the body.
        ASSERT_TRUE(Physics::Raycast({-0.3f, 0.3f, -1.5f}, {0, 0, 1}, hit, 10)) << onABody;
        EXPECT_EQ(hit.collider, mesh) << onABody;
        EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
        if (onABody) {
            ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 1, 0}, hit, 10));
            EXPECT_EQ(hit.gameObject->name(), "Lamp");
        }
    }
}

TEST_F(RayTest, LayerMasksChooseWhatTheRaySees) {
    Load(R"({"name": "Glass", "layer": 10, "position": [0, 0, 2], "components": [{"type": "BoxCollider"}]},
            {"name": "Hidden", "layer": 2, "position": [0, 0, 4], "components": [{"type": "BoxCollider"}]},
            {"name": "Player", "layer": 8, "position": [0, 0, 6], "components": [{"type": "BoxCollider"}]})");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Glass");
    // Every layer but 10, as the enemy's eye inverts its mask.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, ~Layers::Mask(10)));
    EXPECT_EQ(hit.gameObject->name(), "Hidden");
    // The default mask skips the ignore-raycast layer.
    ASSERT_TRUE(Physics::Linecast({0, 0, 3}, {0, 0, 10}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Player");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, Layers::Mask(3)));
}

TEST_F(RayTest, ColliderSwitchedOffOrDestroyedIsNotHit) {
    Load(R"({"name": "Near", "position": [0, 0, 2], "components": [{"type": "BoxCollider"}]},
            {"name": "Far", "position": [0, 0, 4], "components": [{"type": "BoxCollider"}]})");
    RaycastHit hit;
    world.Find("Near")->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Far");
    world.Destroy(world.Find("Far"));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(RayTest, FollowsCollidersMovedByScriptsAtTheNextStep) {
    Load(R"({"name": "Leaf", "position": [0, 0, 2], "components": [{"type": "BoxCollider"}]})");
    world.Find("Leaf")->transform().SetPosition({5, 0, 2});
    world.Step(World::kFixedDeltaTime);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace morva

namespace morva {
namespace {

TEST_F(RayTest, CharacterCapsulesStopRaysFromOutsideButNotTheirOwnView) {
    Load(R"({"name": "Player", "position": [0, 1.38, 5], "components": [
               {"type": "CharacterController", "height": 2.76, "radius": 0.4}]},
            {"name": "Wall", "position": [0, 1, 9], "components": [{"type": "BoxCollider", "size": [4, 4, 0.2]}]})");
    world.Step(0.02f);
    RaycastHit hit;
    // An enemy's eye across the room meets the player.
    ASSERT_TRUE(Physics::Raycast({0, 2.0f, 0}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.gameObject->name(), "Player");
    EXPECT_NEAR(hit.point.z, 4.6f, 0.05f);
    // The player's own view, from inside the capsule, passes out of it to the wall.
    ASSERT_TRUE(Physics::Raycast({0, 2.17f, 5}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.gameObject->name(), "Wall");
}

}  // namespace
}  // namespace morva
