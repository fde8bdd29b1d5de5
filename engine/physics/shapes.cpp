/*
 * Generates each shape by computing points around the origin from half the given size, then
 * joining them into triangles by vertex index. The builders append to a local mesh through Add,
 * Tri and Quad and return it, and Make chooses the builder from a name. The order of the three
 * indices matters throughout, because TriangleNormal derives the outward direction from it alone.
 */
#include "engine/physics/shapes.h"

#include <cmath>

namespace morva {

Vec3 TriangleMesh::TriangleNormal(size_t i) const {
    // There is no range check: `i` must be below triangleCount().
    Vec3 a = vertices[indices[i * 3]], b = vertices[indices[i * 3 + 1]], c = vertices[indices[i * 3 + 2]];
    return Cross(b - a, c - a).Normalized();
}

namespace shapes {
namespace {

uint32_t Add(TriangleMesh& m, Vec3 v) {
    m.vertices.push_back(v);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void Tri(TriangleMesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A quad a-b-c-d given counter-clockwise seen from outside.
void Quad(TriangleMesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Each quad gets four vertices of its own, so neighbouring quads share positions but not
    // indices.
    uint32_t ia = Add(m, a), ib = Add(m, b), ic = Add(m, c), id = Add(m, d);
    Tri(m, ia, ib, ic);
    Tri(m, ia, ic, id);
}

}  // namespace

TriangleMesh Box(Vec3 size) {
    TriangleMesh m;
    Vec3 h = size * 0.5f;
    Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                 {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    // The mesh is still empty, so corner k of `p` gets index k and the face table can use those
    // numbers directly. The six faces share these 8 vertices and make 12 triangles.
    for (Vec3 v : p) Add(m, v);
    const uint32_t faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
    for (auto& f : faces) {
        Tri(m, f[0], f[1], f[2]);
        Tri(m, f[0], f[2], f[3]);
    }
    return m;
}

TriangleMesh Plane(Vec3 size) {
    TriangleMesh m;
    float x = size.x * 0.5f, z = size.z * 0.5f;
    // This corner order gives a normal along +Y. There is one side only, and size.y is not used.
    Quad(m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z});
    return m;
}

TriangleMesh Cylinder(Vec3 size, int segments) {
    TriangleMesh m;
    if (segments < 3) segments = 3;
    float rx = size.x * 0.5f, rz = size.z * 0.5f, hy = size.y * 0.5f;
    uint32_t top = Add(m, {0, hy, 0}), bottom = Add(m, {0, -hy, 0});
    std::vector<uint32_t> up, down;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        float x = std::cos(a) * rx, z = std::sin(a) * rz;
        up.push_back(Add(m, {x, hy, z}));
        down.push_back(Add(m, {x, -hy, z}));
    }
    for (int i = 0; i < segments; ++i) {
        // The last segment joins back to the first: with 24 segments, i = 23 gives j = 0, so no
        // rim point is stored twice.
        int j = (i + 1) % segments;
        Tri(m, top, up[j], up[i]);
        Tri(m, bottom, down[i], down[j]);
        Tri(m, down[i], up[i], up[j]);
        Tri(m, down[i], up[j], down[j]);
    }
    return m;
}

TriangleMesh Sphere(Vec3 size, int segments) {
    TriangleMesh m;
    if (segments < 4) segments = 4;
    int rings = segments / 2;
    Vec3 r = size * 0.5f;
    for (int ring = 0; ring <= rings; ++ring) {
        float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        // The `<=` repeats the first column at the end of each row, so `s + 1` needs no wrap
        // below. 24 segments give 12 rings, hence 13 rows of 25 points, 325 in all.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Add(m, {r.x * std::sin(theta) * std::cos(phi), r.y * std::cos(theta), r.z * std::sin(theta) * std::sin(phi)});
        }
    }
    auto at = [&](int ring, int s) { return static_cast<uint32_t>(ring * (segments + 1) + s); };
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            // All points of a pole row coincide, so one triangle of each cell there would have no
            // area. The first ring leaves out the one with two corners at the top, the last ring
            // the one with two at the bottom.
            if (ring > 0) Tri(m, at(ring, s), at(ring, s + 1), at(ring + 1, s));
            if (ring < rings - 1) Tri(m, at(ring, s + 1), at(ring + 1, s + 1), at(ring + 1, s));
        }
    return m;
}

TriangleMesh Wedge(Vec3 size) {
    TriangleMesh m;
    Vec3 h = size * 0.5f;
    // Bottom, back wall (+Z, full height), slope, and the two side triangles.
    Quad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z});
    Quad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});
    Quad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, -h.z});
    // The two sides are wound in opposite senses so that a-b-c faces -X and d-e-f faces +X.
    uint32_t a = Add(m, {-h.x, -h.y, -h.z}), b = Add(m, {-h.x, -h.y, h.z}), c = Add(m, {-h.x, h.y, h.z});
    Tri(m, a, b, c);
    uint32_t d = Add(m, {h.x, -h.y, -h.z}), e = Add(m, {h.x, h.y, h.z}), f = Add(m, {h.x, -h.y, h.z});
    Tri(m, d, e, f);
    return m;
}

bool IsShapeName(std::string_view name) {
    // Keep this list in step with Make: a name accepted here but not handled there would yield an
    // empty mesh.
    return name == "box" || name == "plane" || name == "cylinder" || name == "sphere" || name == "wedge";
}

TriangleMesh Make(std::string_view name, Vec3 size, int segments) {
    if (name == "box") return Box(size);
    if (name == "plane") return Plane(size);
    if (name == "cylinder") return Cylinder(size, segments);
    if (name == "sphere") return Sphere(size, segments);
    if (name == "wedge") return Wedge(size);
    return {};
}

}  // namespace shapes
}  // namespace morva
