/*
 * Keeps the screen size, quality and brightness within usable ranges and orders the cameras for
 * drawing. Bad sizes and levels are ignored, while brightness is clamped. The quality level lives
 * in the world's render settings, with the last valid one remembered here.
 */
#include "engine/render/render_module.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace morva {

void RenderModule::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
}

std::vector<Camera*> RenderModule::CamerasInDrawOrder() const {
    std::vector<Camera*> cams;
    cameras_.Active(world_, cams);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

Camera* RenderModule::MainCamera() const {
    std::vector<Camera*> cams = CamerasInDrawOrder();
    // Searches from the top of the draw order, so of two tagged cameras at depths 0 and 5 the one
    // at 5 wins; with none tagged, the topmost camera serves.
    for (auto it = cams.rbegin(); it != cams.rend(); ++it)
        if ((*it)->CompareTag("MainCamera")) return *it;
    return cams.empty() ? nullptr : cams.back();
}

int RenderModule::quality() {
    int q = world_.renderSettings().quality;
    // After a valid 2, a setting of 7 is overwritten with 2, and 2 is returned.
    if (q >= 0 && q <= 2) lastValidQuality_ = q;
    else world_.renderSettings().quality = lastValidQuality_;
    return lastValidQuality_;
}

void RenderModule::SetQuality(int level) {
    if (level < 0 || level > 2) return;
    lastValidQuality_ = level;
    world_.renderSettings().quality = level;
}

QualityLevel RenderModule::Level(int level) {
    switch (level) {
        case 0: return {0.5f, 2, false, false, false};
        case 2: return {1.0f, 8, true, true, true};
        default: return {1.0f, 4, true, false, false};
    }
}

void RenderModule::SetBrightness(float brightness) {
    if (!(brightness == brightness)) return;  // not a number: keep the current one
    brightness_ = Clamp(brightness, kMinBrightness, kMaxBrightness);
}

void SetQualityLevel(World& world, int level) { world.GetModule<RenderModule>().SetQuality(level); }

}  // namespace morva
