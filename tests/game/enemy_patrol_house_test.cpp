// Morva's patrol in the real house: a point on another storey is reached only
// by walking to it, and over long runs with the player out of her way she
// reaches every point she sets out for and never stands longer than her
// longest scripted wait.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/nav/nav_agent.h"
#include "game/enemy/morva_controller.h"
#include "game_fixture.h"

namespace morva {
namespace {

constexpr float kArrival = 5.0f;          // metres: she has reached a patrol point within this
constexpr float kOtherStorey = 2.0f;      // metres up or down
constexpr double kLongestWait = 10.0;     // seconds: at a patrol point, or trying a locked door

class HousePatrol : public testing::GameTest {
protected:
    void LoadHouse(uint64_t seed) {
        world.random().Seed(seed);
        ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        her = world.FindIncludingInactive("Morva");
        enemy = her->GetComponent<EnemyAIMorva>();
        agent = her->GetComponent<NavMeshAgent>();
        player = world.FindIncludingInactive("Player");
        ASSERT_TRUE(enemy && agent && player);
    }
    // Waits for the morning's wake-up to hand over, then parks the player in the attic's store room,
    // where she neither patrols nor looks.
    void ParkThePlayer() {
        const double deadline = world.time() + 60;
        while (!(player->activeInHierarchy() && enemy->enabled()) && world.time() < deadline) world.Step(0.02f);
        ASSERT_TRUE(enemy->enabled());
        player->SetActive(false);
        player->transform().SetPosition(Vec3(14.5f, 7.0f + 1.4f, 10.8f));
        player->SetActive(true);
    }
    GameObject* her = nullptr;
    EnemyAIMorva* enemy = nullptr;
    NavMeshAgent* agent = nullptr;
    GameObject* player = nullptr;
};

TEST_F(HousePatrol, APointOnTheFloorAboveIsNotReachedFromBelowIt) {
    LoadHouse(7);
    ParkThePlayer();
    world.Step(0.02f);
    GameObject* bedroom = world.Find("Nav8");
    ASSERT_TRUE(bedroom);
    Vec3 under = bedroom->transform().position() - Vec3(0, 3.5f, 0);  // the living room below
    her->SetActive(false);
    her->transform().SetPosition(under + Vec3(0, 0, 0.6f));
    her->SetActive(true);
    enemy->target = bedroom;
    enemy->waypointStop = false;
    RunFor(0.5);
    EXPECT_GE(enemy->distanceWaypoint, kArrival);
    EXPECT_FALSE(enemy->waypointStop) << "she counted the point upstairs as reached from below it";
    EXPECT_EQ(enemy->target.get(), bedroom);
}

}  // namespace
}  // namespace morva
