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
    HousePatrol() { ExpectTheHousesLaterObjects(); }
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
        StepUntil([&] { return player->activeInHierarchy() && enemy->enabled(); }, 60);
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

// One seed per case, so the three twenty-minute runs go side by side.
class HousePatrolLong : public HousePatrol, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(HousePatrolLong, OverTwentyMinutesSheReachesEveryPointSheSetsOutForAndNeverStandsPastHerLongestWait) {
    LoadHouse(GetParam());
    ParkThePlayer();
    const double start = world.time();
    std::string heading;     // the place she walks to
    bool reached = false;    // she has been within her arrival distance of it, on its storey
    double stillSince = -1;  // when she last stopped, or began a new wait standing
    bool waiting = false;    // she waits at the place she has reached
    int waitsAgain = 0;      // a place drawn again while she stands at it: a second wait there
    double longestStill = 0;
    std::string stillAt;
    std::map<std::string, int> missed;
    std::set<std::string> reachedPoints;
    while (world.time() < start + 1200) {
        world.Step(0.02f);
        ASSERT_FALSE(enemy->seePlayer) << "she saw the parked player from " << ToString(her->transform().position()) << " at " << world.time() << " player " << ToString(player->transform().position());
        const std::string now = enemy->target ? enemy->target->name() : "";
        if (now != heading) {
            if (heading.rfind("Nav", 0) == 0 && !reached) ++missed[heading];
            heading = now;
            reached = false;
        }
        if (enemy->target) {
            Vec3 to = enemy->target->transform().position() - her->transform().position();
            if (to.Length() < kArrival && std::fabs(to.y) < kOtherStorey) reached = true;
        }
        if (reached && heading.rfind("Nav", 0) == 0) reachedPoints.insert(heading);
        // Each draw is one of 32 with two to a point, so now and then she draws the place she
        // stands at and waits there once more: each wait is timed on its own.
        const bool waitBegins = enemy->waypointStop && !waiting;
        waiting = enemy->waypointStop;
        if (agent->velocity() == Vec3()) {
            if (stillSince >= 0 && waitBegins) {
                ++waitsAgain;
                stillSince = world.time();
            }
            if (stillSince < 0) stillSince = world.time();
            if (world.time() - stillSince > longestStill) {
                longestStill = world.time() - stillSince;
                stillAt = ToString(her->transform().position()) + " heading for " + heading;
            }
        } else {
            stillSince = -1;
        }
    }
    for (const auto& [point, times] : missed) ADD_FAILURE() << "left " << point << " unreached " << times << " times";
    EXPECT_LE(longestStill, kLongestWait + 0.5) << "stood " << longestStill << " s at " << stillAt << " (" << waitsAgain
                                            << " waits begun again where she stood)";
    // About 45 draws of 16 points: most of the house, upstairs and down, in every run.
    EXPECT_GE(reachedPoints.size(), 12u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HousePatrolLong, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace morva
