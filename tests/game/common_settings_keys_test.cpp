/*
 * Checks how the difficulty passes through the settings store: StoredMode turns the number under
 * one key into a mode, and StoreMode writes a mode back as its number.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/common/settings_keys.h"
#include "game_fixture.h"

namespace morva {
namespace {

class StoredDifficulty : public testing::GameTest {};

// Every script reads the difficulty through StoredMode: a number that is no mode reads as none.
TEST_F(StoredDifficulty, ReadsEachModeAndNothingForANumberOutsideThem) {
    const std::pair<int, std::optional<Mode>> cases[] = {
        {0, Mode::Normal},   {1, Mode::Easy},  {2, Mode::Hard},       {3, Mode::Extreme},
        {4, Mode::Practice}, {-1, std::nullopt}, {5, std::nullopt}, {1000, std::nullopt},
    };
    for (const auto& [stored, mode] : cases) {
        SetSetting(keys::DiffData, stored);
        EXPECT_EQ(StoredMode(), mode) << "stored " << stored;
        // For 5 both sides are false: an invalid number must not pass for Normal.
        EXPECT_EQ(IsMode(Mode::Normal), mode == Mode::Normal) << "stored " << stored;
    }
}

// A missing key differs from a bad number: it gives a mode.
TEST_F(StoredDifficulty, NeverChosenReadsAsNormal) { EXPECT_EQ(StoredMode(), Mode::Normal); }

TEST_F(StoredDifficulty, AStoredModeIsKeptAsTheNumberTheMenuWrites) {
    StoreMode(Mode::Extreme);
    EXPECT_EQ(GetSetting(keys::DiffData), 3);
    EXPECT_TRUE(IsMode(Mode::Extreme));
    StoreMode(Mode::Practice);
    // A second store on the same folder sees what was written out.
    EXPECT_EQ(SettingsStore(dataDir).GetInt(keys::DiffData), 4) << "saved at once";
}

}  // namespace
}  // namespace morva
