// Triangle meshes the renderer draws: the generated building parts of the
// house (box, plane, cylinder, sphere, wedge) and models loaded from files.
// Sizes are in metres; every primitive is centred on its object's origin.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace morva {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color color = Color::White();
};

// A run of indices drawn with one material slot.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Axis-aligned box in the mesh's own space.
struct Bounds {
    Vec3 min, max;
    Vec3 Centre() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
};

class Mesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // one covering everything when built by the generators

    Bounds bounds() const { return bounds_; }
    // Recomputes the bounds and bumps the version (the GPU copy is refreshed).
    void Finish();
    uint64_t version() const { return version_; }
    // Unique per mesh made in this run, so the GPU cache never confuses two meshes.
    uint64_t id() const { return id_; }

    Mesh();

private:
    Bounds bounds_;
    uint64_t version_ = 0;
    uint64_t id_;
};

// The generated shapes. Texture coordinates run one unit per metre of the
// face, so a tiled texture keeps its scale on walls of any length.
namespace primitives {
// A box of `size` metres. Faces point outwards.
std::shared_ptr<const Mesh> Box(Vec3 size);
// A flat rectangle of size.x by size.z metres in the XZ plane, facing up (+Y).
std::shared_ptr<const Mesh> Plane(Vec3 size);
// An upright cylinder: diameters size.x and size.z, height size.y, capped.
std::shared_ptr<const Mesh> Cylinder(Vec3 size, int segments = 24);
// An ellipsoid fitting a box of `size` metres.
std::shared_ptr<const Mesh> Sphere(Vec3 size, int segments = 24);
// A ramp: full height size.y at +Z, zero height at -Z (stairs, roofs).
std::shared_ptr<const Mesh> Wedge(Vec3 size);
}  // namespace primitives

// Names a scene file may give a renderer's "mesh" field.
bool IsPrimitiveName(std::string_view name);
// The primitive by name and size, shared between renderers asking for the same; nullptr for an unknown name.
std::shared_ptr<const Mesh> MakePrimitive(std::string_view name, Vec3 size, int segments);

}  // namespace morva
