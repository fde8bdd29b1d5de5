// The desktop game loop: real frame times drive the world (its fixed steps
// catch up as the runtime contract says), the renderer draws each frame into
// the window, and the window's state follows the game: paused while the
// window is in the background (sound too), the mouse captured for looking only while
// the game asks for it and is running (released over menus and paused games).
#pragma once

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/render/frame_stats.h"

union SDL_Event;

namespace morva {

class Renderer;
class Window;

// What the game asks of the window; scripts reach it as a module of the world.
//
// The mouse is captured (hidden, relative motion turning the view) while the
// game asks for looking, the window has focus and time runs. The player can
// let it go: Tab, Escape or the window losing focus release it; a click in the
// 3D view (not on a control) or Tab takes it again. A new ask from the game
// (the look switched on again) takes it again as well. Where Escape opens a
// menu that halts the game (the in-game options), the halt frees the mouse
// and closing the menu gives it back, so Escape itself releases nothing there.
class Display : public Module {
public:
    explicit Display(World& world) : world_(world) {}
    // Runs after the interface has routed this frame's touches.
    int order() const override { return -850; }
    void InputPhase() override;

    // Asks for the mouse to be captured for looking (granted while the game runs, has focus and time moves).
    void SetCursorLocked(bool locked);
    bool cursorLockRequested() const { return cursorLocked_; }
    // The player lets the mouse go (Tab, Escape, focus loss) until a click in the view or Tab.
    void ReleaseCursor() { released_ = true; }
    void RetakeCursor() { released_ = false; }
    bool cursorReleased() const { return released_; }
    // Whether the window has the pointer captured now (set by the loop).
    bool cursorCaptured() const { return captured_; }
    // Whether the game is paused because the window lost focus.
    bool paused() const { return paused_; }
    // The mouse is captured when asked for, not released by the player, the window has focus and time runs.
    bool WantsCapture(bool focused) const { return cursorLocked_ && !released_ && focused && world_.timeScale() > 0; }

private:
    friend class DesktopLoop;
    World& world_;
    bool cursorLocked_ = false;
    bool released_ = false;
    bool escapeWhileRunning_ = false;  // Escape went down last frame while the game ran
    bool captured_ = false;
    bool paused_ = false;
    bool audioWasPaused_ = false;
};

// Real time between frames, made safe for the world: never negative, and a
// long stall (a debugger, a dragged window) counts as at most `maxSeconds`.
class FrameClock {
public:
    explicit FrameClock(float maxSeconds = 0.1f) : max_(maxSeconds) {}
    // Seconds since the previous tick (0 on the first one).
    float Tick(double nowSeconds);
    // Forgets the time spent paused, so the next frame does not jump.
    void Reset() { started_ = false; }

private:
    float max_;
    double last_ = 0;
    bool started_ = false;
};

struct DesktopLoopOptions {
    float maxFrameSeconds = 0.1f;
    bool pauseOnFocusLoss = true;
    // Frames per second at most, for displays where vsync does not hold frames back (0: no cap).
    int maxFramesPerSecond = 120;
    // The frame figures over the view from the start (F3 shows and hides them at any time).
    bool showStats = false;
    // One summary line of the frame figures a second to the log.
    bool logStats = false;
    // Called after every world step (the runner's watches), before the frame is drawn.
    std::function<void(World& world)> afterStep;
};

class DesktopLoop {
public:
    DesktopLoop(World& world, Window& window, Renderer& renderer, DesktopLoopOptions options = {});
    ~DesktopLoop();
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;
    // Runs frames until the window is closed or the game quits (0), or a scene fails to load (2).
    int Run();
    // True once a scene load failed and stopped the loop.
    bool loadFailed() const { return loadFailed_; }
    // One iteration: events, then (unless paused) a world step, a drawn frame and a swap. False once it should stop.
    bool RunOnce(double nowSeconds);
    // Extra handling of each window event (the input feed installs itself here).
    using EventHook = std::function<void(World& world, const SDL_Event& event)>;
    static void SetEventHook(EventHook hook);
    // The figures of the frames run so far.
    const FrameStats& stats() const { return stats_; }
    bool statsShown() const { return statsShown_; }

private:
    World& world_;
    Window& window_;
    Renderer& renderer_;
    DesktopLoopOptions options_;
    FrameClock clock_;
    bool loadFailed_ = false;
    FrameStats stats_;
    bool statsShown_ = false;
    double frameStarted_ = -1;  // wall seconds when the previous drawn frame began
    FrameTiming pending_;       // the frame drawn last, waiting for its length to be known
};

}  // namespace morva
