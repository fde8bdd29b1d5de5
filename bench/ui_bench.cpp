// Cost of routing a finger through a full menu canvas and of the draw-order walk.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace morva {
namespace {

// A canvas with `count` buttons in a grid, each with an image and a label.
void BuildMenu(World& world, int count) {
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < count; ++i) {
        GameObject* b = world.CreateObject("Button" + std::to_string(i), canvas);
        auto* r = b->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->anchoredPosition = {40.0f + 60.0f * (i % 20), 40.0f + 60.0f * static_cast<float>(i / 20)};
        r->sizeDelta = {50, 50};
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        GameObject* label = world.CreateObject("Label", b);
        label->AddComponent<RectTransform>()->StretchToParent();
        label->AddComponent<Text>()->SetRaycastTarget(false);
    }
}

void BM_TapThroughMenu(benchmark::State& state) {
    World world;
    BuildMenu(world, static_cast<int>(state.range(0)));
    Input& input = world.GetModule<Input>();
    for (auto _ : state) {
        input.FeedTouchDown(1, {45, 45});
        world.Step(0.02f);
        input.FeedTouchUp(1, {45, 45});
        world.Step(0.02f);
    }
}
BENCHMARK(BM_TapThroughMenu)->Arg(20)->Arg(200);

void BM_DrawOrder(benchmark::State& state) {
    World world;
    BuildMenu(world, static_cast<int>(state.range(0)));
    Ui& ui = world.GetModule<Ui>();
    for (auto _ : state) benchmark::DoNotOptimize(ui.DrawOrder().size());
}
BENCHMARK(BM_DrawOrder)->Arg(200);

// The same walk with the menu among `range(0)` other objects, as the house's interface is among its rooms.
void BM_DrawOrderAmongTheWorld(benchmark::State& state) {
    World world;
    for (int64_t i = 0; i < state.range(0); ++i) world.CreateObject("Part" + std::to_string(i));
    BuildMenu(world, 20);
    Ui& ui = world.GetModule<Ui>();
    world.Step(0.02f);
    for (auto _ : state) benchmark::DoNotOptimize(ui.DrawOrder().size());
}
BENCHMARK(BM_DrawOrderAmongTheWorld)->Arg(3000);

}  // namespace
}  // namespace morva
