// Triangle lists of the simple building parts the house is made of (box,
// plane, cylinder, sphere, wedge), for mesh colliders and the navmesh. The
// sizes and orientation match the renderer's generated parts, so a collider
// and a drawn part given the same name and size have the same surface.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace morva {

// Triangles in a shape's own space: three indices per triangle, wound
// counter-clockwise seen from outside (faces point outwards).
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    // Outward normal of triangle `i` (zero for a degenerate one).
    Vec3 TriangleNormal(size_t i) const;
};

namespace shapes {
// A box of `size` metres centred on the origin.
TriangleMesh Box(Vec3 size);
// A flat rectangle of size.x by size.z metres in the XZ plane, facing up (+Y).
TriangleMesh Plane(Vec3 size);
// An upright cylinder: diameters size.x and size.z, height size.y, capped.
TriangleMesh Cylinder(Vec3 size, int segments = 24);
// An ellipsoid fitting a box of `size` metres.
TriangleMesh Sphere(Vec3 size, int segments = 24);
// A ramp: full height size.y at +Z, zero height at -Z (stairs, roofs).
TriangleMesh Wedge(Vec3 size);

// Names a mesh collider's "mesh" field may give.
bool IsShapeName(std::string_view name);
// The shape by name and size; an empty mesh for an unknown name.
TriangleMesh Make(std::string_view name, Vec3 size, int segments = 24);
}  // namespace shapes

}  // namespace morva
