// The desktop window: an SDL2 window with an OpenGL ES 3 context, its size,
// focus, fullscreen (F11) and the captured mouse for looking around.
#pragma once

#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace morva {

struct WindowOptions {
    std::string title;
    int width = 1280;   // logical pixels
    int height = 720;
    bool hidden = false;     // for offscreen work (screenshots, tests): a context without a visible window
    bool vsync = true;       // wait for the display between frames
    bool fullscreen = false;
    bool resizable = true;
};

class Window {
public:
    // Opens the window and makes its GL ES 3 context current; nullptr and `error` when there is no display.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Logical size (what input and the interface lay out in) and the GL drawable size in pixels.
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;

    bool focused() const { return focused_; }
    bool closeRequested() const { return closeRequested_; }
    bool fullscreen() const { return fullscreen_; }
    // Switches between a window and desktop fullscreen.
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // Hides the pointer and reports relative motion (mouse look) while on.
    void SetMouseCaptured(bool on);
    bool mouseCaptured() const { return mouseCaptured_; }
    // Whether swaps wait for the display (false when the driver refuses).
    bool vsync() const { return vsync_; }

    // Handles every pending event: close, focus, F11; then hands each to `listener` (input feeding).
    using EventListener = std::function<void(const SDL_Event& event)>;
    void PollEvents(const EventListener& listener = {});
    // Sleeps until an event arrives or `milliseconds` pass (a paused game idles here).
    void WaitForEvent(int milliseconds);
    void SwapBuffers();
    // The GL renderer name and version ("llvmpipe …", "OpenGL ES 3.2 …").
    std::string DescribeContext() const;

private:
    Window() = default;
    void Handle(const SDL_Event& event, const EventListener& listener);
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    bool focused_ = true;
    bool closeRequested_ = false;
    bool fullscreen_ = false;
    bool mouseCaptured_ = false;
    bool vsync_ = false;
};

}  // namespace morva
