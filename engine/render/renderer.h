// The GPU renderer (OpenGL ES 3.0; the same shaders run on phones): draws
// every active camera's view of the world, then the 2D overlay (the UI) on
// top, into the window or into an offscreen target for screenshots.
//
// A frame: for each camera, lowest depth first: clear as the camera asks,
// at high quality lay down the depth of the opaque objects nearest first, then shade them
// grouped by what they need (objects with the same mesh, material and lights
// in one instanced draw; a room's static parts that look the same merged into
// one mesh, see static_batches.h), so each seen pixel is shaded once; then blended
// ones back to front (by render queue first). Each object is lit by ambient
// light and the few lights that add most to it (see light_ranking.h), with
// the scene's linear fog in the same pass; then the overlay. At quality 0 the
// 3D view is drawn at half resolution and scaled up. Without a depth pass (low
// and medium) the opaque draws go nearest first instead.
//
// Needs a current GL ES 3 context (the window makes one) for its whole life.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/overlay.h"

namespace morva {

// An offscreen colour and depth buffer of a fixed size.
class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return framebuffer_ != 0; }
    unsigned framebuffer() const { return framebuffer_; }

private:
    int width_, height_;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;  // drawn in the shaded passes (a depth pre-pass draws them again, uncounted)
    int objectsDrawn = 0;
    int objectsCulled = 0;
    double cpuMilliseconds = 0;  // CPU time of the calling thread spent building and issuing the frame
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders; false and `error` when the GL context cannot run them.
    bool Init(std::string& error);

    // Draws one frame of `world` at `width` x `height` pixels into `target`
    // (nullptr: the current default framebuffer). Projection uses the aspect of
    // the world's screen size (RenderModule::SetScreenSize), which the window sets.
    void RenderFrame(World& world, int width, int height, RenderTarget* target = nullptr);

    // Passes that add to the overlay just before it is drawn (the UI pass).
    using OverlayPass = std::function<void(World& world, Overlay2D& overlay, int width, int height)>;
    static void AddOverlayPass(OverlayPass pass);
    // A pass of this renderer's own drawn over everything else (the frame figures); empty: none.
    void SetTopOverlayPass(OverlayPass pass) { topOverlay_ = std::move(pass); }
    // The overlay of the next frame; what is drawn into it is shown once and then cleared.
    Overlay2D& overlay() { return overlay_; }

    // RGBA pixels of `target` (or the default framebuffer), rows from the top.
    std::vector<uint8_t> ReadPixels(int width, int height, RenderTarget* target = nullptr);
    // Writes what was drawn into `target` as a PNG; false and `error` on failure.
    bool SaveScreenshot(const std::string& path, int width, int height, RenderTarget* target, std::string& error);

    const RenderStats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Overlay2D overlay_;
    OverlayPass topOverlay_;
    RenderStats stats_;
};

// Writes RGBA pixels (rows from the top) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace morva
