// The house: every scene loads, the navmesh reaches every place Morva walks
// to, and the player can walk from the bed down to the hall.
#include <cmath>
#include <map>

#include "engine/anim/animation.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/character_controller.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game_fixture.h"

namespace morva {
namespace {

class House : public testing::GameTest {
protected:
    House() { ExpectTheHousesLaterObjects(); }
    void LoadHouse() {
        auto result = world.LoadSceneNow("Scene");
        ASSERT_TRUE(result.ok) << result.error;
        world.Step(0.02f);  // the navmesh is built by the first step
        ASSERT_TRUE(NavMesh::isBuilt());
    }
    // Where a place meets the floor (the player's start pose is the capsule's centre, 1.38 m up).
    Vec3 Pos(const std::string& name) {
        GameObject* o = world.FindIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        Vec3 p = o ? o->transform().position() : Vec3();
        return name == "PlayerStartPos" ? p - Vec3(0, 1.38f, 0) : p;
    }
    // True when a full path joins the two points (its last corner is at the goal).
    bool Connected(Vec3 a, Vec3 b) {
        Vec3 sa, sb;
        if (!NavMesh::SamplePosition(a, sa, 0.6f) || !NavMesh::SamplePosition(b, sb, 0.6f)) return false;
        std::vector<Vec3> corners;
        if (!NavMesh::CalculatePath(sa, sb, corners) || corners.empty()) return false;
        return Distance(corners.back(), sb) < 0.3f;
    }
};

TEST_F(House, EverySceneLoadsWithoutAContentError) {
    for (const char* scene : {"Splash", "Menu", "Scene", "EndScene"}) {
        auto result = world.LoadSceneNow(scene);
        EXPECT_TRUE(result.ok) << scene << ": " << result.error;
    }
}

TEST_F(House, GoingBackToTheHouseFromTheMenuKeepsOneSensitivityHolder) {
    for (const char* scene : {"Scene", "Menu", "Scene", "Menu", "Scene"}) {
        world.LoadScene(scene);
        world.Step(0.02f);
        world.Step(0.02f);  // the holder keeps itself from its Start
    }
    size_t holders = 0;
    for (GameObject* root : world.Roots()) holders += root->name() == "SensitivityHolder" && !root->markedForDestroy();
    EXPECT_EQ(holders, 1u);
    EXPECT_NE(world.Find("SensitivityHolder"), nullptr);
}

std::vector<std::string> PatrolAndStartPoints() {
    std::vector<std::string> names;
    for (int i = 1; i <= 19; ++i) names.push_back("Nav" + std::to_string(i));
    names.push_back("MorvaStartPos");
    for (int i = 1; i <= 4; ++i) names.push_back("MorvaStartPos" + std::to_string(i));
    names.push_back("PlayerStartPos");
    return names;
}

TEST_F(House, PatrolAndStartPointsStandOnTheNavmesh) {
    LoadHouse();
    for (const std::string& name : PatrolAndStartPoints()) {
        Vec3 on;
        EXPECT_TRUE(NavMesh::SamplePosition(Pos(name), on, 0.6f)) << name << " at " << ToString(Pos(name));
    }
}

TEST_F(House, EveryPairOfPatrolPointsIsJoinedByAPath) {
    LoadHouse();
    auto names = PatrolAndStartPoints();
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_TRUE(Connected(Pos(names[0]), Pos(names[i]))) << names[0] << " to " << names[i];
}

TEST_F(House, PatrolPointsOnDifferentStoreysLieBeyondHerArrivalDistance) {
    LoadHouse();
    constexpr float kArrival = 5.0f;  // metres: she has reached a patrol point within this
    for (int i = 1; i <= 19; ++i)
        for (int j = i + 1; j <= 19; ++j) {
            Vec3 a = Pos("Nav" + std::to_string(i)), b = Pos("Nav" + std::to_string(j));
            if (std::fabs(a.y - b.y) < 1.5f) continue;  // the same storey
            EXPECT_GE(Distance(a, b), kArrival) << "Nav" << i << " and Nav" << j << " on different storeys";
        }
}

TEST_F(House, SheCanWalkToTheLookAtPointOfEveryBed) {
    LoadHouse();
    for (const char* look : {"bedtargetTemp1", "bedtargetTemp2", "bedtargetTemp3"})
        EXPECT_TRUE(Connected(Pos("MorvaStartPos"), Pos(look))) << look << " at " << ToString(Pos(look));
}

TEST_F(House, ThePlayerWalksFromTheBedDownTheStairsToTheHall) {
    LoadHouse();
    GameObject* body = world.CreateObject("Walker");
    body->SetActive(false);
    auto* mover = body->AddComponent<CharacterController>();
    mover->height = 2.76f;
    mover->radius = 0.5f;
    body->transform().SetPosition(Pos("PlayerStartPos") + Vec3(0, 1.4f, 0));
    body->SetActive(true);
    // The bedroom door stands open (its clip swings it as the door button does).
    if (auto* bedroomDoor = world.Find("bedroomDoor")) bedroomDoor->GetComponent<Animation>()->Play("InnerdoorOpen_d2");
    // Out of the bedroom door (x 6, z 5.3), along the landing to the stairs' top (z 10.5), down to the hall.
    const Vec3 route[] = {{5.0f, 0, 5.3f}, {7.2f, 0, 5.3f}, {7.4f, 0, 11.2f}, {9.3f, 0, 11.2f}, {9.3f, 0, 4.0f}, {8.0f, 0, 2.5f}};
    for (Vec3 goal : route) {
        for (int step = 0; step < 600; ++step) {
            Vec3 here = body->transform().position();
            Vec3 flat = Vec3(goal.x - here.x, 0, goal.z - here.z);
            if (flat.Length() < 0.25f) break;
            mover->Move(flat.Normalized() * (3.0f * 0.02f) + Vec3(0, -9.8f * 0.02f * 0.02f * 10, 0));
            world.Step(0.02f);
        }
        Vec3 here = body->transform().position();
        ASSERT_LT(Vec3(goal.x - here.x, 0, goal.z - here.z).Length(), 0.4f)
            << "stuck at " << ToString(here) << " on the way to " << ToString(goal);
    }
    EXPECT_LT(body->transform().position().y, 2.0f);  // on the ground floor
}

TEST_F(House, AHeadlessLoadMakesNoTexturePixelsYetStartsEveryScript) {
    LoadHouse();
    world.Run(1.0f);
    int textures = 0, scripts = 0;
    std::vector<GameObject*> stack = world.Roots();
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (GameObject* child : o->children()) stack.push_back(child);
        for (auto& c : o->components()) {
            if (auto* renderer = dynamic_cast<MeshRenderer*>(c.get()))
                for (const Material& m : renderer->materials)
                    if (Texture* t = m.mainTexture.get()) {
                        ++textures;
                        EXPECT_FALSE(t->hasPixels()) << o->Path() << ": nothing drew, so no pixels were made";
                    }
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) {
                ++scripts;
                EXPECT_TRUE(b->started()) << o->Path() << ": " << b->TypeName() << " never started";
            }
        }
    }
    EXPECT_GT(textures, 300);
    EXPECT_GT(scripts, 50);
}

}  // namespace
}  // namespace morva
