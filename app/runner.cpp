#include "app/runner.h"

#include "app/free_camera.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"

namespace morva {

namespace {

bool ParseInt(const std::string& text, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// One watched field: "Object:Script.field".
struct Watch {
    std::string spec;
    std::string object, script, field;
    std::string last;
    bool seen = false;
};

std::string ReadWatch(World& world, const Watch& w, bool& found) {
    found = false;
    GameObject* o = world.Find(w.object);
    if (!o) o = world.FindIncludingInactive(w.object);
    if (!o) return "<no object>";
    Component* c = o->GetComponent(w.script);
    if (!c || !c->typeInfo()) return "<no script>";
    const FieldInfo* f = c->typeInfo()->FindField(w.field);
    if (!f) return "<no field>";
    found = true;
    return f->type->Format(f->address(*c));
}

std::string FormatTime(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", t);
    return buf;
}

}  // namespace

std::string UsageText() {
    return "usage: morva [--headless] [--scene NAME] [--seconds S] [--seed N] [--data-dir DIR]\n"
           "             [--watch OBJECT:Script.field]... [--set KEY=VALUE]... [--play INPUT_SCRIPT]\n"
           "             [--screenshot FILE.png] [--free-camera] [--view X,Y,Z,PITCH,YAW] [--hide PATH]...\n";
}

std::string ParseRunOptions(int argc, char** argv, RunOptions& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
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
            if (!value(v)) return "--seconds needs a number";
            char* end = nullptr;
            out.seconds = std::strtof(v.c_str(), &end);
            if (end == v.c_str() || *end || out.seconds < 0) return "--seconds needs a number >= 0, got \"" + v + "\"";
        } else if (arg == "--seed") {
            long long seed = 0;
            if (!value(v) || !ParseInt(v, seed) || seed < 0) return "--seed needs a whole number >= 0";
            out.seed = static_cast<unsigned long long>(seed);
        } else if (arg == "--play") {
            if (!value(out.playFile) || out.playFile.empty()) return "--play needs an input script file";
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
        } else if (arg == "--free-camera") {
            out.freeCamera = true;
        } else if (arg == "--view") {
            RunOptions::View view{};
            if (!value(v) || std::sscanf(v.c_str(), "%f,%f,%f,%f,%f", &view.x, &view.y, &view.z, &view.pitch, &view.yaw) != 5)
                return "--view needs X,Y,Z,PITCH,YAW";
            out.view = view;
        } else if (arg == "--hide") {
            if (!value(v) || v.empty()) return "--hide needs an object path";
            out.hide.push_back(v);
        } else if (arg == "--watch") {
            if (!value(v) || v.find(':') == std::string::npos || v.find('.', v.find(':')) == std::string::npos)
                return "--watch needs OBJECT:Script.field";
            out.watches.push_back(v);
        } else if (arg == "--screenshot") {
            if (!value(out.screenshot) || out.screenshot.empty()) return "--screenshot needs a file name";
        } else if (arg == "--size") {
            long long w = 0, h = 0;
            auto x = value(v) ? v.find('x') : std::string::npos;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                return "--size needs WIDTHxHEIGHT in pixels (16 to 8192), such as 1280x720";
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
        } else if (arg == "--set") {
            long long n = 0;
            if (!value(v) || v.find('=') == std::string::npos) return "--set needs KEY=VALUE";
            std::string key = v.substr(0, v.find('=')), num = v.substr(v.find('=') + 1);
            if (key.empty() || !ParseInt(num, n) || n < INT32_MIN || n > INT32_MAX)
                return "--set needs KEY=VALUE with a 32-bit whole number, got \"" + v + "\"";
            out.settings.emplace_back(key, static_cast<int>(n));
        } else {
            return "unknown argument \"" + arg + "\"";
        }
    }
    return {};
}

int RunHeadless(const RunOptions& options) {
    SettingsStore::OpenGlobal(SettingsStore::ResolveDataDir(options.dataDir));
    for (auto& [key, value] : options.settings) SettingsStore::Global().SetInt(key, value);

    World world;
    if (options.seed) world.random().Seed(*options.seed);
    SceneLoadResult result = world.LoadSceneNow(options.scene);
    if (!result.ok) {
        std::cerr << result.error << "\n";
        return 2;
    }
    if (std::string problems = ApplyViewOptions(world, options); !problems.empty()) std::cerr << problems;

    // Scripted input plays from the first frame on, across scene loads.
    if (!options.playFile.empty()) {
        GameObject* replay = world.CreateObject("InputReplay");
        world.DontDestroyOnLoad(replay);
        replay->SetActive(false);
        Component* replayer = replay->AddComponent("InputReplayer");
        const FieldInfo* file = replayer && replayer->typeInfo() ? replayer->typeInfo()->FindField("file") : nullptr;
        if (!file) {
            std::cerr << "morva: this build has no input module for --play\n";
            return 2;
        }
        *static_cast<std::string*>(file->address(*replayer)) = options.playFile;
        replay->SetActive(true);
        const FieldInfo* failed = replayer->typeInfo()->FindField("failed");
        if (failed && *static_cast<bool*>(failed->address(*replayer))) return 2;  // the error is in the log
    }

    std::vector<Watch> watches;
    for (const auto& spec : options.watches) {
        Watch w;
        w.spec = spec;
        auto colon = spec.find(':');
        auto dot = spec.find('.', colon);
        w.object = spec.substr(0, colon);
        w.script = spec.substr(colon + 1, dot - colon - 1);
        w.field = spec.substr(dot + 1);
        watches.push_back(std::move(w));
    }
    auto report = [&] {
        for (auto& w : watches) {
            bool found = false;
            std::string now = ReadWatch(world, w, found);
            if (!w.seen || now != w.last) {
                std::cout << "t=" << FormatTime(world.time()) << " " << w.spec << "=" << now << std::endl;
                w.seen = true;
                w.last = now;
            }
        }
    };
    report();
    std::string failedLoad;
    const float dt = World::kFixedDeltaTime;
    const int frames = static_cast<int>(options.seconds / dt + 0.5f);
    std::string scene = world.sceneName();
    for (int i = 0; i < frames && !world.quitRequested(); ++i) {
        world.Step(dt);
        if (!world.lastLoadError().empty()) {
            std::cerr << world.lastLoadError() << "\n";
            return 2;
        }
        if (world.sceneName() != scene) {
            scene = world.sceneName();
            Log::Info("scene loaded: " + scene);
        }
        report();
    }
    return 0;
}

}  // namespace morva
