// The world's view of the screen: its size in pixels, the cameras in drawing
// order, and the quality level in force. It works headless (scripts project
// points and cast screen rays in tests); the GPU renderer reads it to draw.
#pragma once

#include <vector>

#include "engine/core/world.h"
#include "engine/render/scene_components.h"

namespace morva {

class Camera;
class Light;
class MeshRenderer;

// Tuning per quality level 0 (low), 1 (medium), 2 (high).
struct QualityLevel {
    float resolutionScale;  // fraction of the window's pixels the 3D view is drawn at
    int maxLightsPerObject; // raising it costs a little per pixel and per light
    bool smoothTextures;    // mipmapped, filtered textures (else nearest texel)
    bool blendMipLevels;    // smooth textures also blend between mip levels (twice the texture reads)
    // Lay down depth first so that hidden pixels are never shaded: it pays where
    // pixels are dearest (high), and costs a second draw of every large opaque
    // object. Without it opaque parts are drawn nearest first, which rejects
    // most hidden pixels too (on llvmpipe it costs less at low and medium).
    bool depthPrepass;
};

class RenderModule : public Module {
public:
    explicit RenderModule(World& world) : world_(world) {}

    // Size of the screen (the window, or the offscreen target) in pixels.
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Set by the window when it opens or resizes; sizes below 1 are ignored.
    void SetScreenSize(int width, int height);

    // Active, enabled cameras, lowest depth first (the last one draws on top).
    std::vector<Camera*> CamerasInDrawOrder() const;
    // Camera::main().
    Camera* MainCamera() const;

    // The quality level in force: the scene's, or the last valid one when a script set an unknown index.
    int quality();
    // Sets the quality level 0 to 2; an unknown index is ignored.
    void SetQuality(int level);
    static QualityLevel Level(int level);

    // The player's brightness, a gamma step on the 3D view: 1 leaves it as lit, 2 opens
    // up the dark, 0.5 deepens it. Values outside that range are clamped to it.
    static constexpr float kMinBrightness = 0.5f;
    static constexpr float kMaxBrightness = 2.0f;
    float brightness() const { return brightness_; }
    void SetBrightness(float brightness);

    World& world() const { return world_; }

private:
    World& world_;
    int width_ = 1280;
    int height_ = 720;
    int lastValidQuality_ = 1;
    float brightness_ = 1.0f;
    mutable SceneComponents<Camera> cameras_;
};

// Sets the world's quality level (0 to 2); an unknown index is ignored.
void SetQualityLevel(World& world, int level);

}  // namespace morva
