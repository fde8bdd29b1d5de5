// The core loop in the real house: wake up, Morva patrols and catches the
// idle player, the day ends and the house resets, the next day starts, and
// after the last day the game-over hand-over happens.
#include "game/common/settings_keys.h"
#include "game/daycycle/capture.h"
#include "game/daycycle/day_end.h"
#include "game/daycycle/day_start.h"
#include "game/enemy/morva_controller.h"
#include "game_fixture.h"

namespace morva {
namespace {

class CoreLoop : public testing::GameTest {};

TEST_F(CoreLoop, FromTheFirstMorningToTheGameOver) {
    ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
    auto* days = world.Find("GameController")->GetComponent<startNewDay>();
    auto* end = world.Find("GameController")->GetComponent<endDay>();
    GameObject* player = world.FindIncludingInactive("Player");
    auto* caught = player->GetComponent<playerCaught>();
    auto* enemy = world.FindIncludingInactive("Morva")->GetComponent<EnemyAIMorva>();
    ASSERT_TRUE(days && end && caught && enemy);
    LogCapture log;

    // Day 1: the player wakes up, gets control, and Morva comes and catches them.
    RunUntil(22);
    EXPECT_TRUE(player->activeInHierarchy());
    EXPECT_TRUE(enemy->enabled());
    // Her patrol is a random draw of sixteen points: she may take a few rounds to pass the bedroom.
    while (days->daysCounter < 2 && world.time() < 600) world.Step(0.02f);
    ASSERT_EQ(days->daysCounter, 2) << "Morva never caught the idle player on day 1";
    EXPECT_FALSE(player->activeInHierarchy());  // in bed again
    EXPECT_FALSE(enemy->enabled());

    // Days 2 to 5: each day, once the player is up, a capture ends it.
    for (int day = 2; day <= 5; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        StepUntil([&] { return player->activeInHierarchy() && enemy->enabled(); }, 40);
        ASSERT_TRUE(player->activeInHierarchy()) << "the player never got up";
        caught->morvaTakePlayer = true;
        StepUntil([&] { return days->daysCounter != day; }, 15);
        ASSERT_EQ(days->daysCounter, day + 1);
    }
    // The sixth morning, without the picture: the game over instead of a wake-up.
    EXPECT_EQ(log.Count("startEndScene4"), 1);
    EXPECT_EQ(GetSetting(keys::DiffGOsceneData), 1);
    EXPECT_FALSE(end->enDayStart);
}

}  // namespace
}  // namespace morva
