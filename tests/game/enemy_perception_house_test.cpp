// Her senses in the real house: she sees a standing player across the hall and
// not through a wall, hears the stairs, and the prison camera traps the player.
#include <string>

#include "engine/core/scene_loader.h"
#include "engine/nav/nav_agent.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/prison_camera.h"
#include "game_fixture.h"

namespace morva {
namespace {

class HouseSenses : public testing::GameTest {
protected:
    HouseSenses() { ExpectTheHousesLaterObjects(); }
    void SetUp() override {
        world.random().Seed(3);
        SceneLoadResult r = world.LoadSceneNow("Scene");
        ASSERT_TRUE(r.ok) << r.error;
        enemy = world.Find("Morva")->GetComponent<EnemyAIMorva>();
        ASSERT_NE(enemy, nullptr);
        world.Step(0.02f);
    }
    // Puts the player's capsule centre at (x, y, z), switched on.
    void PlacePlayer(float x, float y, float z) {
        GameObject* p = world.FindIncludingInactive("Player");
        p->SetActive(false);
        p->transform().SetPosition({x, y, z});
        p->SetActive(true);
    }
    EnemyAIMorva* enemy = nullptr;
};

TEST_F(HouseSenses, SheSeesAStandingPlayerAcrossTheHallButNotThroughTheLivingRoomWall) {
    PlacePlayer(8.0f, 1.38f, 3.5f);  // in the hall, in front of her
    RunFor(0.1);
    EXPECT_TRUE(enemy->seePlayer);
    PlacePlayer(4.0f, 1.38f, 2.0f);  // in the living room, in her view but behind the hall wall
    RunFor(0.1);
    EXPECT_FALSE(enemy->seePlayer);
}

TEST_F(HouseSenses, HerCloseContactAndCloseViewNeedAClearLineAsHerSightDoes) {
    struct Case {
        const char* where;
        Vec3 player;  // capsule centre, 1.15 m from her: inside her 1.1 m close trigger
        bool contact;
    };
    const Vec3 her(6.5f, 0.05f, 4.5f);  // in the hall, by its west wall (x 6)
    for (const Case& c : {Case{"the living room, behind the hall wall", {5.35f, 1.38f, 4.5f}, false},
                          Case{"the hall beside her", {7.65f, 1.38f, 4.5f}, true}}) {
        SCOPED_TRACE(c.where);
        GameObject* morva = world.Find("Morva");
        morva->SetActive(false);
        morva->transform().SetPosition(her);
        morva->transform().SetEulerAngles({0, 180, 0});  // facing away, so her eye does not decide
        morva->SetActive(true);
        enemy->playerNearMorva = enemy->seePlayer = false;
        enemy->SetEnabled(true);
        PlacePlayer(c.player.x, c.player.y, c.player.z);
        RunFor(0.2);
        EXPECT_EQ(enemy->playerNearMorva, c.contact);
        EXPECT_EQ(enemy->seePlayer, c.contact);
    }
}

TEST_F(HouseSenses, ThePlayerOnTheHallStairsLeavesANoiseMarkerThere) {
    GameObject* ear = world.Find("MorvaHearHallStairs");
    ASSERT_NE(ear, nullptr);
    Vec3 at = ear->transform().position();
    PlacePlayer(at.x, at.y + 0.3f, at.z);
    RunFor(0.1);
    EXPECT_TRUE(enemy->morvaHearObject);
    GameObject* marker = world.Find("TempNavObjects(Clone)");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform().position(), at);
}

TEST_F(HouseSenses, SheRunsToTheNoiseOnTheAtticStairs) {
    GameObject* ear = world.Find("MorvaHearAtticStairs");
    Vec3 at = ear->transform().position();
    PlacePlayer(at.x, at.y + 0.3f, at.z);
    RunFor(0.1);
    PlacePlayer(14.0f, 7.0f + 1.4f, 10.0f);  // then away across the attic, out of her sight
    enemy->SetEnabled(true);
    auto* agent = world.Find("Morva")->GetComponent<NavMeshAgent>();
    RunFor(1.0);
    ASSERT_TRUE(enemy->target);
    EXPECT_EQ(enemy->target->name(), "TempNavObjects(Clone)");
    EXPECT_TRUE(enemy->morvaHearObject);
    EXPECT_LT((agent->destination() - at).Length(), 1.5f) << "her agent is sent up to the attic stairs";
}

TEST_F(HouseSenses, ThePrisonCameraTrapsThePlayerAndItsFirstNoiseMakerCallsHer) {
    auto* camera = world.Find("cameraSee")->GetComponent<cameraSeeTrigger>();
    PlacePlayer(2.5f, -3.5f + 1.4f, 1.5f);
    RunFor(0.2);
    ASSERT_TRUE(camera->camSee);
    EXPECT_TRUE(enemy->playerInPrison);
    EXPECT_TRUE(world.Find("prisonDoorTrigger") != nullptr);
    RunFor(2.0);
    EXPECT_TRUE(enemy->morvaHearObject) << "the first tin has landed";
    EXPECT_NE(world.Find("TempNavObjects(Clone)"), nullptr);
}

}  // namespace
}  // namespace morva
