// Cameras, lights, mesh renderers and visibility rooms: their scene-side behaviour (projection,
// picking their mesh and materials) and their registration for scene files.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/render/visibility.h"

namespace morva {

// ---- Camera ----

Camera* Camera::main() {
    // Outside a running world there is no render module to ask, so the answer is nullptr.
    World* w = World::CurrentOrNull();
    return w ? w->GetModule<RenderModule>().MainCamera() : nullptr;
}

int Camera::pixelWidth() const { return world().GetModule<RenderModule>().screenWidth(); }
int Camera::pixelHeight() const { return world().GetModule<RenderModule>().screenHeight(); }
// The casts keep this from being an integer division: 1920 by 1080 gives about 1.78, not 1.
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
    // The object's scale is left out, so view.z stays in metres even when the camera sits under a
    // scaled parent.
    return Mat4::TRS(transform().position(), transform().rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
    // Scene values are forced into a usable range so that the projection never divides by zero:
    // near 0 and far 0 become 0.0001 and 0.0011.
    float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    float f = farClipPlane > n + 1e-3f ? farClipPlane : n + 1e-3f;
    float fov = Clamp(fieldOfView, 1.0f, 179.0f);
    return Mat4::Perspective(fov, aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Mat4 proj = projectionMatrix();
    // Clip coordinates by hand: w is the view depth, so points behind the camera keep their side.
    float cx = proj.m[0][0] * view.x, cy = proj.m[1][1] * view.y, w = view.z;
    // Keeps the division finite for a point level with the camera while preserving its sign. The
    // returned z is negative behind the camera, so check it before using x and y.
    if (std::fabs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
    return {(cx / w) * 0.5f + 0.5f, (cy / w) * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    Mat4 proj = projectionMatrix();
    // Undoes the projection: 0..1 becomes -1..1, then dividing by the matrix scale gives the
    // sideways offset per metre ahead. The viewport centre gives 0, and z = 0 gives the camera's
    // own position whatever x and y are.
    float x = (viewport.x * 2 - 1) / proj.m[0][0], y = (viewport.y * 2 - 1) / proj.m[1][1];
    Vec3 local{x * viewport.z, y * viewport.z, viewport.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    Mat4 proj = projectionMatrix();
    // With z fixed at 1, scaling this vector by n puts the ray's start exactly on the near plane.
    // The normalised direction would fall short of the plane towards the screen edges.
    Vec3 dirLocal{(viewport.x * 2 - 1) / proj.m[0][0], (viewport.y * 2 - 1) / proj.m[1][1], 1};
    Vec3 dir = (transform().rotation() * dirLocal).Normalized();
    // Starts on the near plane, as what is drawn does.
    float n = nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
    return {transform().position() + transform().rotation() * (dirLocal * n), dir};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return ViewportPointToRay({screen.x / pixelWidth(), screen.y / pixelHeight()});
}

// ---- Light ----

Light::Kind Light::GetKind() const {
    if (kind == "point") return Kind::Point;
    if (kind == "spot") return Kind::Spot;
    if (kind == "directional") return Kind::Directional;
    // Names are matched exactly, so "Spot" with a capital ends up here and lights as a point.
    Log::WarnOnce("light \"" + gameObject().Path() + "\": unknown kind \"" + kind +
                  "\" (point, spot, directional); lit as a point light");
    return Kind::Point;
}

// ---- MeshRenderer ----

Material& MeshRenderer::material() {
    // Asking for the material of a renderer without one adds a default to its list. The reference
    // lasts until the list grows or is replaced.
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

Material* MeshRenderer::GetMaterial(int slot) {
    return slot >= 0 && slot < int(materials.size()) ? &materials[slot] : nullptr;
}

const Mesh* MeshRenderer::GetMesh() const {
    if (model) return model->mesh.get();
    // The primitive is rebuilt when its name, size or segment count differs from the last build; a
    // model, when set, wins over all three. A failed build leaves built_ null, so each later call
    // tries again. Don't keep the returned pointer across a change to these fields.
    if (built_ && builtName_ == mesh && builtSize_ == size && builtSegments_ == segments) return built_.get();
    builtName_ = mesh;
    builtSize_ = size;
    builtSegments_ = segments;
    built_ = MakePrimitive(mesh, size, segments);
    if (!built_)
        Log::WarnOnce("renderer \"" + gameObject().Path() + "\": unknown mesh \"" + mesh +
                      "\" (box, plane, cylinder, sphere, wedge, or set \"model\"); not drawn");
    return built_.get();
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* m = GetMesh();
    // Without a mesh the box has no size and sits at the object's position.
    if (!m) return {transform().position(), transform().position()};
    Bounds local = m->bounds();
    Mat4 xf = transform().localToWorldMatrix();
    Bounds out{xf.MultiplyPoint3x4(local.min), xf.MultiplyPoint3x4(local.min)};
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks min or max on one axis: i = 5 takes max x, min y, max z. All eight
        // corners are needed because, after a rotation, the transformed min and max need not be
        // the extremes.
        Vec3 corner{i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y, i & 4 ? local.max.z : local.min.z};
        Vec3 p = xf.MultiplyPoint3x4(corner);
        out.min = {std::fmin(out.min.x, p.x), std::fmin(out.min.y, p.y), std::fmin(out.min.z, p.z)};
        out.max = {std::fmax(out.max.x, p.x), std::fmax(out.max.y, p.y), std::fmax(out.max.z, p.z)};
    }
    return out;
}

}  // namespace morva

namespace morva {
MORVA_REGISTER(Camera, Component)
MORVA_REGISTER(Light, Component)
MORVA_REGISTER(MeshRenderer, Component)
MORVA_REGISTER(VisibilityRoom, Component)
MORVA_REGISTER(VisibilityPortal, Component)
}  // namespace morva
