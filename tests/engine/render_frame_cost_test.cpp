// What a frame costs and how it is counted: which lights reach an object at
// each quality level (a table), equal parts drawn as one instanced call with
// the counters saying so, and the frame figures overlay showing exactly the
// renderer's counters.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/frame_stats.h"
#include "engine/render/light_ranking.h"
#include "engine/render/render_module.h"
#include "tests/engine/render_gl_fixture.h"

namespace morva {
namespace {

// A room: a ceiling lamp, a candle by the table, the flashlight on the chair
// and one pointed away, moonlight, a lamp in another room and a light too faint to see.
std::vector<LightSample> RoomLights() {
    auto point = [](Vec3 at, float range, Color c) {
        LightSample l;
        l.position = at;
        l.range = range;
        l.color = c;
        return l;
    };
    auto spot = [](Vec3 at, Vec3 dir, float range) {
        LightSample l;
        l.kind = Light::Kind::Spot;
        l.position = at;
        l.direction = dir;
        l.range = range;
        l.color = Color::White();
        l.cosHalfAngle = std::cos(15 * kDegToRad);
        return l;
    };
    LightSample moon;
    moon.kind = Light::Kind::Directional;
    moon.direction = Vec3{0.3f, -1, 0.2f}.Normalized();
    moon.color = {0.1f, 0.12f, 0.2f, 1};
    return {
        point({0, 2.5f, 0}, 5, Color::White()),                    // 0 ceiling lamp
        point({2, 0.5f, 0}, 3, {0.5f, 0.3f, 0.15f, 1}),            // 1 candle
        spot({0, 1, -4}, {0, 0, 1}, 10),                           // 2 flashlight on the chair
        spot({0, 1, -4}, {0, 0, -1}, 10),                          // 3 flashlight pointed away
        moon,                                                      // 4 moonlight
        point({20, 2, 0}, 5, Color::White()),                      // 5 lamp in another room
        point({0, 0.5f, 3.4f}, 3, {0.001f, 0.001f, 0.001f, 1}),    // 6 too faint to see
    };
}

struct RankingCase {
    const char* object;
    Bounds bounds;
    int quality;
    std::vector<int> lights;  // strongest first
};
void PrintTo(const RankingCase& c, std::ostream* os) { *os << c.object << " at quality " << c.quality; }

class LightRanking : public ::testing::TestWithParam<RankingCase> {};

// Moonlight first, then by brightness and nearness; the flashlight pointed away,
// the lamp in another room and the faint light take no place.
TEST_P(LightRanking, AnObjectGetsItsBestRankedVisibleLightsUpToItsQualityLevelsNumber) {
    const RankingCase& c = GetParam();
    std::vector<int> got;
    RankLights(RoomLights(), c.bounds, RenderModule::Level(c.quality).maxLightsPerObject, got);
    EXPECT_EQ(got, c.lights) << c.object << " at quality " << c.quality;
}

const Bounds kChair{{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}};  // under the lamp, in the flashlight's cone
const Bounds kTable{{1.6f, 0, -0.4f}, {2.4f, 1, 0.4f}};   // around the candle, out of the cone

INSTANTIATE_TEST_SUITE_P(
    Rooms, LightRanking,
    ::testing::Values(RankingCase{"chair", kChair, 0, {4, 0}}, RankingCase{"chair", kChair, 1, {4, 0, 2, 1}},
                      RankingCase{"chair", kChair, 2, {4, 0, 2, 1}}, RankingCase{"table", kTable, 0, {4, 0}},
                      RankingCase{"table", kTable, 1, {4, 0, 1}}, RankingCase{"table", kTable, 2, {4, 0, 1}}),
    [](const ::testing::TestParamInfo<RankingCase>& info) {
        return std::string(info.param.object) + "_quality" + std::to_string(info.param.quality);
    });

TEST(LightContribution, FallsOffToNothingAtTheRangeAndOutsideASpotsCone) {
    std::vector<LightSample> lights = RoomLights();
    const LightSample& lamp = lights[0];
    // Inside the box: the light's whole brightness.
    EXPECT_FLOAT_EQ(LightContribution(lamp, {{-1, 2, -1}, {1, 3, 1}}), 3.0f);
    // Halfway to the range: (1 - 0.25)^2 of it, as the shader's falloff.
    EXPECT_NEAR(LightContribution(lamp, {{-1, -1, -1}, {1, 0, 1}}), 3.0f * 0.75f * 0.75f, 1e-4f);
    EXPECT_EQ(LightContribution(lamp, {{-1, -3, -1}, {1, -2.5f, 1}}), 0.0f);  // exactly at the range
    EXPECT_EQ(LightContribution(lights[3], kChair), 0.0f);                     // behind the spot
    EXPECT_GT(LightContribution(lights[2], kChair), 0.0f);
    EXPECT_NEAR(LightContribution(lights[4], {{100, 100, 100}, {101, 101, 101}}), 0.42f, 1e-5f);  // anywhere
}

TEST(LightRankingLimits, NoLightsWhenNoneAreAllowedAndTiesKeepTheScenesOrder) {
    EXPECT_GT(LightRankScore(RoomLights()[4], kChair), LightRankScore(RoomLights()[0], {{0, 2, 0}, {0, 2.5f, 0}}))
        << "moonlight ranks first even against a lamp inside the box";
    std::vector<int> got{7};
    RankLights(RoomLights(), kChair, 0, got);
    EXPECT_TRUE(got.empty());
    LightSample a;
    a.position = {0, 0, 0};
    a.color = Color::White();
    std::vector<LightSample> twins{a, a, a};
    RankLights(twins, kChair, 2, got);
    EXPECT_EQ(got, (std::vector<int>{0, 1}));
}

using testing::GlTest;

constexpr const char* kCamera = R"(
    { "name": "Main Camera", "tag": "MainCamera", "components": [
        { "type": "Camera", "fieldOfView": 60, "farClipPlane": 50, "backgroundColor": [0, 0, 0] } ] },
    { "name": "Lamp", "position": [0, 2, 3], "components": [ { "type": "Light", "range": 8 } ] })";

// Small boxes in front of a wall that fills the view.
std::string Boxes(const std::vector<std::string>& colours) {
    std::string objects = kCamera;
    objects += R"(, { "name": "Wall", "position": [0, 0, 9], "components": [ { "type": "MeshRenderer", "mesh": "box",
                      "size": [30, 20, 0.2], "materials": [ { "color": [0.5, 0.5, 0.5] } ] } ] })";
    for (size_t i = 0; i < colours.size(); ++i)
        objects += R"(, { "name": "Box", "position": [)" + std::to_string(-1.5 + 1.5 * double(i)) +
                   R"(, 0, 5], "components": [ { "type": "MeshRenderer", "mesh": "box", "size": [1, 1, 1],
                         "materials": [ { "color": )" + colours[i] + " } ] } ] }";
    return R"({ "settings": { "ambient": [0.1, 0.1, 0.1] }, "objects": [)" + objects + "] }";
}

class FrameCounters : public GlTest {};

TEST_F(FrameCounters, EqualPartsWithTheSameMaterialAndLightsAreOneDraw) {
    Load(Boxes({"[0.8, 0.2, 0.2]", "[0.8, 0.2, 0.2]", "[0.8, 0.2, 0.2]"}));
    SetQualityLevel(world, 2);  // high quality lays down the depth of large parts first
    Draw();
    const RenderStats& s = renderer->stats();
    EXPECT_EQ(s.objectsDrawn, 4);
    EXPECT_EQ(s.drawCalls, 3) << "the wall's depth, the wall, and one draw of the three boxes (too small for the depth pass)";
    EXPECT_EQ(s.triangles, 4 * 12);
    // Low and medium quality draw nearest first instead of a depth pass.
    for (int quality : {0, 1}) {
        SetQualityLevel(world, quality);
        Draw();
        EXPECT_EQ(renderer->stats().drawCalls, 2) << "quality " << quality;
    }
    // Each box is still where it stands, in its colour.
    Camera& cam = *world.Find("Main Camera")->GetComponent<Camera>();
    for (float x : {-1.5f, 0.0f, 1.5f}) {
        Color c = At(cam.WorldToScreenPoint({x, 0, 5}));
        EXPECT_GT(c.r, 2 * c.g) << "box at x " << x;
    }
}

TEST_F(FrameCounters, PartsWithDifferentMaterialsDrawApart) {
    Load(Boxes({"[0.8, 0.2, 0.2]", "[0.2, 0.8, 0.2]", "[0.8, 0.2, 0.2]"}));
    SetQualityLevel(world, 2);
    Draw();
    const RenderStats& s = renderer->stats();
    EXPECT_EQ(s.drawCalls, 4) << "the wall's depth, the wall, the two red boxes together and the green one apart";
    EXPECT_EQ(s.triangles, 4 * 12);
    Camera& cam = *world.Find("Main Camera")->GetComponent<Camera>();
    Color green = At(cam.WorldToScreenPoint({0, 0, 5}));
    EXPECT_GT(green.g, 2 * green.r);
}

TEST_F(FrameCounters, TheFiguresOverlayShowsTheRenderersCountersOfTheFrameBefore) {
    Load(Boxes({"[0.8, 0.2, 0.2]", "[0.2, 0.8, 0.2]"}));
    FrameStats stats;
    renderer->SetTopOverlayPass([&](World&, Overlay2D& overlay, int w, int h) { stats.Draw(overlay, w, h); });
    Draw();
    const RenderStats first = renderer->stats();
    const float corner = Brightness(At(kWidth - 2, 2));
    FrameTiming timing{16.5, 1.25, first.cpuMilliseconds, 8.0};
    stats.Record(timing, first);
    EXPECT_EQ(stats.lastRender().drawCalls, first.drawCalls);
    const std::vector<std::string> lines = stats.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "60.6 fps  frame 16.50 ms");
    char render[64];
    std::snprintf(render, sizeof render, "step 1.25 ms  render %.2f ms  gpu wait 8.00 ms", first.cpuMilliseconds);
    EXPECT_EQ(lines[1], render);
    EXPECT_EQ(lines[2], std::to_string(first.drawCalls) + " draw calls  " + std::to_string(first.triangles) + " triangles");
    // Drawn: light text on the dark panel in the top-left corner, the view elsewhere untouched.
    Draw();
    float brightest = 0;
    for (int y = kHeight - 20; y < kHeight; ++y)
        for (int x = 0; x < 100; ++x) brightest = std::max(brightest, Brightness(At(x, y)));
    EXPECT_GT(brightest, 0.5f) << "the figures' text is on screen";
    EXPECT_FLOAT_EQ(Brightness(At(kWidth - 2, 2)), corner) << "the view away from the figures";
    renderer->SetTopOverlayPass({});
}

TEST(FrameStatsSummary, OneLineASecondWithTheAveragesOfThatSecond) {
    FrameStats stats;
    RenderStats r;
    r.drawCalls = 120;
    r.triangles = 4000;
    std::string line;
    for (int i = 0; i < 49; ++i) stats.Record({20.0, 2.0, 3.0, 10.0}, r);
    EXPECT_FALSE(stats.TakeSummary(line)) << "0.98 s of frames";
    EXPECT_DOUBLE_EQ(stats.fps(), 50.0) << "from the last frame until a second has passed";
    stats.Record({20.0, 4.0, 3.0, 10.0}, r);
    ASSERT_TRUE(stats.TakeSummary(line));
    EXPECT_EQ(line, "stats: 50.0 fps, frame 20.00 ms (longest 20.00), step 2.04 ms, render 3.00 ms, gpu wait 10.00 ms, "
                    "120 draw calls, 4000 triangles");
    EXPECT_FALSE(stats.TakeSummary(line)) << "said once";
    for (int i = 0; i < 25; ++i) stats.Record({40.0, 1.0, 1.0, 30.0}, r);
    ASSERT_TRUE(stats.TakeSummary(line));
    EXPECT_DOUBLE_EQ(stats.fps(), 25.0);
}

}  // namespace
}  // namespace morva
