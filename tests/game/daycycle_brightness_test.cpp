// The brightness setting: stored in percent, read back as a factor clamped to
// 0.5..2.0 (1.0 when never set), and applied to the renderer every frame by
// the scene's setGameBrightness, so a change shows at once.
#include "engine/render/render_module.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/game_quality.h"
#include "game_fixture.h"

namespace morva {
namespace {

class Brightness : public testing::GameTest {};

TEST_F(Brightness, TheStoredPercentReadsAsAClampedFactor) {
    struct Case {
        int stored;
        float factor;
    };
    for (Case c : {Case{0, 1.0f}, Case{100, 1.0f}, Case{150, 1.5f}, Case{50, 0.5f}, Case{200, 2.0f},
                   Case{20, 0.5f}, Case{-40, 0.5f}, Case{900, 2.0f}}) {
        SetSetting(keys::brightness, c.stored);
        EXPECT_FLOAT_EQ(StoredBrightness(), c.factor) << "stored " << c.stored;
    }
}

TEST_F(Brightness, StoringAFactorKeepsItInRangeAndSurvivesARestart) {
    StoreBrightness(1.3f);
    EXPECT_EQ(GetSetting(keys::brightness), 130);
    StoreBrightness(3.0f);
    EXPECT_EQ(GetSetting(keys::brightness), 200);
    StoreBrightness(0.2f);
    EXPECT_EQ(GetSetting(keys::brightness), 50);
    StoreBrightness(1.75f);
    SettingsStore::OpenGlobal(dataDir);  // the game starts again
    EXPECT_FLOAT_EQ(StoredBrightness(), 1.75f);
}

TEST_F(Brightness, TheSceneAppliesTheStoredValueAndFollowsAChange) {
    SetSetting(keys::brightness, 160);
    Load(R"({"objects": [{"name": "GameController", "components": [{"type": "setGameBrightness"}]}]})");
    RenderModule& render = world.GetModule<RenderModule>();
    EXPECT_FLOAT_EQ(render.brightness(), 1.0f) << "nothing before the script starts";
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(render.brightness(), 1.6f);
    SetSetting(keys::brightness, 999);  // a hand-edited store
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(render.brightness(), 2.0f);
    SetSetting(keys::brightness, 0);
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(render.brightness(), 1.0f);
}

}  // namespace
}  // namespace morva
