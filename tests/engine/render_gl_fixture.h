// For tests that draw: makes sure an X display is there (the one in DISPLAY,
// or an Xvfb this test program starts and stops), opens a hidden window with
// a GL ES 3 context, and renders worlds offscreen for checking pixels.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/window/input_feed.h"
#include "engine/window/window.h"

extern char** environ;

namespace morva::testing {

// Starts Xvfb when no display is set; returns "" when a display is there, or why not.
inline std::string EnsureDisplay() {
    static std::string why = [] () -> std::string {
        if (const char* d = std::getenv("DISPLAY"); d && *d) return "";
        const char* server = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(server)) return "no DISPLAY and no Xvfb installed (apt-get install xvfb)";
        // A display number of our own, so parallel test programs do not meet.
        int number = 100 + int(getpid() % 800);
        for (int attempt = 0; attempt < 20; ++attempt, number = 100 + (number + 37) % 800) {
            std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (std::filesystem::exists(lock)) continue;
            std::string name = ":" + std::to_string(number);
            const char* argv[] = {"Xvfb", name.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset", nullptr};
            pid_t pid = fork();
            if (pid < 0) return "cannot start Xvfb";
            if (pid == 0) {
                // The server goes when this test program goes, even if it crashes.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                int devnull = open("/dev/null", O_WRONLY);
                dup2(devnull, 1);
                dup2(devnull, 2);
                execve(server, const_cast<char**>(argv), environ);
                _exit(127);
            }
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up (display taken)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!std::filesystem::exists(socket)) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
                continue;
            }
            static pid_t started = pid;
            std::atexit([] {
                kill(started, SIGTERM);
                waitpid(started, nullptr, 0);
            });
            setenv("DISPLAY", name.c_str(), 1);
            return "";
        }
        return "no free display number for Xvfb";
    }();
    return why;
}

// A hidden window, its context and a renderer drawing into an offscreen target.
class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override {
        std::string why = EnsureDisplay();
        if (!why.empty()) GTEST_SKIP() << "no display server for GL tests: " << why;
        std::string error;
        WindowOptions o;
        o.title = "test";
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        window = Window::Open(o, error);
        if (!window) GTEST_SKIP() << "no GL ES 3 window on this display: " << error;
        renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(renderer->Init(error)) << error;
        target = std::make_unique<RenderTarget>(kWidth, kHeight);
        ASSERT_TRUE(target->valid());
        world.MakeCurrent();
        SetWorldScreenSize(world, kWidth, kHeight);
    }

    void TearDown() override {
        target.reset();
        renderer.reset();
        window.reset();
    }

    void Load(const std::string& json) {
        SceneLoadResult r = SceneLoader(world).LoadText(json, "fixture.json");
        ASSERT_TRUE(r.ok) << r.error;
    }

    // Renders the world now and keeps the pixels (rows from the top).
    void Draw() {
        renderer->RenderFrame(world, kWidth, kHeight, target.get());
        pixels = renderer->ReadPixels(kWidth, kHeight, target.get());
    }

    // The colour at (x, y) in screen pixels from the bottom-left, as the cameras count.
    Color At(int x, int y) const {
        int row = kHeight - 1 - y;
        const uint8_t* p = &pixels[(size_t(row) * kWidth + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    Color At(Vec3 screen) const { return At(int(screen.x), int(screen.y)); }
    static float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

    World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;
    std::vector<uint8_t> pixels;
};

}  // namespace morva::testing
