// The house on screen: the first morning's view from the bedroom shows the
// room, and every committed preview of the house can be seen (dark, but not
// black).
#include "../engine/render_gl_fixture.h"
#include "engine/core/settings.h"
#include "engine/render/texture.h"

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

// Mean brightness of 30 of 255 or more, and at most a tenth of the picture near black (below 10 of 255).
TEST(HousePreviews, EveryPictureIsDarkButCanBeMadeOut) {
    const std::filesystem::path dir = std::filesystem::path(MORVA_TEST_DATA_DIR) / ".." / "content" / "preview";
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".png") continue;
        std::string error;
        std::unique_ptr<Texture> picture = LoadTextureFile(entry.path().string(), error);
        ASSERT_TRUE(picture) << error;
        const uint8_t* p = picture->pixels().data();
        const size_t count = size_t(picture->width()) * picture->height();
        double sum = 0;
        size_t black = 0;
        for (size_t i = 0; i < count; ++i, p += 4) {
            double level = (p[0] + p[1] + p[2]) / 3.0;
            sum += level;
            black += level < 10;
        }
        ++pictures;
        EXPECT_GE(sum / count, 30.0) << entry.path().filename() << " is too dark";
        EXPECT_LE(double(black) / count, 0.1) << entry.path().filename() << " is mostly black";
    }
    EXPECT_GE(pictures, 8) << "the floors from above and the eye-height views";
}

}  // namespace
}  // namespace morva
