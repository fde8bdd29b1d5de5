// The player's body in the real house, driven by scripted input as `--play`
// drives it: the attic stairs have headroom up and down, the hall staircase is
// solid from the side, the garage roof is reached crouching through Room 3's
// window and a fall off it ends the day, and only the crawl space keeps the
// player crouched.
#include <fstream>
#include <string>

#include "engine/input/input_replayer.h"
#include "game/daycycle/day_start.h"
#include "game/enemy/morva_controller.h"
#include "game/player/crawl.h"
#include "game_fixture.h"

namespace morva {
namespace {

constexpr float kUpper = 3.5f, kAttic = 7.0f, kCentre = 1.40f;  // floor tops; capsule centre above the floor

class HouseWalk : public testing::GameTest {
protected:
    HouseWalk() { ExpectTheHousesLaterObjects(); }
    void SetUp() override {
        ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        player = world.FindIncludingInactive("Player");
        enemy = world.FindIncludingInactive("Morva")->GetComponent<EnemyAIMorva>();
        days = world.Find("GameController")->GetComponent<startNewDay>();
        StepUntil([&] { return player->activeInHierarchy() && enemy->enabled(); }, 60);
        ASSERT_TRUE(player->activeInHierarchy()) << "the player never got up";
        // The morning hands over the controls a moment after the player is up.
        while (!Active("crouchButton") && world.time() < 70) world.Step(0.02f);
        enemy->SetEnabled(false);  // she stays out of these walks
        RunFor(0.1);
    }
    // Puts the player's capsule centre at `at`, facing `yaw` degrees (0: +z, 90: +x), by "off, move, on".
    void Place(Vec3 at, float yaw) {
        player->SetActive(false);
        player->transform().SetPosition(at);
        player->transform().SetEulerAngles({0, yaw, 0});
        player->SetActive(true);
        RunFor(0.1);
    }
    // Replays an input script from now on, as the runner's --play does.
    void Play(const std::string& script) {
        const std::string file = (dataDir / ("walk" + std::to_string(plays++) + ".txt")).string();
        std::ofstream(file) << script;
        GameObject* o = world.CreateObject("InputReplay");
        o->SetActive(false);
        auto* replayer = static_cast<InputReplayer*>(o->AddComponent("InputReplayer"));
        ASSERT_NE(replayer, nullptr);
        replayer->file = file;
        o->SetActive(true);
        ASSERT_FALSE(replayer->failed);
    }
    Vec3 At() const { return player->transform().position(); }

    GameObject* player = nullptr;
    EnemyAIMorva* enemy = nullptr;
    startNewDay* days = nullptr;
    int plays = 0;
};

TEST_F(HouseWalk, StandingThePlayerWalksTheAtticStairsDownToTheFloor) {
    Place({6.95f, kAttic + kCentre, 0.55f}, 0);  // at the top, facing down the run
    Play("0 hold Vertical 1 for 2\n");
    RunFor(2.2);
    EXPECT_GT(At().z, 5.5f) << "stopped on the way down at " << ToString(At());
    EXPECT_NEAR(At().y, kUpper + kCentre, 0.2f);
}

TEST_F(HouseWalk, StandingThePlayerWalksTheAtticStairsUpOffTheirMiddle) {
    for (float x : {6.70f, 6.95f, 7.20f}) {
        SCOPED_TRACE("x " + std::to_string(x));
        Place({x, kUpper + kCentre, 5.8f}, 180);  // at the foot, facing up the run
        Play("0 hold Vertical 1 for 2\n");
        RunFor(2.2);
        EXPECT_NEAR(At().y, kAttic + kCentre, 0.15f) << "stopped on the way up at " << ToString(At());
        EXPECT_LT(At().z, 1.3f) << "stopped on the way up at " << ToString(At());
    }
}

TEST_F(HouseWalk, TheHallStaircaseIsSolidFromTheSide) {
    Place({7.9f, kCentre, 9.6f}, 90);  // in the hall beside the high end of the stairs, facing them
    Play("0 hold Vertical 1 for 1.5\n");
    RunFor(1.7);
    EXPECT_LT(At().x, 8.3f) << "walked into the staircase to " << ToString(At());
    EXPECT_NEAR(At().y, kCentre, 0.1f);
}

TEST_F(HouseWalk, StandingThePlayerDoesNotFitThroughRoom3sWindow) {
    Place({14.2f, kUpper + kCentre, 4.3f}, 90);
    Play("0 hold Vertical 1 for 2\n");
    RunFor(2.2);
    EXPECT_LT(At().x, 15.8f) << ToString(At());
}

TEST_F(HouseWalk, CrouchingThePlayerClimbsOutOntoTheGarageRoofAndAFallOffItEndsTheDay) {
    Place({14.2f, kUpper + kCentre, 4.3f}, 90);  // in Room 3, facing its east window
    // Crouch, out through the window and across the roof, then sideways off its edge.
    Play("0 key C for 0.1\n"
         "0.5 hold Vertical 1 for 4.5\n"
         "5.2 hold Horizontal 1 for 6\n");
    bool onRoof = false;
    double fellAt = -1;
    const double start = world.time();
    while (world.time() < start + 12) {
        world.Step(0.02f);
        const Vec3 p = At();
        if (p.x > 16.6f && p.y > kUpper + 0.5f) onRoof = true;
        if (onRoof && fellAt < 0 && p.y < kUpper) fellAt = world.time();
    }
    EXPECT_TRUE(onRoof) << "never got out onto the roof; ended at " << ToString(At());
    ASSERT_GT(fellAt, 0) << "never fell off the roof; ended at " << ToString(At());
    // The landing kills: the capture's fall and the day end, then the next morning.
    while (days->daysCounter < 2 && world.time() < fellAt + 15) world.Step(0.02f);
    EXPECT_EQ(days->daysCounter, 2);
}

TEST_F(HouseWalk, OnlyTheCrawlSpaceHidesTheCrouchButton) {
    Place({9.0f, kAttic + kCentre, 6.0f}, 0);  // standing in the open attic
    RunFor(0.3);
    EXPECT_TRUE(Active("crouchButton")) << "the crouch button hides where the ceiling is high";
    auto* crawl = world.Find("HUD/crouchButton")->GetComponent<playerCrawl>();
    ASSERT_NE(crawl, nullptr);
    crawl->TaskOnClick();  // crouched
    Place({0.7f, kAttic + 0.92f, 8.0f}, 0);  // under the crawl space's roof
    RunFor(0.3);
    EXPECT_FALSE(Active("crouchButton"));
    Play("0 hold Vertical 1 for 2.5\n");  // crawling out at its north end
    RunFor(2.7);
    EXPECT_GT(At().z, 9.6f);
    EXPECT_TRUE(Active("crouchButton"));
}

}  // namespace
}  // namespace morva
