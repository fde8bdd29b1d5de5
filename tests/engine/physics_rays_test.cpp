// Ray and line casts: what they report, and what they never report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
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

// A scene object holding one box collider.
std::string BoxObject(const std::string& name, Vec3 at, Vec3 size, int layer = 0, bool trigger = false) {
    auto list = [](Vec3 v) { return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z); };
    return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": [)" + list(at) +
           R"(], "components": [{"type": "BoxCollider", "isTrigger": )" + (trigger ? "true" : "false") +
           R"(, "size": [)" + list(size) + "]}]}";
}

// Many boxes scattered round a line (seeded): the ray along it reports the box its face
// meets first among those it may see, however the boxes lie in the physics' trees, with
// nearer boxes on a hidden layer, triggers and a box round the origin all passed over.
TEST_F(RayTest, AmongManyCollidersTheNearestVisibleOneIsReported) {
    struct Box {
        std::string name;
        Vec3 center, size;
        int layer;
        bool trigger;
    };
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        Random r(seed);
        std::vector<Box> boxes;
        for (int i = 0; i < 120; ++i) {
            const float layerDraw = r.Value(), triggerDraw = r.Value();
            boxes.push_back({"Box" + std::to_string(i),
                             Vec3(r.Range(-2.5f, 2.5f), r.Range(-2.5f, 2.5f), r.Range(2.0f, 80.0f)),
                             Vec3(r.Range(0.3f, 2.0f), r.Range(0.3f, 2.0f), r.Range(0.3f, 2.0f)),
                             layerDraw < 0.2f ? Layers::kIgnoreRaycast : 0, triggerDraw < 0.15f});
        }
        boxes.push_back({"AroundTheOrigin", {0, 0, 0}, {3, 3, 3}, 0, false});
        std::string objects;
        for (const Box& b : boxes)
            objects += (objects.empty() ? "" : ", ") + BoxObject(b.name, b.center, b.size, b.layer, b.trigger);
        World w;
        auto result = SceneLoader(w).LoadText("{\"objects\": [" + objects + "]}", "scatter.json");
        ASSERT_TRUE(result.ok) << result.error;
        // Rays along +z from points across the box round the origin.
        for (int ray = 0; ray < 40; ++ray) {
            const Vec3 origin(r.Range(-1.4f, 1.4f), r.Range(-1.4f, 1.4f), r.Range(-1.4f, 1.4f));
            // The face each box shows the ray, from the numbers the scene was written with.
            const Box* expected = nullptr;
            float nearest = 1e9f;
            for (const Box& b : boxes) {
                if (b.trigger || b.layer == Layers::kIgnoreRaycast || b.name == "AroundTheOrigin") continue;
                Vec3 half = b.size * 0.5f;
                if (std::abs(origin.x - b.center.x) > half.x || std::abs(origin.y - b.center.y) > half.y) continue;
                const float face = b.center.z - half.z - origin.z;
                if (face > 0 && face < nearest) {
                    nearest = face;
                    expected = &b;
                }
            }
            RaycastHit hit;
            const bool found = Physics::Raycast(origin, {0, 0, 1}, hit, 200);
            ASSERT_EQ(found, expected != nullptr) << "seed " << seed << " ray " << ray;
            if (!expected) continue;
            EXPECT_EQ(hit.gameObject->name(), expected->name) << "seed " << seed << " ray " << ray;
            EXPECT_NEAR(hit.distance, nearest, 0.02f) << "seed " << seed << " ray " << ray;
        }
    }
}

// Colliders that meet a ray at exactly the same point: the one reported is the one the
// physics library lists first, so the choice never depends on the order objects are tested in.
// (The ray starts inside a row of boxes round the origin, which it never reports.)
TEST_F(RayTest, OfCollidersTheRayMeetsAtTheSamePointTheLibrarysFirstIsReported) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        // Twins of different widths and depths that share the face the ray meets (z = 4), made in
        // among boxes round the origin, so the library's trees mix the two.
        Random r(seed);
        std::string objects;
        for (int i = 0; i < 16; ++i) {
            const bool twin = r.Value() < 0.6f;
            const float depth = r.Range(0.5f, 3.0f);
            const Vec3 at = twin ? Vec3(r.Range(-0.3f, 0.3f), r.Range(-0.3f, 0.3f), 4 + depth / 2)
                                 : Vec3(r.Range(-0.3f, 0.3f), r.Range(-0.3f, 0.3f), r.Range(-0.3f, 0.3f));
            const Vec3 size = twin ? Vec3(r.Range(1.0f, 3.0f), r.Range(1.0f, 3.0f), depth) : Vec3(1.2f, 1.2f, 1.2f);
            objects += (i ? ", " : "") + BoxObject((twin ? "Twin" : "Around") + std::to_string(i), at, size);
        }
        World w;
        auto result = SceneLoader(w).LoadText("{\"objects\": [" + objects + "]}", "twins.json");
        ASSERT_TRUE(result.ok) << result.error;
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20);
        // The library's own list of every hit, in the order it finds them: its first twin at the
        // nearest point is the one to report.
        const btCollisionWorld& library = PhysicsWorld::Of(w).collisionWorld();
        btCollisionWorld::AllHitsRayResultCallback all(btVector3(0, 0, 0), btVector3(0, 0, 20));
        all.m_collisionFilterGroup = all.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
        library.rayTest(all.m_rayFromWorld, all.m_rayToWorld, all);
        const Collider* first = nullptr;
        float nearest = 2;
        for (int i = 0; i < all.m_hitFractions.size(); ++i) {
            const Collider* c = static_cast<const PhysicsOwner*>(all.m_collisionObjects[i]->getUserPointer())->collider;
            if (c->gameObject().name().rfind("Twin", 0) == 0 && all.m_hitFractions[i] < nearest) {
                nearest = all.m_hitFractions[i];
                first = c;
            }
        }
        ASSERT_EQ(found, first != nullptr) << "seed " << seed;
        if (!first) continue;
        EXPECT_EQ(hit.collider, first) << "seed " << seed;
        EXPECT_NEAR(hit.distance, 4.0f, 1e-2f) << "seed " << seed;
    }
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
