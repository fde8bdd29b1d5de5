/*
 * Generates the basic shapes and hands them out as shared, read-only meshes. MakePrimitive looks
 * in its cache and, on a miss, calls the generator for the name; the generator fills a Builder,
 * whose Done sets the single part, calls Finish for the bounds and gives the mesh away. Faces that
 * meet at a hard edge do not share corners, so each keeps its own normal and texture coordinates.
 * Code that fills a Mesh by hand has to call Finish before using its bounds.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace morva {

namespace {
std::atomic<uint64_t> nextMeshId{1};

// Builds meshes face by face. A face is seen from the side its normal points
// to; its corners go counter-clockwise on screen from there.
struct Builder {
    Mesh mesh;

    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh.vertices.push_back({p, n, uv, Color::White()});
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }

    // A rectangle centred at `c` with normal `n` and up `u`; `halfW`/`halfH` metres.
    void Quad(Vec3 c, Vec3 n, Vec3 u, float halfW, float halfH) {
        // `r` points to the right of someone facing the quad, so a, b, d, e run counter-clockwise
        // from the lower left. Texture coordinates span the full size in metres: the +Z side of a
        // 4 by 2.6 box has halves 2 and 1.3 and runs from (0, 0) to (4, 2.6).
        Vec3 r = Cross(n, u);
        float w = halfW * 2, h = halfH * 2;
        uint32_t a = Vertex(c - r * halfW - u * halfH, n, {0, 0});
        uint32_t b = Vertex(c + r * halfW - u * halfH, n, {w, 0});
        uint32_t d = Vertex(c + r * halfW + u * halfH, n, {w, h});
        uint32_t e = Vertex(c - r * halfW + u * halfH, n, {0, h});
        Triangle(a, b, d);
        Triangle(a, d, e);
    }

    std::shared_ptr<const Mesh> Done() {
        mesh.subMeshes = {{0, static_cast<uint32_t>(mesh.indices.size())}};
        mesh.Finish();
        return std::make_shared<const Mesh>(std::move(mesh));
    }
};

}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

void Mesh::Finish() {
    if (vertices.empty()) {
        bounds_ = {};
    } else {
        // Starting from the first vertex and not from zero keeps the origin out of the box of a
        // mesh that lies away from it.
        bounds_.min = bounds_.max = vertices.front().position;
        for (const auto& v : vertices) {
            bounds_.min = {std::fmin(bounds_.min.x, v.position.x), std::fmin(bounds_.min.y, v.position.y),
                           std::fmin(bounds_.min.z, v.position.z)};
            bounds_.max = {std::fmax(bounds_.max.x, v.position.x), std::fmax(bounds_.max.y, v.position.y),
                           std::fmax(bounds_.max.z, v.position.z)};
        }
    }
    if (subMeshes.empty()) subMeshes = {{0, static_cast<uint32_t>(indices.size())}};
    ++version_;
}

namespace primitives {

std::shared_ptr<const Mesh> Box(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    b.Quad({h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, h.z, h.y);
    b.Quad({-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h.z, h.y);
    b.Quad({0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.x, h.y);
    b.Quad({0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, h.x, h.y);
    b.Quad({0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, h.x, h.z);
    b.Quad({0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, h.x, h.z);
    return b.Done();
}

std::shared_ptr<const Mesh> Plane(Vec3 size) {
    Builder b;
    b.Quad({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, size.x * 0.5f, size.z * 0.5f);
    return b.Done();
}

std::shared_ptr<const Mesh> Cylinder(Vec3 size, int segments) {
    Builder b;
    if (segments < 3) segments = 3;
    float rx = size.x * 0.5f, rz = size.z * 0.5f, hy = size.y * 0.5f;
    float circumference = kPi * (rx + rz);
    // Side: a ring of quads; normals of the ellipse.
    for (int i = 0; i <= segments; ++i) {
        // The loop makes one column more than there are segments. The last sits where the first
        // does but has u at the full circumference, so the texture does not run backwards across
        // the seam.
        float a = 2 * kPi * i / segments;
        float s = std::sin(a), c = std::cos(a);
        // Dividing by the radii gives the true normal of an ellipse: with rx 2 and rz 1, at 45
        // degrees it lies along (0.35, 0, 0.71). A zero radius divides by 1 instead.
        Vec3 n = Vec3{s / (rx > 0 ? rx : 1), 0, c / (rz > 0 ? rz : 1)}.Normalized();
        float u = circumference * i / segments;
        b.Vertex({rx * s, -hy, rz * c}, n, {u, 0});
        b.Vertex({rx * s, hy, rz * c}, n, {u, size.y});
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t a = 2 * i, top = a + 1, next = a + 2, nextTop = a + 3;
        b.Triangle(a, nextTop, next);
        b.Triangle(a, top, nextTop);
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? hy : -hy;
        Vec3 n{0, cap ? 1.0f : -1.0f, 0};
        uint32_t centre = b.Vertex({0, y, 0}, n, {0, 0});
        uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * i / segments;
            Vec3 p{rx * std::sin(a), y, rz * std::cos(a)};
            b.Vertex(p, n, {p.x, p.z});
        }
        // Going from +Z towards +X is clockwise seen from above and counter-clockwise from below,
        // so the top cap swaps its corners.
        for (int i = 0; i < segments; ++i) {
            if (cap) b.Triangle(centre, first + i + 1, first + i);
            else b.Triangle(centre, first + i, first + i + 1);
        }
    }
    return b.Done();
}

std::shared_ptr<const Mesh> Sphere(Vec3 size, int segments) {
    Builder b;
    if (segments < 4) segments = 4;
    int rings = segments / 2;
    Vec3 r = size * 0.5f;
    for (int y = 0; y <= rings; ++y) {
        float v = static_cast<float>(y) / rings;
        float polar = kPi * v;  // 0 at the bottom
        // The sine of pi in floats is not quite zero; forcing it closes each pole to a single
        // point.
        float ringRadius = (y == 0 || y == rings) ? 0.0f : std::sin(polar);
        for (int x = 0; x <= segments; ++x) {
            float u = static_cast<float>(x) / segments;
            float a = 2 * kPi * u;
            Vec3 unit{ringRadius * std::sin(a), -std::cos(polar), ringRadius * std::cos(a)};
            Vec3 p = Scale(unit, r);
            Vec3 n = Vec3{unit.x / (r.x > 0 ? r.x : 1), unit.y / (r.y > 0 ? r.y : 1), unit.z / (r.z > 0 ? r.z : 1)}
                         .Normalized();
            b.Vertex(p, n, {u * kPi * (r.x + r.z), v * kPi * r.y});
        }
    }
    // Each ring repeats its first vertex for the seam, so it is segments + 1 long, and the vertex
    // above is that far on.
    int row = segments + 1;
    for (int y = 0; y < rings; ++y)
        for (int x = 0; x < segments; ++x) {
            uint32_t a = y * row + x, next = a + 1, up = a + row, upNext = up + 1;
            // The rings at the poles shrink to a point: one triangle of each quad there has no area.
            if (y > 0) b.Triangle(a, upNext, next);
            if (y < rings - 1) b.Triangle(a, up, upNext);
        }
    return b.Done();
}

std::shared_ptr<const Mesh> Wedge(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    // Bottom, back (+Z) wall, sloped top.
    b.Quad({0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, h.x, h.z);
    b.Quad({0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.x, h.y);
    // The slope passes through the centre of the box. For size (1, 3, 4) its direction is (0, 0.6,
    // 0.8), its normal (0, 0.8, -0.6) and its length 5.
    Vec3 slopeUp = Vec3{0, size.y, size.z}.Normalized();
    Vec3 slopeN = Vec3{0, size.z, -size.y}.Normalized();
    b.Quad({0, 0, 0}, slopeN, slopeUp, h.x, Vec3{0, size.y, size.z}.Length() * 0.5f);
    // Two triangular sides.
    for (int side = 0; side < 2; ++side) {
        float x = side ? h.x : -h.x;
        Vec3 n{side ? 1.0f : -1.0f, 0, 0};
        // Multiplying by n.x makes u grow to the viewer's right on both sides.
        uint32_t a = b.Vertex({x, -h.y, -h.z}, n, {-h.z * n.x, 0});
        uint32_t c = b.Vertex({x, -h.y, h.z}, n, {h.z * n.x, 0});
        uint32_t d = b.Vertex({x, h.y, h.z}, n, {h.z * n.x, size.y});
        if (side) b.Triangle(a, c, d);
        else b.Triangle(a, d, c);
    }
    return b.Done();
}

}  // namespace primitives

// This list has to match the names MakePrimitive builds.
bool IsPrimitiveName(std::string_view name) {
    return name == "box" || name == "plane" || name == "cylinder" || name == "sphere" || name == "wedge";
}

std::shared_ptr<const Mesh> MakePrimitive(std::string_view name, Vec3 size, int segments) {
    // Houses repeat the same wall sizes; share their meshes.
    static std::mutex mutex;
    // Weak pointers let a mesh go when its last user drops it; the entry stays, and the next
    // request fills it again. The key compares sizes exactly and includes the segment count for
    // every shape, so two equal boxes with 12 and 24 segments are separate meshes.
    static std::map<std::tuple<std::string, float, float, float, int>, std::weak_ptr<const Mesh>> cache;
    // Held while building too, so two threads asking for the same shape at once cannot both build
    // it.
    std::lock_guard lock(mutex);
    auto key = std::make_tuple(std::string(name), size.x, size.y, size.z, segments);
    if (auto it = cache.find(key); it != cache.end())
        if (auto mesh = it->second.lock()) return mesh;
    std::shared_ptr<const Mesh> mesh;
    if (name == "box") mesh = primitives::Box(size);
    else if (name == "plane") mesh = primitives::Plane(size);
    else if (name == "cylinder") mesh = primitives::Cylinder(size, segments);
    else if (name == "sphere") mesh = primitives::Sphere(size, segments);
    else if (name == "wedge") mesh = primitives::Wedge(size);
    else return nullptr;
    cache[key] = mesh;
    return mesh;
}

}  // namespace morva
