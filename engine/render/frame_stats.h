// How a frame costs, for the player and the tester: frames per second, the
// frame's time split into the world step's CPU, the renderer's CPU and the
// wait for the frame to be finished on the GPU and shown, and the renderer's
// draw calls and triangles. The desktop loop records every frame; F3 (or
// --stats) shows the figures in the top-left corner, and --stats also writes
// one summary line a second to the log.
#pragma once

#include <string>
#include <vector>

#include "engine/render/overlay.h"
#include "engine/render/renderer.h"

namespace morva {

// CPU seconds this thread has used (time spent waiting does not count).
double ThreadCpuSeconds();

// What one frame took, as the loop measured it.
struct FrameTiming {
    double frameMilliseconds = 0;      // wall time from this frame's start to the next one's
    double stepCpuMilliseconds = 0;    // CPU time of the world's step
    double renderCpuMilliseconds = 0;  // CPU time of building and issuing the frame (RenderStats)
    // Wall time of drawing and showing the frame not spent computing on this thread: the swap, and
    // waits inside the renderer's calls (on a busy machine, waiting for a free core counts too).
    double gpuWaitMilliseconds = 0;
};

class FrameStats {
public:
    // Adds a finished frame: its timing and the renderer's counters for it.
    void Record(const FrameTiming& timing, const RenderStats& render);

    // The last recorded frame.
    const FrameTiming& lastTiming() const { return timing_; }
    const RenderStats& lastRender() const { return render_; }
    int framesRecorded() const { return frames_; }
    // Frames per second over the last full second, or from the last frame's time until a second has passed.
    double fps() const;

    // The overlay's text, one line each: rate and frame time; the frame's parts; draw calls and triangles.
    std::vector<std::string> Lines() const;
    // Draws Lines() in the top-left corner of a `width` x `height` screen, over a dark panel.
    void Draw(Overlay2D& overlay, int width, int height) const;

    // Once a second of frames has been recorded since the last call that said so:
    // true and `line`, the averages over that second (for the log).
    bool TakeSummary(std::string& line);

private:
    FrameTiming timing_;
    RenderStats render_;
    int frames_ = 0;
    double secondFps_ = -1;
    // Sums over the frames since the last summary.
    int windowFrames_ = 0;
    double windowMs_ = 0, windowStepMs_ = 0, windowRenderMs_ = 0, windowGpuMs_ = 0, windowMaxMs_ = 0;
    bool summaryReady_ = false;
    std::string summary_;
};

}  // namespace morva
