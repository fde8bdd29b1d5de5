/*
 * Collects frame timings and turns them into a live text panel and a summary line about once a
 * second. Record keeps the last frame for Lines and Draw, and adds it to running sums that it
 * averages and clears when a window ends. TakeSummary hands each finished summary out once; one
 * that is not fetched in time is overwritten by the next.
 */
#include "engine/render/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace morva {

// The clock belongs to the calling thread, so subtract only readings taken on the same thread.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

namespace {
std::string Format(const char* format, auto... values) {
    // Longer text is cut to 159 characters.
    char buf[160];
    std::snprintf(buf, sizeof buf, format, values...);
    return buf;
}
}  // namespace

void FrameStats::Record(const FrameTiming& timing, const RenderStats& render) {
    timing_ = timing;
    render_ = render;
    ++frames_;
    ++windowFrames_;
    windowMs_ += timing.frameMilliseconds;
    windowStepMs_ += timing.stepCpuMilliseconds;
    windowRenderMs_ += timing.renderCpuMilliseconds;
    windowGpuMs_ += timing.gpuWaitMilliseconds;
    windowMaxMs_ = std::max(windowMaxMs_, timing.frameMilliseconds);
    // The window is measured by adding up frame times, not by a clock. Sixty frames of 16.7 ms
    // make 1002 ms and give 59.9 fps; a single 2500 ms frame closes a window alone with 0.4 fps.
    if (windowMs_ < 1000.0) return;
    const double n = windowFrames_;
    secondFps_ = n * 1000.0 / windowMs_;
    // Draw calls and triangles come from the frame that closed the window; the times, apart from
    // the longest, are averages.
    summary_ = Format("stats: %.1f fps, frame %.2f ms (longest %.2f), step %.2f ms, render %.2f ms, gpu wait %.2f ms, "
                      "%d draw calls, %d triangles",
                      secondFps_, windowMs_ / n, windowMaxMs_, windowStepMs_ / n, windowRenderMs_ / n, windowGpuMs_ / n,
                      render.drawCalls, render.triangles);
    summaryReady_ = true;
    windowFrames_ = 0;
    windowMs_ = windowStepMs_ = windowRenderMs_ = windowGpuMs_ = windowMaxMs_ = 0;
}

double FrameStats::fps() const {
    // Negative until the first window has closed.
    if (secondFps_ >= 0) return secondFps_;
    return timing_.frameMilliseconds > 0 ? 1000.0 / timing_.frameMilliseconds : 0;
}

std::vector<std::string> FrameStats::Lines() const {
    return {Format("%.1f fps  frame %.2f ms", fps(), timing_.frameMilliseconds),
            Format("step %.2f ms  render %.2f ms  gpu wait %.2f ms", timing_.stepCpuMilliseconds,
                   timing_.renderCpuMilliseconds, timing_.gpuWaitMilliseconds),
            Format("%d draw calls  %d triangles", render_.drawCalls, render_.triangles)};
}

void FrameStats::Draw(Overlay2D& overlay, int width, int height) const {
    // Small enough to leave the view alone, large enough to read on a phone.
    const float size = std::clamp(float(height) / 40.0f, 12.0f, 28.0f);
    // A 720 pixel high screen gives text of 18, lines of 22.5 and, for three lines, a panel 81.9
    // high.
    const float pad = size * 0.4f, lineHeight = size * 1.25f;
    const std::vector<std::string> lines = Lines();
    const float panelW = std::min(float(width), size * 22), panelH = pad * 2 + lineHeight * float(lines.size());
    const float top = float(height);
    overlay.DrawRect({0, top - panelH}, {panelW, top}, {0, 0, 0, 0.6f});
    TextStyle style;
    style.pixelSize = size;
    style.wrap = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        float lineTop = top - pad - lineHeight * float(i);
        overlay.DrawText(lines[i], {pad, lineTop - lineHeight}, {panelW, lineTop}, style, {0.9f, 1.0f, 0.8f, 1});
    }
}

bool FrameStats::TakeSummary(std::string& line) {
    if (!summaryReady_) return false;
    summaryReady_ = false;
    line = summary_;
    return true;
}

}  // namespace morva
