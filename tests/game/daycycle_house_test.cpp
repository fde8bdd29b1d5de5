// The day cycle in the real house: Morva's catch plays its sting in both
// modes and hides the crouch panel, the player carries what the capture and
// the prison camera write to, and a whole day runs without a missing object
// other than those of parts of the house still to come.
#include <algorithm>
#include <iterator>
#include <string>

#include "engine/audio/audio.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/capture.h"
#include "game/daycycle/day_start.h"
#include "game/enemy/morva_controller.h"
#include "game/player/pickup.h"
#include "game_fixture.h"

namespace morva {
namespace {

class HouseDay : public testing::GameTest {
protected:
    HouseDay() { ExpectTheHousesLaterObjects(); }
    void LoadHouse() {
        ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        days = world.Find("GameController")->GetComponent<startNewDay>();
        player = world.FindIncludingInactive("Player");
        enemy = world.FindIncludingInactive("Morva")->GetComponent<EnemyAIMorva>();
        ASSERT_TRUE(days && player && enemy);
    }
    // Runs until the player has got up and Morva walks.
    void RunUntilUp() {
        StepUntil([&] { return player->activeInHierarchy() && enemy->enabled(); }, 60);
        ASSERT_TRUE(player->activeInHierarchy()) << "the player never got up";
        RunFor(0.1);  // her Start has run
    }
    int Plays(const char* clip) { return world.GetModule<AudioSystem>().CountPlays(clip); }

    startNewDay* days = nullptr;
    GameObject* player = nullptr;
    EnemyAIMorva* enemy = nullptr;
};

class HouseCatch : public HouseDay, public ::testing::WithParamInterface<bool> {};

TEST_P(HouseCatch, HerCatchPlaysTheModesStingAndHidesTheCrouchPanel) {
    const bool nightmare = GetParam();
    SetSetting(keys::NightMareOnOff, nightmare ? 1 : 0);
    LoadHouse();
    RunUntilUp();
    auto* pickUp = player->GetComponent<PickUp>();
    ASSERT_NE(pickUp, nullptr) << "the player has no PickUp";
    ASSERT_TRUE(world.Find("HUD/crouchButton"));

    enemy->StartRoutine(enemy->Playercaught());
    RunFor(0.1);
    EXPECT_FALSE(Active("crouchButton"));
    EXPECT_TRUE(pickUp->playerTaken);
    EXPECT_EQ(Plays("PCaught"), 1);
    EXPECT_EQ(Plays("PCaughtNightmare"), nightmare ? 1 : 0);

    // The day end frees the item ray again; the next morning shows the crouch panel again.
    while (days->daysCounter < 2 && world.time() < 100) world.Step(0.02f);
    ASSERT_EQ(days->daysCounter, 2);
    EXPECT_FALSE(pickUp->playerTaken);
    RunUntilUp();
    EXPECT_TRUE(Active("crouchButton"));
}

INSTANTIATE_TEST_SUITE_P(Modes, HouseCatch, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Nightmare" : "Normal"; });

TEST_F(HouseDay, ThePrisonCameraLocksThePlayersItemRayIn) {
    LoadHouse();
    RunUntilUp();
    GameObject* camera = world.Find("House/Basement/PrisonCell/cameraSee");
    ASSERT_TRUE(camera);
    // Into the cell, by "off, move, on".
    player->SetActive(false);
    player->transform().SetPosition(Vec3(2.0f, -3.5f + 1.4f, 1.5f));
    player->SetActive(true);
    RunFor(0.2);
    EXPECT_TRUE(enemy->playerInPrison);
    auto* pickUp = player->GetComponent<PickUp>();
    ASSERT_NE(pickUp, nullptr) << "the player has no PickUp";
    EXPECT_TRUE(pickUp->playerInPrison);
}

// True for a warning about a missing scene object, and whether it is allowed.
bool MissingObjectWarning(const std::string& text, bool& allowed) {
    if (text.find("missing scene object") != std::string::npos) {  // the form before fields were named
        allowed = false;
        return true;
    }
    const size_t on = text.find(" on \"");
    if (on == std::string::npos || text.find("\": no ", on) == std::string::npos) return false;
    // Only the objects still to come, each exactly as it reports itself; every other reference must be there.
    allowed = std::find(std::begin(testing::kLaterHouseObjects), std::end(testing::kLaterHouseObjects), text) !=
              std::end(testing::kLaterHouseObjects);
    return true;
}

TEST_F(HouseDay, ADayAndItsEndMissNoObjectOfTheScriptsBuiltSoFar) {
    LogCapture log;
    LoadHouse();
    RunUntilUp();
    enemy->StartRoutine(enemy->Playercaught());
    while (days->daysCounter < 2 && world.time() < 100) world.Step(0.02f);
    ASSERT_EQ(days->daysCounter, 2);
    RunUntilUp();
    RunFor(10);
    for (const LogLine& line : log.lines()) {
        bool allowed = false;
        if (line.level != LogLevel::Warning || !MissingObjectWarning(line.text, allowed)) continue;
        EXPECT_TRUE(allowed) << line.text;
    }
}

}  // namespace
}  // namespace morva
