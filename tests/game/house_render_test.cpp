// The house on screen: the first morning's view from the bedroom shows the room.
#include "../engine/render_gl_fixture.h"
#include "engine/core/settings.h"

namespace morva {
namespace {

class HouseOnScreen : public testing::GlTest {};

TEST_F(HouseOnScreen, TheBedroomViewAfterWakingUpIsNotBlank) {
    auto dir = std::filesystem::temp_directory_path() / ("morva_house_render_" + std::to_string(::getpid()));
    SettingsStore::OpenGlobal(dir);
    ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
    for (int i = 0; i < 1150; ++i) world.Step(0.02f);  // 23 s: the black screen has faded, the player is up
    Draw();
    float sum = 0, lo = 1, hi = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) {
            float b = Brightness(At(x, y));
            sum += b;
            lo = std::min(lo, b);
            hi = std::max(hi, b);
        }
    float mean = sum / ((kWidth / 4) * (kHeight / 4));
    EXPECT_GT(mean, 0.03f) << "the frame is black";
    EXPECT_GT(hi - lo, 0.1f) << "the frame is one flat colour";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace morva
