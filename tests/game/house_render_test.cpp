// The house on screen: the first morning's view from the bedroom shows the
// room, every committed preview of the house can be seen (dark, but not
// black), and three views at each quality level look as their reference
// pictures do.
#include "../engine/render_gl_fixture.h"
#include "engine/core/settings.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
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

// The house's views drawn here, as `morva --screenshot` draws them, against
// reference pictures (tools/house/reference_views.sh renders them again after
// a wanted change of the look). Lights ranked per object may leave out a far
// light's faint share, so a little difference is allowed; a lamp lost nearby,
// a wrong texture or a missing wall is not.
struct HouseView {
    const char* name;
    float x, y, z, pitch, yaw;
    int quality;
};
void PrintTo(const HouseView& v, std::ostream* os) { *os << v.name << " at quality " << v.quality; }

class HouseViews : public testing::GlTest, public ::testing::WithParamInterface<HouseView> {};

TEST_P(HouseViews, LookAsTheirReferencePictures) {
    const HouseView& v = GetParam();
    const std::string file = std::string(v.name) + "_q" + std::to_string(v.quality) + ".png";
    std::string error;
    std::unique_ptr<Texture> reference =
        LoadTextureFile(std::string(MORVA_TEST_DATA_DIR) + "/fixtures/house_views/" + file, error);
    ASSERT_TRUE(reference) << error;
    ASSERT_EQ(reference->width(), kWidth);
    ASSERT_EQ(reference->height(), kHeight);

    auto dir = std::filesystem::temp_directory_path() / ("morva_house_views_" + std::to_string(::getpid()));
    SettingsStore::OpenGlobal(dir);
    static constexpr int kChoiceForLevel[] = {1, 0, 2};  // the options menu's order: medium, low, high
    SettingsStore::Global().SetInt("graphSettings", kChoiceForLevel[v.quality]);
    world.random().Seed(1);
    ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
    ASSERT_NE(world.Find("HUD"), nullptr);
    world.Find("HUD")->SetActive(false);
    std::vector<Camera*> sceneCameras = world.GetModule<RenderModule>().CamerasInDrawOrder();
    ASSERT_FALSE(sceneCameras.empty());
    GameObject* eye = world.CreateObject("FreeCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->depth = 100;
    camera->farClipPlane = 300;
    camera->backgroundColor = sceneCameras.back()->backgroundColor;  // the night behind the windows
    eye->transform().SetPosition({v.x, v.y, v.z});
    eye->transform().SetRotation(Quat::Euler(v.pitch, v.yaw, 0));
    for (int i = 0; i < 25; ++i) world.Step(World::kFixedDeltaTime);  // 0.5 s
    ASSERT_EQ(world.renderSettings().quality, v.quality);
    Draw();

    const uint8_t* want = reference->pixels().data();
    const size_t count = size_t(kWidth) * kHeight;
    double sum = 0;
    size_t far = 0;
    int worst = 0;
    for (size_t i = 0; i < count; ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            int diff = std::abs(int(pixels[i * 4 + c]) - int(want[i * 4 + c]));
            sum += diff;
            d = std::max(d, diff);
        }
        far += d > 24;
        worst = std::max(worst, d);
    }
    const double mean = sum / double(count * 3), farShare = double(far) / double(count);
    const std::string figures = file + ": mean difference " + std::to_string(mean) + " of 255 per channel, " +
                                std::to_string(100 * farShare) + " % of pixels off by more than 24, largest " +
                                std::to_string(worst) + " (if the house changed on purpose, run tools/house/reference_views.sh)";
    EXPECT_LT(mean, 2.0) << figures;
    EXPECT_LT(farShare, 0.01) << figures;
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    EyeHeight, HouseViews,
    ::testing::Values(HouseView{"bedroom", 5.2f, 5.6f, 5, 12, -130, 0}, HouseView{"bedroom", 5.2f, 5.6f, 5, 12, -130, 1},
                      HouseView{"bedroom", 5.2f, 5.6f, 5, 12, -130, 2}, HouseView{"hall", 8, 2.2f, 1.2f, 10, 0, 0},
                      HouseView{"hall", 8, 2.2f, 1.2f, 10, 0, 1}, HouseView{"hall", 8, 2.2f, 1.2f, 10, 0, 2},
                      HouseView{"basement", 1, -1.9f, 6, 5, 90, 0}, HouseView{"basement", 1, -1.9f, 6, 5, 90, 1},
                      HouseView{"basement", 1, -1.9f, 6, 5, 90, 2}),
    [](const ::testing::TestParamInfo<HouseView>& info) {
        return std::string(info.param.name) + "_quality" + std::to_string(info.param.quality);
    });

}  // namespace
}  // namespace morva
