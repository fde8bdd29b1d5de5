#include "engine/window/desktop_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/touch/touch_controls.h"
#include "engine/ui/ui.h"
#include "engine/render/renderer.h"
#include "engine/window/input_feed.h"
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

void Display::SetCursorLocked(bool locked) {
    if (locked && !cursorLocked_) released_ = false;  // a new ask for looking takes the mouse again
    cursorLocked_ = locked;
}

void Display::InputPhase() {
    // Escape a frame ago: a menu that halted the game in answer (or was closed by it) holds the
    // mouse itself; anywhere else Escape lets the mouse go.
    if (escapeWhileRunning_) {
        escapeWhileRunning_ = false;
        if (world_.timeScale() > 0) released_ = true;
    }
    if (!cursorLocked_) return;
    Input& input = world_.GetModule<Input>();
    if (input.IsKeyPressed(Key::Tab)) {
        released_ = !released_;
        return;
    }
    if (input.IsKeyPressed(Key::Escape)) {
        escapeWhileRunning_ = world_.timeScale() > 0;
        return;
    }
    if (!released_) return;
    // A click that lands in the view (nothing of the interface, or the look area) takes the mouse again.
    const Touch* click = input.FindTouch(Input::kMouseFingerId);
    if (!click || click->phase != TouchPhase::Began) return;
    GameObject* owner = world_.GetModule<Ui>().FingerOwner(Input::kMouseFingerId);
    if (!owner || owner->GetComponent<TouchLookArea>()) released_ = false;
}

void DesktopLoop::SetEventHook(EventHook hook) { Hook() = std::move(hook); }

DesktopLoop::DesktopLoop(World& world, Window& window, Renderer& renderer, DesktopLoopOptions options)
    : world_(world), window_(window), renderer_(renderer), options_(options), clock_(options.maxFrameSeconds),
      statsShown_(options.showStats) {
    renderer_.SetTopOverlayPass([this](World&, Overlay2D& overlay, int width, int height) {
        if (statsShown_ && stats_.framesRecorded() > 0) stats_.Draw(overlay, width, height);
    });
}

DesktopLoop::~DesktopLoop() { renderer_.SetTopOverlayPass({}); }

bool DesktopLoop::RunOnce(double now) {
    Display& display = world_.GetModule<Display>();
    const int w = window_.width(), h = window_.height();
    window_.PollEvents([this, w, h](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) statsShown_ = !statsShown_;
        FeedWindowEvent(world_, e, w, h);
        if (Hook()) Hook()(world_, e);
    });
    SetWorldScreenSize(world_, window_.width(), window_.height());
    if (window_.closeRequested() || world_.quitRequested()) return false;

    if (!window_.focused()) display.ReleaseCursor();
    bool paused = options_.pauseOnFocusLoss && !window_.focused();
    if (paused != display.paused_) {
        display.paused_ = paused;
        Log::Info(paused ? "window in the background: game paused" : "window in front: game goes on");
        clock_.Reset();
        // Sound holds too; coming back restores whatever pause the game itself had set.
        if (AudioSystem* audio = world_.FindModule<AudioSystem>()) {
            if (paused) {
                display.audioWasPaused_ = audio->paused();
                audio->SetPaused(true);
            } else {
                audio->SetPaused(display.audioWasPaused_);
            }
        }
    }
    bool capture = !paused && display.WantsCapture(window_.focused());
    window_.SetMouseCaptured(capture);
    display.captured_ = window_.mouseCaptured();
    world_.GetModule<Input>().SetMouseLook(display.captured_);
    // A captured pointer is looking around, not pressing buttons where it happens to be.
    world_.GetModule<Input>().SetMouseFeedsTouch(!display.captured_);
    if (paused) {
        window_.WaitForEvent(100);
        frameStarted_ = -1;  // time in the background is no frame's
        return true;
    }
    // The previous frame's length is known now that this one starts.
    if (frameStarted_ >= 0) {
        pending_.frameMilliseconds = (now - frameStarted_) * 1000.0;
        stats_.Record(pending_, renderer_.stats());
        std::string summary;
        if (options_.logStats && stats_.TakeSummary(summary)) Log::Info(summary);
    }
    frameStarted_ = now;
    world_.MakeCurrent();
    const double stepStarted = ThreadCpuSeconds();
    world_.Step(clock_.Tick(now));
    pending_.stepCpuMilliseconds = (ThreadCpuSeconds() - stepStarted) * 1000.0;
    if (!world_.lastLoadError().empty()) {
        loadFailed_ = true;  // the world has logged it
        return false;
    }
    if (options_.afterStep) options_.afterStep(world_);
    const double toMs = 1000.0 / double(SDL_GetPerformanceFrequency());
    const uint64_t renderStarted = SDL_GetPerformanceCounter();
    renderer_.RenderFrame(world_, window_.drawableWidth(), window_.drawableHeight());
    const double renderWallMs = double(SDL_GetPerformanceCounter() - renderStarted) * toMs;
    pending_.renderCpuMilliseconds = renderer_.stats().cpuMilliseconds;
    const uint64_t swapStarted = SDL_GetPerformanceCounter();
    window_.SwapBuffers();
    // Waiting inside the renderer's calls (the rasteriser holding a buffer) counts as waiting too.
    pending_.gpuWaitMilliseconds = double(SDL_GetPerformanceCounter() - swapStarted) * toMs +
                                   std::max(0.0, renderWallMs - pending_.renderCpuMilliseconds);
    return !world_.quitRequested();
}

int DesktopLoop::Run() {
    const double frequency = double(SDL_GetPerformanceFrequency());
    auto now = [frequency] { return double(SDL_GetPerformanceCounter()) / frequency; };
    const double minFrame = options_.maxFramesPerSecond > 0 ? 1.0 / options_.maxFramesPerSecond : 0;
    while (true) {
        double started = now();
        if (!RunOnce(started)) break;
        double spare = minFrame - (now() - started);
        if (spare > 0.001) SDL_Delay(static_cast<Uint32>(spare * 1000));
    }
    window_.SetMouseCaptured(false);
    return loadFailed_ ? 2 : 0;
}

}  // namespace morva
