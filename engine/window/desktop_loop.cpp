#include "engine/window/desktop_loop.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace morva {

namespace {
DesktopLoop::EventHook& Hook() {
    static DesktopLoop::EventHook hook;
    return hook;
}
}  // namespace

float FrameClock::Tick(double now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0;
    }
    double dt = now - last_;
    last_ = now;
    if (dt < 0) dt = 0;
    if (dt > max_) dt = max_;
    return static_cast<float>(dt);
}

void DesktopLoop::SetEventHook(EventHook hook) { Hook() = std::move(hook); }

DesktopLoop::DesktopLoop(World& world, Window& window, Renderer& renderer, DesktopLoopOptions options)
    : world_(world), window_(window), renderer_(renderer), options_(options), clock_(options.maxFrameSeconds) {}

bool DesktopLoop::RunOnce(double now) {
    Display& display = world_.GetModule<Display>();
    window_.PollEvents([this](const SDL_Event& e) {
        if (Hook()) Hook()(world_, e);
    });
    if (window_.closeRequested() || world_.quitRequested()) return false;

    bool paused = options_.pauseOnFocusLoss && !window_.focused();
    if (paused != display.paused_) {
        display.paused_ = paused;
        Log::Info(paused ? "window in the background: game paused" : "window in front: game goes on");
        clock_.Reset();
    }
    bool capture = !paused && display.WantsCapture(window_.focused());
    window_.SetMouseCaptured(capture);
    display.captured_ = window_.mouseCaptured();
    if (paused) {
        window_.WaitForEvent(100);
        return true;
    }
    world_.MakeCurrent();
    world_.Step(clock_.Tick(now));
    if (!world_.lastLoadError().empty()) {
        Log::Error(world_.lastLoadError());
        return false;
    }
    renderer_.RenderFrame(world_, window_.drawableWidth(), window_.drawableHeight());
    window_.SwapBuffers();
    return !world_.quitRequested();
}

int DesktopLoop::Run() {
    const double frequency = double(SDL_GetPerformanceFrequency());
    while (RunOnce(double(SDL_GetPerformanceCounter()) / frequency)) {
    }
    window_.SetMouseCaptured(false);
    return 0;
}

}  // namespace morva
