/*
 * Reads the command line into RunOptions and runs a scene without a window. ParseRunOptions stops
 * at the first bad argument and fills in the default scene. RunHeadless then opens the data
 * folder, prepares the world, loads the scene, applies the view options, starts the replay and
 * steps on the fixed clock, reporting watches after each step. Settings and seed are set before
 * the load, so that whatever runs during it already finds them. Exit code 0 means the run finished
 * or the game quit, 2 that a load or the replay failed.
 */
#include "app/runner.h"

#include "app/free_camera.h"
#include "app/run_watch.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/audio/sound_cache.h"
#include "engine/core/app_description.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"

namespace morva {

namespace {

// Succeeds only when the whole text is one number in range: "", "+5", "12x" and values too big for
// long long all fail. With "12x" `out` has already become 12, so callers must go by the result.
bool ParseInt(const std::string& text, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// A plain decimal number ("12", "0.5", "1e3"), finite; hex, "inf", "nan" and trailing text are not numbers here.
bool ParseNumber(std::string_view text, double& out) {
    // The first character keeps out "inf", "nan" and a leading plus; "-inf" gets past it and is
    // stopped by isfinite below.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' ||
                          text.front() == '.'))
        return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    // "0x10" reads as 0 and stops at the x, so the end check refuses it; "1e999" fails as out of
    // range.
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// X,Y,Z,PITCH,YAW: exactly five numbers.
bool ParseView(const std::string& text, RunOptions::View& view) {
    float* parts[] = {&view.x, &view.y, &view.z, &view.pitch, &view.yaw};
    std::string_view rest = text;
    for (size_t i = 0; i < 5; ++i) {
        size_t comma = rest.find(',');
        // The comma must be missing at the last part and nowhere else: "1,2,3" has none at i = 2
        // and fails, and a sixth number leaves a comma at i = 4 and fails too.
        if ((comma == std::string_view::npos) != (i == 4)) return false;
        double d = 0;
        if (!ParseNumber(rest.substr(0, comma), d) || std::fabs(d) > 1e6) return false;
        *parts[i] = static_cast<float>(d);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return true;
}

// L,R,T,B: four numbers of pixels from 0 to 10000.
bool ParseInsets(const std::string& text, RunOptions::Insets& insets) {
    float* parts[] = {&insets.left, &insets.right, &insets.top, &insets.bottom};
    std::string_view rest = text;
    for (size_t i = 0; i < 4; ++i) {
        size_t comma = rest.find(',');
        if ((comma == std::string_view::npos) != (i == 3)) return false;
        double d = 0;
        // ParseNumber lets a minus sign through, so the lower bound is needed here. Margins read
        // before a bad one are already written to `insets`.
        if (!ParseNumber(rest.substr(0, comma), d) || d < 0 || d > 10000) return false;
        *parts[i] = static_cast<float>(d);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return true;
}

}  // namespace

// Put together on each call because the default scene comes from the app's description. The cast
// prints the limit as 1000000, without decimals.
std::string UsageText() {
    return "usage: morva [options]\n"
           "  --headless                 run without a window, on the fixed clock, for --seconds\n"
           "  --scene NAME|FILE.json     the scene to start on (default " +
           (DescribedApp().buildOrder.empty() ? std::string("none: this build names no scenes")
                                              : DescribedApp().buildOrder.front()) +
           ")\n"
           "  --seconds S                game seconds of a headless run or before a screenshot, 0 to " +
           std::to_string(static_cast<int>(kMaxRunSeconds)) + " (default 10)\n"
           "  --seed N                   seed of the game's random numbers\n"
           "  --data-dir DIR             folder of the settings file\n"
           "  --watch OBJECT:Type.field  print a script's or component's field, or Transform.position and\n"
           "                             .rotation (world pose), each time it changes (repeatable)\n"
           "  --set KEY=VALUE            write a settings key before the run (repeatable)\n"
           "  --play INPUT_SCRIPT        replay scripted input from a file (headless and before a screenshot on\n"
           "                             the fixed clock, in a window on its real clock)\n"
           "  --screenshot FILE.png      render the frame at --seconds and write it (needs a window, not --headless)\n"
           "  --size WIDTHxHEIGHT        window or screenshot size in pixels, 16 to 8192 (default 1280x720)\n"
           "  --free-camera              fly through the scene\n"
           "  --view X,Y,Z,PITCH,YAW     a fixed camera (metres, degrees)\n"
           "  --hide PATH                switch an object off after the load (repeatable)\n"
           "  --stats                    in a window: fps, frame time, draw calls on screen (F3 shows and hides\n"
           "                             them) and one summary line a second in the log\n"
           "  --touch                    as on a touchscreen device: the touch controls show from the start\n"
           "  --safe-insets L,R,T,B      the screen's safe-area margins in pixels (a phone's cut-out and corners)\n"
           "  --help, -h                 this text\n"
           "A bad argument or a scene that fails to load, at start or later, exits with 2.\n";
}

std::string ParseRunOptions(int argc, char** argv, RunOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as it stands and moves `i` past it, so a value may begin with a
        // minus, as in --view -3,2,0,10,90. At the end of argv it returns false and leaves `into`
        // unchanged.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--scene") {
            if (!value(out.scene) || out.scene.empty()) return "--scene needs a scene name";
        } else if (arg == "--seconds") {
            double seconds = 0;
            if (!value(v) || !ParseNumber(v, seconds) || seconds < 0 || seconds > kMaxRunSeconds)
                return "--seconds needs a number of seconds from 0 to " + std::to_string(static_cast<int>(kMaxRunSeconds)) +
                       ", got \"" + v + "\"";
            out.seconds = static_cast<float>(seconds);
        } else if (arg == "--seed") {
            long long seed = 0;
            if (!value(v) || !ParseInt(v, seed) || seed < 0) return "--seed needs a whole number >= 0";
            out.seed = static_cast<unsigned long long>(seed);
        } else if (arg == "--play") {
            if (!value(out.playFile) || out.playFile.empty()) return "--play needs an input script file";
            // With an error_code the check does not throw; a path that cannot be examined passes
            // here and is left for StartReplay.
            std::error_code ec;
            if (std::filesystem::is_directory(out.playFile, ec))
                return "--play needs an input script file, \"" + out.playFile + "\" is a folder";
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
        } else if (arg == "--stats") {
            out.stats = true;
        } else if (arg == "--free-camera") {
            out.freeCamera = true;
        } else if (arg == "--view") {
            // Parsed into a local, so out.view is set only from a complete text.
            RunOptions::View view{};
            if (!value(v) || !ParseView(v, view))
                return "--view needs five numbers X,Y,Z,PITCH,YAW (metres, degrees), got \"" + v + "\"";
            out.view = view;
        } else if (arg == "--touch") {
            out.touchscreen = true;
        } else if (arg == "--safe-insets") {
            if (!value(v) || !ParseInsets(v, out.safeInsets))
                return "--safe-insets needs four numbers of pixels LEFT,RIGHT,TOP,BOTTOM from 0 to 10000, got \"" + v + "\"";
        } else if (arg == "--hide") {
            if (!value(v) || v.empty()) return "--hide needs an object path";
            out.hide.push_back(v);
        } else if (arg == "--watch") {
            // Only the shape is checked: a dot must follow the last colon, so "Door.1:Door" is
            // refused. CheckWatches looks up the names later.
            if (!value(v) || v.find(':') == std::string::npos || v.find('.', v.rfind(':')) == std::string::npos)
                return "--watch needs OBJECT:Type.field";
            out.watches.push_back(v);
        } else if (arg == "--screenshot") {
            if (!value(out.screenshot) || out.screenshot.empty()) return "--screenshot needs a file name";
        } else if (arg == "--size") {
            long long w = 0, h = 0;
            // "1280x720" splits at index 4 into 1280 and 720; "1280x720x2" fails because "720x2"
            // is not a whole number.
            auto x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                return "--size needs WIDTHxHEIGHT in pixels (16 to 8192), such as 1280x720";
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
            out.sizeGiven = true;
        } else if (arg == "--set") {
            long long n = 0;
            if (!value(v) || v.find('=') == std::string::npos) return "--set needs KEY=VALUE";
            // Splits at the first '=', so "a=b=3" gives the key "a" and the text "b=3", which is
            // no number. `n` is wider than 32 bits, so 3000000000 parses and then fails the range
            // check instead of wrapping.
            std::string key = v.substr(0, v.find('=')), num = v.substr(v.find('=') + 1);
            if (key.empty() || !ParseInt(num, n) || n < INT32_MIN || n > INT32_MAX)
                return "--set needs KEY=VALUE with a 32-bit whole number, got \"" + v + "\"";
            out.settings.emplace_back(key, static_cast<int>(n));
        } else {
            return "unknown argument \"" + arg + "\"";
        }
    }
    // --help is exempt, so a build without scenes can still print its usage.
    if (out.scene.empty() && !out.help) {
        if (DescribedApp().buildOrder.empty()) return "--scene is needed: this build names no scene to start on";
        out.scene = DescribedApp().buildOrder.front();
    }
    if (out.headless && !out.screenshot.empty())
        return "--screenshot draws the frame and needs a window: drop --headless (without a display, run under xvfb-run)";
    return {};
}

// The store must be open before the --set entries go into it, in command-line order. When no
// window opens, RunWindowed has already called this and RunHeadless calls it again, so it has to
// bear running twice with the same options.
void OpenDataFolder(const RunOptions& options) {
    const std::filesystem::path dataDir = SettingsStore::ResolveDataDir(options.dataDir, DescribedApp().dataFolder);
    SettingsStore::OpenGlobal(dataDir);
    NavMesh::SetCacheFolder((dataDir / "navmesh").string());
    SoundCache::SetFolder(dataDir / "sounds");
    for (auto& [key, value] : options.settings) SettingsStore::Global().SetInt(key, value);
}

int RunHeadless(const RunOptions& options) {
    if (options.stats) Log::Info("--stats: the frame figures need a window; a headless run draws nothing");
    OpenDataFolder(options);

    World world;
    world.SetBuildOrder(DescribedApp().buildOrder);
    // Tests whether a seed was given, not its value: --seed 0 seeds too.
    if (options.seed) world.random().Seed(*options.seed);
    ApplyDeviceOptions(world, options);
    SceneLoadResult result = world.LoadSceneNow(options.scene);
    if (!result.ok) {
        std::cerr << result.error << "\n";
        return 2;
    }
    if (std::string problems = ApplyViewOptions(world, options); !problems.empty()) std::cerr << problems;

    // Scripted input plays from the first frame on, across scene loads.
    if (!options.playFile.empty() && !StartReplay(world, options.playFile)) return 2;
    WatchReporter watches(options.watches);
    // Shows the values right after the load; with --seconds 0 this is the only report.
    watches.Report(world);
    std::string failedLoad;
    const float dt = World::kFixedDeltaTime;
    // Rounds to the nearest frame: 10 s at 0.02 s a frame gives 500, even if the float division
    // lands slightly below. The longest run, 50 million frames, still fits an int.
    const int frames = static_cast<int>(options.seconds / dt + 0.5f);
    std::string scene = world.sceneName();
    for (int i = 0; i < frames && !world.quitRequested(); ++i) {
        world.Step(dt);
        // Checked before the report, so a step whose load failed prints no watches.
        if (!world.lastLoadError().empty()) return 2;  // the world has logged it
        // Compares names, so loading the same scene again is not logged.
        if (world.sceneName() != scene) {
            scene = world.sceneName();
            Log::Info("scene loaded: " + scene);
        }
        watches.Report(world);
    }
    return 0;
}

}  // namespace morva
