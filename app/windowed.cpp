// The `morva` program in a window: the desktop game loop, or one rendered
// frame written as a screenshot.
#include <iostream>
#include <memory>

#include "app/free_camera.h"
#include "app/run_watch.h"
#include "app/runner.h"
#include "engine/core/app_description.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/window/desktop_loop.h"
#include "engine/window/input_feed.h"
#include "engine/window/window.h"

namespace morva {

namespace {

// Settings keys of the window's remembered size in logical pixels, and the smallest size worth remembering.
constexpr const char* kWindowWidthKey = "windowWidth";
constexpr const char* kWindowHeightKey = "windowHeight";
constexpr std::pair<int, int> kSmallestWindow{320, 240};

// Steps the scene on the fixed clock for `seconds`, as a headless run does, so the picture is repeatable.
int RenderScreenshot(World& world, Window& window, const RunOptions& options) {
    Renderer renderer;
    std::string error;
    if (!renderer.Init(error)) {
        std::cerr << "morva: " << error << "\n";
        return 3;
    }
    RenderTarget target(options.width, options.height);
    if (!target.valid()) {
        std::cerr << "morva: cannot make an offscreen target of " << options.width << "x" << options.height << "\n";
        return 3;
    }
    SetWorldScreenSize(world, options.width, options.height);
    if (!options.playFile.empty() && !StartReplay(world, options.playFile)) return 2;
    WatchReporter watches(options.watches);
    watches.Report(world);
    const float dt = World::kFixedDeltaTime;
    const int frames = static_cast<int>(options.seconds / dt + 0.5f);
    for (int i = 0; i < frames && !world.quitRequested(); ++i) {
        world.Step(dt);
        if (!world.lastLoadError().empty()) return 2;  // the world has logged it
        watches.Report(world);
    }
    renderer.RenderFrame(world, target.width(), target.height(), &target);
    if (!renderer.SaveScreenshot(options.screenshot, target.width(), target.height(), &target, error)) {
        std::cerr << "morva: " << error << "\n";
        return 3;
    }
    Log::Info("screenshot written: " + options.screenshot + " (" + window.DescribeContext() + ")");
    return 0;
}

}  // namespace

int RunWindowed(const RunOptions& options) {
    WindowOptions wo;
    wo.title = DescribedApp().name;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = !options.screenshot.empty();
    OpenDataFolder(options);
    // The window opens at the size the player left it at, unless the command line says otherwise.
    if (!options.sizeGiven && !wo.hidden) {
        const int w = GetSetting(kWindowWidthKey), h = GetSetting(kWindowHeightKey);
        if (w >= kSmallestWindow.first && h >= kSmallestWindow.second && w <= 8192 && h <= 8192) {
            wo.width = w;
            wo.height = h;
        }
    }
    std::string error;
    std::unique_ptr<Window> window = Window::Open(wo, error);
    if (!window) {
        if (!options.screenshot.empty()) {
            std::cerr << "morva: " << error << " (run under xvfb-run for screenshots without a display)\n";
            return 3;
        }
        Log::Warn(error + "; running headless");
        return RunHeadless(options);
    }

    // With a window there is a desktop to open web addresses on.
    Platform::SetWindowed(true);
    World world;
    world.SetBuildOrder(DescribedApp().buildOrder);
    if (options.seed) world.random().Seed(*options.seed);
    SetWorldScreenSize(world, window->width(), window->height());
    ApplyDeviceOptions(world, options);
    SceneLoadResult result = world.LoadSceneNow(options.scene);
    if (!result.ok) {
        std::cerr << result.error << "\n";
        return 2;
    }
    if (std::string problems = ApplyViewOptions(world, options); !problems.empty()) std::cerr << problems;
    if (!options.screenshot.empty()) return RenderScreenshot(world, *window, options);

    Renderer renderer;
    if (!renderer.Init(error)) {
        std::cerr << "morva: " << error << "\n";
        return 3;
    }
    Log::Info("window open: " + window->DescribeContext() + (window->vsync() ? ", vsync" : ""));
    // Scripted input and watches run on the window's real clock.
    if (!options.playFile.empty() && !StartReplay(world, options.playFile)) return 2;
    auto watches = std::make_shared<WatchReporter>(options.watches);
    watches->Report(world);
    DesktopLoopOptions loopOptions;
    loopOptions.showStats = loopOptions.logStats = options.stats;
    if (!options.watches.empty()) loopOptions.afterStep = [watches](World& w) { watches->Report(w); };
    DesktopLoop loop(world, *window, renderer, loopOptions);
    const int code = loop.Run();
    // Remembered for the next start: the windowed size (a fullscreen window keeps the last one).
    if (!window->fullscreen() && window->width() >= kSmallestWindow.first && window->height() >= kSmallestWindow.second) {
        SetSetting(kWindowWidthKey, window->width());
        SetSetting(kWindowHeightKey, window->height());
    }
    return code;
}

}  // namespace morva
