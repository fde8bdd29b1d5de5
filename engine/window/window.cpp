/*
 * Owns an SDL window with its OpenGL ES 3 context and keeps the window state that the game loop
 * reads. Open starts the video system, checks the driver, then creates window and context,
 * stopping at the first of these that fails with a null result and a text in `error`. Afterwards
 * PollEvents passes queued events through Handle, which updates focus, fullscreen and the close
 * request before the listener sees the event. The sizes come in two kinds, logical for input and
 * layout, drawable for rendering.
 */
#include "engine/window/window.h"

#include <SDL2/SDL.h>
#include <GLES3/gl3.h>

#include "engine/core/log.h"

namespace morva {

// A null handle means that part was not made, which the destructor checks before releasing it.
struct Window::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // GL ES through EGL on X11 as on phones; no sound through SDL (audio has its own device).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Both hints go in before the video system starts, so they are in place when SDL chooses how
    // to load GL.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere; a visible window
    // there would run the game unseen, so only offscreen work (screenshots) may use them.
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null when no driver is active, and a std::string must not be built from null.
    std::string driverName = driver ? driver : "";
    if (!options.hidden && (driverName == "offscreen" || driverName == "dummy")) {
        error = "no display to open a window on (video driver \"" + driverName + "\")";
        // SDL counts the starts of each subsystem, so this takes back just the two started above;
        // controllers are not started yet.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Controllers are optional: the result is not checked, and the window opens without them.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The attributes must be set before the window is created, because SDL picks the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // High DPI lets the drawable have more pixels than the window's logical size, so the two must
    // not be mixed.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->sdl_ = std::make_unique<Sdl>();
    w->sdl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!w->sdl_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    w->sdl_->context = SDL_GL_CreateContext(w->sdl_->window);
    if (!w->sdl_->context) {
        error = std::string("cannot make an OpenGL ES 3 context: ") + SDL_GetError();
        SDL_DestroyWindow(w->sdl_->window);
        // Returning destroys `w`; without this null its destructor would destroy the same window
        // again.
        w->sdl_->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->sdl_->window, w->sdl_->context);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    // vsync_ is true only if it was asked for and the driver accepted it.
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) SDL_GL_SetSwapInterval(0);
    w->fullscreen_ = options.fullscreen;
    // A visible window counts as focused before any focus event arrives, so a loop that pauses
    // without focus can start at once. A hidden one starts unfocused.
    w->focused_ = !options.hidden;
    // Game controllers already plugged in.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
    return w;
}

Window::~Window() {
    if (!sdl_) return;
    if (mouseCaptured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    // The context goes before the window it was created for.
    if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    // The last user of SDL shuts it down completely (this also closes its system bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Asks SDL on each call, so a resize shows at once. The unit is the one SDL uses for mouse
// positions.
int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl_->window, &w, &h);
    return h;
}

// Real pixels: a window 1280 wide on a display scaled by 2 gives 2560 here.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return h;
}

// Uses the desktop's own resolution instead of switching the display mode. If SDL refuses,
// fullscreen_ keeps its old value and so still matches the window.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(sdl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn(std::string("cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

// The loop calls this every frame, so an unchanged request returns early. After a failure
// mouseCaptured_ stays as it was: the loop, reading it back, does not treat the pointer as
// captured, and the next frame tries again.
void Window::SetMouseCaptured(bool on) {
    if (on == mouseCaptured_) return;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0) {
        Log::WarnOnce(std::string("cannot capture the mouse: ") + SDL_GetError());
        return;
    }
    mouseCaptured_ = on;
}

void Window::Handle(const SDL_Event& e, const EventListener& listener) {
    switch (e.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            break;
        case SDL_KEYDOWN:
            // Without the repeat check, holding F11 would keep switching back and forth.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
            break;
        // For this event `which` is a device index, as SDL_GameControllerOpen expects. A
        // controller must be opened before it sends button and axis events.
        case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); break;
        default: break;
    }
    // The listener gets every event, including those handled above, and may be empty.
    if (listener) listener(e);
}

void Window::PollEvents(const EventListener& listener) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, listener);
}

// Passing null leaves the event that ends the wait in the queue, so the next PollEvents still
// handles it.
void Window::WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

// With vsync on this can block until the display is ready; the loop counts that time as waiting.
void Window::SwapBuffers() { SDL_GL_SwapWindow(sdl_->window); }

// Needs a current context: glGetString may return null otherwise, and "?" then stands in.
std::string Window::DescribeContext() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

}  // namespace morva
