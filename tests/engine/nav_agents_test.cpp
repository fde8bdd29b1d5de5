// Navigation in small fixture houses: the navmesh from static geometry,
// agents walking around walls and stopping dead, teleports, random points,
// and door obstacles whose cut-out blocks the way while they carve.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/collider.h"

namespace morva {
namespace {

constexpr float kDt = World::kFixedDeltaTime;

// A 20 x 20 m floor and a wall at x = 2 from z = -3 to 3.
constexpr const char* kRoom = R"(
  {"name": "Floor", "static": true, "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},
  {"name": "Wall", "static": true, "position": [2, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 6]}]})";

// Two rooms split by a wall along x = 0 with a 1.4 m doorway at z = 0, and a door leaf in it.
constexpr const char* kTwoRooms = R"(
  {"name": "Floor", "static": true, "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 12]}]},
  {"name": "WallNorth", "static": true, "position": [0, 1.5, 3.35], "components": [{"type": "BoxCollider", "size": [0.2, 3, 5.3]}]},
  {"name": "WallSouth", "static": true, "position": [0, 1.5, -3.35], "components": [{"type": "BoxCollider", "size": [0.2, 3, 5.3]}]},
  {"name": "Door", "tag": "innerdoorClosed", "position": [0, 1.1, 0],
   "components": [{"type": "BoxCollider", "size": [0.1, 2.2, 1.4]},
                  {"type": "NavMeshObstacle", "size": [0.3, 2.2, 1.6], "carving": false}]})";

std::string Agent(Vec3 at, float speed = 3.5f) {
    return R"({"name": "Morva", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
           std::to_string(at.z) + R"(], "components": [{"type": "NavMeshAgent", "speed": )" + std::to_string(speed) + "}]}";
}

struct NavTest : ::testing::Test {
    World world;
    NavMeshAgent* agent = nullptr;
    void Load(const std::string& objects) {
        auto result = SceneLoader(world).LoadText("{\"objects\": [" + objects + "]}", "nav.json");
        ASSERT_TRUE(result.ok) << result.error;
        if (GameObject* m = world.Find("Morva")) agent = m->GetComponent<NavMeshAgent>();
    }
    void Run(float seconds) { world.Run(seconds, kDt); }
    Vec3 at() const { return agent->transform().position(); }
};

TEST_F(NavTest, TheNavmeshCoversTheFloorButKeepsAnAgentRadiusFromWalls) {
    Load(std::string(kRoom) + R"(, {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": 0.5}]})");
    ASSERT_TRUE(NavMesh::isBuilt());
    Vec3 p;
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 0.5f, -5}, p, 1));
    EXPECT_NEAR(p.y, 0.0f, 0.1f);
    EXPECT_NEAR(p.x, -5.0f, 0.05f);
    // Next to the wall's face (x = 1.9) the nearest walkable point is half a metre off.
    ASSERT_TRUE(NavMesh::SamplePosition({1.8f, 0, 0}, p, 1));
    EXPECT_LE(p.x, 1.9f - 0.5f + 0.1f);
    // The wall's top is too narrow to stand on.
    EXPECT_FALSE(NavMesh::SamplePosition({2, 3, 0}, p, 0.5f));
}

TEST_F(NavTest, AnAgentWalksAroundTheWallAndStopsWithExactlyZeroVelocity) {
    Load(std::string(kRoom) + "," + Agent({0, 0, 0}));
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    bool moved = false;
    float travelled = 0;
    Vec3 last = at();
    for (int i = 0; i < 400 && !(moved && agent->velocity() == Vec3()); ++i) {
        world.Step(kDt);
        moved |= agent->velocity() != Vec3();
        Vec3 p = at();
        travelled += Distance(p, last);
        last = p;
        // Never through the wall (it spans z -3..3 at x 1.9..2.1).
        if (std::abs(p.z) < 3.0f) EXPECT_FALSE(p.x > 1.9f - 0.2f && p.x < 2.1f + 0.2f) << ToString(p);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(agent->velocity(), Vec3());
    EXPECT_LT(Distance(at(), {4, 0, 0}), 0.15f);
    EXPECT_GT(travelled, 7.0f);  // round the end of the wall, not straight through
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
    // Standing still stays exactly still.
    Run(0.5f);
    EXPECT_EQ(agent->velocity(), Vec3());
}

TEST_F(NavTest, ADestinationSentEveryStepIsReachedAndTheStoppingDistanceIsKept) {
    Load(std::string(kRoom) + "," + Agent({-6, 0, 0}));
    agent->stoppingDistance = 2;
    for (int i = 0; i < 300; ++i) {
        agent->SetDestination({-6, 0, 6});
        world.Step(kDt);
    }
    EXPECT_EQ(agent->velocity(), Vec3());
    float gap = Distance(at(), {-6, 0, 6});
    EXPECT_LE(gap, 2.05f);
    EXPECT_GT(gap, 1.8f);
}

// A ground floor with a deck 3 m above its north half, reached only by a long
// ramp at the west end: a point on the deck above the agent is far by path.
constexpr const char* kDeckOverFloor = R"(
  {"name": "Floor", "static": true, "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [24, 0.2, 24]}]},
  {"name": "Deck", "static": true, "position": [0, 2.9, 7], "components": [{"type": "BoxCollider", "size": [24, 0.2, 10]}]},
  {"name": "Ramp", "static": true, "position": [-10, 1.5, -4],
   "components": [{"type": "MeshCollider", "mesh": "wedge", "size": [2, 3, 12]}]},
  {"name": "Settings", "components": [{"type": "NavMeshSettings", "tileSize": 16}]})";

TEST_F(NavTest, AnAgentFollowsItsWholePathAndArrivesOnlyAtItsEnd) {
    // The first quick search ends right under the goal, within the stopping
    // distance; the agent must still walk round by the ramp to the deck.
    Load(std::string(kDeckOverFloor) + "," + Agent({8, 0, 8}));
    agent->stoppingDistance = 3.5f;
    const Vec3 goal{8, 3, 8};
    ASSERT_TRUE(agent->SetDestination(goal));
    float highest = 0;
    for (int i = 0; i < 40 * 50 && !(i > 10 && agent->velocity() == Vec3() && !agent->hasPath()); ++i) {
        world.Step(kDt);
        if (i == 10) {
            EXPECT_TRUE(agent->hasPath()) << "arrived at the end of the first short search";
            EXPECT_GT(agent->remainingDistance(), 3.5f);
            EXPECT_NE(agent->velocity(), Vec3());
        }
        highest = std::max(highest, at().y);
    }
    EXPECT_GT(highest, 2.9f) << "never climbed the ramp";
    EXPECT_NEAR(at().y, 3.0f, 0.1f);
    EXPECT_LE(Distance(at(), goal), 3.55f);
    EXPECT_EQ(agent->velocity(), Vec3());
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavTest, SpeedZeroStopsTheAgentAtOnce) {
    Load(std::string(kRoom) + "," + Agent({-6, 0, -6}));
    agent->SetDestination({-6, 0, 6});
    Run(0.5f);
    ASSERT_NE(agent->velocity(), Vec3());
    agent->speed = 0;
    world.Step(kDt);
    EXPECT_EQ(agent->velocity(), Vec3());
    Vec3 stopped = at();
    Run(0.5f);
    EXPECT_EQ(at(), stopped);
    agent->speed = 3.5f;
    Run(0.5f);
    EXPECT_GT(at().z, stopped.z + 0.5f);
}

TEST_F(NavTest, DestinationsOffTheMeshGoToTheNearestPointAndAFailedOneKeepsTheOldPath) {
    Load(std::string(kRoom) + "," + Agent({-6, 0, -6}));
    ASSERT_TRUE(agent->SetDestination({-6, 1.5f, 6}));  // above the floor, as a player's camera is
    EXPECT_NEAR(agent->destination().y, 0.0f, 0.1f);
    Vec3 kept = agent->destination();
    EXPECT_FALSE(agent->SetDestination({60, 0, 60}));
    EXPECT_EQ(agent->destination(), kept);
    Run(5);
    EXPECT_LT(Distance(at(), kept), 0.15f);
}

TEST_F(NavTest, TurningFollowsTheMotionOnlyWhileMoving) {
    Load(std::string(kRoom) + "," + Agent({-6, 0, -6}));
    agent->SetDestination({-6, 0, -2});
    Run(0.5f);
    EXPECT_NEAR(agent->transform().forward().z, 1.0f, 0.05f);
    Run(3);
    ASSERT_EQ(agent->velocity(), Vec3());
    agent->transform().SetEulerAngles({0, 90, 0});  // the script's own turn towards the player
    Run(0.5f);
    EXPECT_NEAR(agent->transform().eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(NavTest, WarpAndOffMoveOnTeleportPlaceTheAgentOnTheMeshWithItsPathCleared) {
    Load(std::string(kRoom) + "," + Agent({-6, 0, -6}));
    agent->SetDestination({6, 0, 6});
    Run(0.5f);
    ASSERT_TRUE(agent->hasPath());
    GameObject& morva = agent->gameObject();
    morva.SetActive(false);
    morva.transform().SetPosition({-3, 0.7f, 4});
    morva.SetActive(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vec3());
    EXPECT_NEAR(at().x, -3.0f, 0.05f);
    EXPECT_NEAR(at().y, 0.0f, 0.1f);
    Run(0.5f);
    EXPECT_NEAR(at().z, 4.0f, 0.05f);

    agent->SetDestination({6, 0, 6});
    Run(0.2f);
    ASSERT_TRUE(agent->Warp({5, 0, -5}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(at().x, 5.0f, 0.05f);
}

TEST_F(NavTest, RandomPointsLieOnTheMeshWithinTheRadiusAndRepeatWithTheSeed) {
    Load(kRoom);
    std::vector<Vec3> first;
    for (int i = 0; i < 20; ++i) {
        Vec3 p;
        ASSERT_TRUE(NavMesh::RandomPoint({-4, 0, 0}, 3, p));
        EXPECT_LE(Distance(Vec3(p.x, 0, p.z), Vec3(-4, 0, 0)), 3.0f + 1e-3f);
        Vec3 onMesh;
        ASSERT_TRUE(NavMesh::SamplePosition(p, onMesh, 0.2f));
        EXPECT_LT(Distance(onMesh, p), 0.05f);
        first.push_back(p);
    }
    World again;
    auto result = SceneLoader(again).LoadText(std::string("{\"objects\": [") + kRoom + "]}", "nav.json");
    ASSERT_TRUE(result.ok);
    for (int i = 0; i < 20; ++i) {
        Vec3 p;
        ASSERT_TRUE(NavMesh::RandomPoint({-4, 0, 0}, 3, p));
        EXPECT_EQ(p, first[static_cast<size_t>(i)]);
    }
}

TEST_F(NavTest, ACarvingDoorBlocksTheWayAndTheAgentPassesOnceCarvingIsOff) {
    Load(std::string(kTwoRooms) + "," + Agent({-5, 0, 0}));
    auto* door = world.Find("Door")->GetComponent<NavMeshObstacle>();
    std::vector<Vec3> corners;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, corners));  // a closed door does not cut the mesh
    door->SetCarving(true);
    world.Step(kDt);
    EXPECT_TRUE(door->isCarved());
    agent->SetDestination({5, 0, 0});
    Run(5);
    EXPECT_LT(at().x, -0.2f);
    EXPECT_EQ(agent->velocity(), Vec3());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);

    door->SetCarving(false);
    Run(0.04f);
    EXPECT_FALSE(door->isCarved());
    Run(5);
    EXPECT_LT(Distance(at(), {5, 0, 0}), 0.15f);
}

// A path that ended short tells nothing of the next destination: until the search for the
// new one has ended short, the agent does not report a partial path.
TEST_F(NavTest, ANewDestinationIsNotReportedPartialFromTheLastPathsEnd) {
    Load(std::string(kTwoRooms) + "," + Agent({-5, 0, 0}));
    auto* door = world.Find("Door")->GetComponent<NavMeshObstacle>();
    door->SetCarving(true);
    world.Step(kDt);
    agent->SetDestination({5, 0, 0});
    Run(5);
    ASSERT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);  // at the door, the way shut

    // Sent back into its own room: the new path is searched from the next step on.
    agent->SetDestination({-5, 0, 3});
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
    world.Step(kDt);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);
    Run(4);
    EXPECT_LT(Distance(at(), {-5, 0, 3}), 0.15f);

    // Sent through the shut door again: partial once its search has ended.
    agent->SetDestination({5, 0, 0});
    Run(1);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
}

TEST_F(NavTest, TheCutOutFollowsADoorLeafSwungByAClip) {
    Load(kTwoRooms);
    GameObject* leaf = world.Find("Door");
    leaf->GetComponent<NavMeshObstacle>()->SetCarving(true);
    world.Step(kDt);
    Vec3 p;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, p, 3));
    EXPECT_GT(Distance(Vec3(p.x, 0, p.z), Vec3()), 0.3f);  // the doorway is cut out
    // The clip swings the leaf open against the north wall, into the east room.
    leaf->transform().SetPositionAndRotation({0.8f, 1.1f, 0.7f}, Quat::Euler(0, 90, 0));
    world.Step(kDt);
    world.Step(kDt);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, p, 3));
    EXPECT_LT(Distance(Vec3(p.x, 0, p.z), Vec3()), 0.1f);  // the doorway is open again
    ASSERT_TRUE(NavMesh::SamplePosition({0.8f, 0, 0.7f}, p, 3));
    EXPECT_GT(Distance(Vec3(p.x, 0, p.z), Vec3(0.8f, 0, 0.7f)), 0.3f);  // where the leaf now stands is cut
}

std::string FarBox(Vec3 at) {
    return R"(, {"name": "Far", "children": [{"name": "Crate", "static": true, "position": [)" + std::to_string(at.x) + "," +
           std::to_string(at.y) + "," + std::to_string(at.z) +
           R"(], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]}]})";
}

TEST_F(NavTest, StaticGeometryOutsideTheNavigableWorldStopsTheBuildWithOneErrorNamingIt) {
    for (Vec3 far : {Vec3(1e7f, 0, 1e7f), Vec3(1e4f, 0, 1e4f), Vec3(0, -1500, 0)}) {
        World w;
        LogCapture log;
        auto result = SceneLoader(w).LoadText(std::string("{\"objects\": [") + kRoom + FarBox(far) + "]}", "nav.json");
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_FALSE(NavMesh::isBuilt());
        int errors = 0;
        for (const LogLine& line : log.lines()) errors += line.level == LogLevel::Error;
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(log.Contains("navmesh: object \"Far/Crate\" lies outside the navigable world")) << ToString(far);
        EXPECT_TRUE(log.Contains("beyond 1000 m of the origin")) << ToString(far);
    }
}

TEST_F(NavTest, AWiderWorldSettingBuildsOnlyTheTilesThatHoldGeometry) {
    // Ten kilometres between the room and a crate: millions of grid tiles, two places with geometry.
    Load(std::string(kRoom) + FarBox({1e4f, 0, 1e4f}) +
         R"(, {"name": "Settings", "components": [{"type": "NavMeshSettings", "worldSize": 30000}]})");
    ASSERT_TRUE(NavMesh::isBuilt());
    Vec3 p;
    EXPECT_TRUE(NavMesh::SamplePosition({-5, 0.5f, -5}, p, 1));
    EXPECT_TRUE(NavMesh::SamplePosition({1e4f, 1, 1e4f}, p, 1));
}

TEST_F(NavTest, AGridOfTooManyTilesIsRefusedWithItsSize) {
    LogCapture log;
    Load(std::string(kRoom) + FarBox({2e5f, 0, 0}) +
         R"(, {"name": "Settings", "components": [{"type": "NavMeshSettings", "worldSize": 1000000}]})");
    EXPECT_FALSE(NavMesh::isBuilt());
    EXPECT_TRUE(log.Contains("more than 4096 a side; no navmesh is built")) << (log.lines().empty() ? "" : log.lines().back().text);
}

}  // namespace
}  // namespace morva
