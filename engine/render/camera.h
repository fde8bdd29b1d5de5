// Cameras: what the player (or a hiding place, or a cut-scene) sees. Every
// active, enabled camera draws, lowest depth first, so the highest depth ends
// up on top; switching cameras is switching their objects on and off.
//
// Screen points are pixels from the bottom-left corner of the window;
// viewport points run from (0, 0) bottom-left to (1, 1) top-right, with z the
// distance in metres in front of the camera.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace morva {

class Camera : public Component {
public:
    // Vertical field of view in degrees.
    float fieldOfView = 60;
    // Nothing nearer or farther (metres) is drawn.
    float nearClipPlane = 0.05f;
    float farClipPlane = 1000;
    // Drawing order among cameras: higher draws later, on top.
    float depth = 0;
    // What the camera clears before drawing: "colour" (to backgroundColor), "depth" (draws over the cameras before it) or "nothing".
    std::string clearFlags = "colour";
    Color backgroundColor{0, 0, 0, 1};

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("depth", &Camera::depth)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("backgroundColor", &Camera::backgroundColor);
    }

    // The camera drawn on top: the active enabled one tagged "MainCamera", else the highest depth; nullptr when none.
    static Camera* main();

    // Size of the screen the camera draws to, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World point -> viewport (x, y in 0..1 from bottom-left, z metres ahead).
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // World point -> screen pixels (x, y from bottom-left, z metres ahead).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Viewport point (z metres ahead) -> world point.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The ray from the camera through a viewport point / a screen pixel; physics casts it.
    Ray ViewportPointToRay(Vec2 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    // World -> camera space (+Z ahead, no scale), and camera -> clip space.
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
};

}  // namespace morva
