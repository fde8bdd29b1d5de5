// A hidden window with its GL context, the renderer and an offscreen target:
// what every benchmark that draws needs before its first frame.
#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace morva {

struct OffscreenGl {
    std::unique_ptr<Window> window;  // the context the other two live in: made first, freed last
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderTarget> target;

    // Opens a hidden, unsynced window of `width` x `height`; false with `error` when GL is not there.
    bool Open(int width, int height, std::string& error) {
        WindowOptions o;
        o.title = "bench";
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        window = Window::Open(o, error);
        if (!window) return false;
        renderer = std::make_unique<Renderer>();
        if (!renderer->Init(error)) return false;
        target = std::make_unique<RenderTarget>(width, height);
        return true;
    }

    // Frees the target and the renderer while their context still exists, then the window.
    void Close() {
        target.reset();
        renderer.reset();
        window.reset();
    }
};

}  // namespace morva
