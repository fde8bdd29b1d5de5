/*
 * Turns collider components into shapes the physics can use and answers point and surface queries
 * about them. Each subclass's Geometry reads the object's current scale and returns a
 * ColliderGeometry in the object's axes. ContainsPoint and AppendWorldTriangles start from that
 * value and add only rotation and position. Mesh shapes differ: their geometry points at triangles
 * cached in the collider and carries the scale beside them. Enabling, disabling and destroying a
 * collider are passed on to the PhysicsWorld of its world.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace morva {

namespace {
float MaxAbs(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

// Walks up from the collider's own object, so the nearest body wins. A disabled body is passed
// over and the search goes on to the parents.
Rigidbody* Collider::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::EngineEnable() { PhysicsWorld::Of(world()).AddCollider(*this); }

void Collider::EngineDisable() { PhysicsWorld::Of(world()).RemoveCollider(*this); }

// A destroyed collider must not leave its ignored pairs behind for a later one at the same address.
void Collider::EngineDestroy() { PhysicsWorld::Of(world()).ForgetCollider(*this); }

bool Collider::ContainsPoint(Vec3 worldPoint) const {
    ColliderGeometry g = Geometry();
    Quat rot = transform().rotation();
    // Undoes rotation and position but not scale, which Geometry has already put into the sizes
    // and the centre.
    Vec3 p = rot.Inverse() * (worldPoint - (transform().position() + rot * g.center));
    using Kind = ColliderGeometry::Kind;
    switch (g.kind) {
        case Kind::Box:
            return std::abs(p.x) <= g.halfExtents.x && std::abs(p.y) <= g.halfExtents.y && std::abs(p.z) <= g.halfExtents.z;
        case Kind::Sphere: return p.SqrLength() <= g.radius * g.radius;
        case Kind::Capsule: {
            // Half the length of the segment between the cap centres: height 2 and radius 0.5 give
            // 0.5. At zero the capsule is a sphere.
            float half = std::max(0.0f, g.height * 0.5f - g.radius);
            float along = g.axis == 0 ? p.x : g.axis == 2 ? p.z : p.y;
            along = Clamp(along, -half, half);
            Vec3 onAxis = g.axis == 0 ? Vec3(along, 0, 0) : g.axis == 2 ? Vec3(0, 0, along) : Vec3(0, along, 0);
            return (p - onAxis).SqrLength() <= g.radius * g.radius;
        }
        case Kind::ConvexMesh: {
            if (!g.mesh || g.mesh->triangleCount() == 0) return false;
            // Inside every face plane of the (closed, convex) surface.
            for (size_t i = 0; i < g.mesh->triangleCount(); ++i) {
                Vec3 a = Scale(g.mesh->vertices[g.mesh->indices[i * 3]], g.meshScale);
                Vec3 b = Scale(g.mesh->vertices[g.mesh->indices[i * 3 + 1]], g.meshScale);
                Vec3 c = Scale(g.mesh->vertices[g.mesh->indices[i * 3 + 2]], g.meshScale);
                Vec3 n = Cross(b - a, c - a);
                // A sliver triangle has no usable normal, so it must not decide the answer.
                if (n.SqrLength() < 1e-12f) continue;
                // The normal is not unit length, so this tolerance grows with the triangle's area;
                // a point on a face counts as inside.
                if (Dot(n, p - a) > 1e-6f) return false;
            }
            return true;
        }
        case Kind::Mesh: {
            if (!g.mesh || g.mesh->triangleCount() == 0) return false;
            // Winding number of the surface around the point: about 1 inside a
            // closed part, 0 outside, and under 1/2 anywhere near an open sheet
            // (a floor quad, a ramp's top), which therefore contains nothing.
            double solid = 0;
            for (size_t i = 0; i < g.mesh->triangleCount(); ++i) {
                Vec3 a = Scale(g.mesh->vertices[g.mesh->indices[i * 3]], g.meshScale) - p;
                Vec3 b = Scale(g.mesh->vertices[g.mesh->indices[i * 3 + 1]], g.meshScale) - p;
                Vec3 c = Scale(g.mesh->vertices[g.mesh->indices[i * 3 + 2]], g.meshScale) - p;
                double la = a.Length(), lb = b.Length(), lc = c.Length();
                // These are distances to the corners. At a corner both atan2 arguments vanish and
                // the angle has no meaning.
                if (la < 1e-6 || lb < 1e-6 || lc < 1e-6) return false;  // on the surface
                double num = Dot(a, Cross(b, c));
                double den = la * lb * lc + Dot(a, b) * lc + Dot(b, c) * la + Dot(c, a) * lb;
                // The atan2 is half the triangle's signed solid angle seen from the point; taking
                // num and den apart keeps it right when den is negative. From the centre of a cube
                // each of 12 triangles adds a third of pi, 4 pi in all, which gives a winding
                // number of 1.
                solid += 2 * std::atan2(num, den);
            }
            // The absolute value makes the winding direction irrelevant, so a mesh mirrored by a
            // negative scale gives the same answer.
            return std::abs(solid) / (4 * 3.14159265358979323846) > 0.5;
        }
    }
    return false;
}

void Collider::AppendWorldTriangles(TriangleMesh& out) const {
    ColliderGeometry g = Geometry();
    TriangleMesh local;
    // Stays at one for box, sphere and capsule, whose sizes are already scaled; scaling them again
    // would double the effect.
    Vec3 scale = Vec3::One();
    using Kind = ColliderGeometry::Kind;
    switch (g.kind) {
        case Kind::Box: local = shapes::Box(g.halfExtents * 2); break;
        case Kind::Sphere: local = shapes::Sphere(Vec3::One() * (g.radius * 2), 12); break;
        case Kind::Capsule: {
            // Near enough for the navmesh: the capsule's bounding cylinder.
            Vec3 size = Vec3::One() * (g.radius * 2);
            if (g.axis == 1) size.y = g.height;
            local = shapes::Cylinder(size, 12);
            break;
        }
        case Kind::Mesh:
        case Kind::ConvexMesh:
            if (g.mesh) local = *g.mesh;
            scale = g.meshScale;
            break;
    }
    Quat rot = transform().rotation();
    Vec3 origin = transform().position() + rot * g.center;
    // Taken before the new points go in, so that local indices can be shifted past those already
    // in the output: with 8 points there, local index 0 becomes 8.
    uint32_t base = static_cast<uint32_t>(out.vertices.size());
    for (Vec3 v : local.vertices) out.vertices.push_back(origin + rot * Scale(v, scale));
    for (uint32_t i : local.indices) out.indices.push_back(base + i);
}

ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry g;
    Vec3 s = transform().lossyScale();
    g.kind = ColliderGeometry::Kind::Box;
    // A mirrored axis still needs a positive extent: size 2 at scale -3 gives 3. The centre keeps
    // the sign and moves to the other side.
    g.halfExtents = Vec3(std::abs(size.x * s.x), std::abs(size.y * s.y), std::abs(size.z * s.z)) * 0.5f;
    g.center = Scale(center, s);
    return g;
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g;
    Vec3 s = transform().lossyScale();
    g.kind = ColliderGeometry::Kind::Sphere;
    // A sphere cannot stretch, so the largest axis sets its radius: 0.5 at scale (1, 2, -3)
    // becomes 1.5.
    g.radius = std::abs(radius) * MaxAbs(s);
    g.center = Scale(center, s);
    return g;
}

ColliderGeometry CapsuleCollider::Geometry() const {
    ColliderGeometry g;
    Vec3 s = transform().lossyScale();
    g.kind = ColliderGeometry::Kind::Capsule;
    g.axis = std::clamp(direction, 0, 2);
    float along = g.axis == 0 ? s.x : g.axis == 2 ? s.z : s.y;
    float across = g.axis == 0 ? std::max(std::abs(s.y), std::abs(s.z))
                 : g.axis == 2 ? std::max(std::abs(s.x), std::abs(s.y))
                               : std::max(std::abs(s.x), std::abs(s.z));
    g.radius = std::abs(radius) * across;
    // Uneven scale can make the radius outgrow the height. An upright capsule of radius 0.5 and
    // height 2 at scale (3, 1, 1) gets radius 1.5 and height 3, a sphere.
    g.height = std::max(std::abs(height * along), 2 * g.radius);
    g.center = Scale(center, s);
    return g;
}

// Returns the cache itself, so a later call after a field change replaces the triangles behind a
// reference still held.
const TriangleMesh& MeshCollider::triangleMesh() const {
    // Lists are compared element by element, so even a call that rebuilds nothing costs time in
    // proportion to an explicit mesh.
    bool fresh = cachedSegments_ == segments && cachedMesh_ == mesh && cachedSize_ == size &&
                 cachedVertices_ == vertices && cachedTriangles_ == triangles;
    if (fresh) return cached_;
    cachedSegments_ = segments;
    cachedMesh_ = mesh;
    cachedSize_ = size;
    cachedVertices_ = vertices;
    cachedTriangles_ = triangles;
    if (!vertices.empty()) {
        // Explicit surface; triangles that name missing points are skipped.
        TriangleMesh m;
        m.vertices = vertices;
        // One or two indices left over at the end are ignored: 7 indices make two triangles.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            int n = static_cast<int>(vertices.size());
            // Tested while still signed, since a negative index would turn into a huge one in the
            // cast. All points are kept, so the remaining indices need no renumbering.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            m.indices.insert(m.indices.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
        }
        cached_ = std::move(m);
    } else {
        cached_ = shapes::Make(mesh, size, segments);
    }
    return cached_;
}

ColliderGeometry MeshCollider::Geometry() const {
    ColliderGeometry g;
    Vec3 s = transform().lossyScale();
    g.kind = convex ? ColliderGeometry::Kind::ConvexMesh : ColliderGeometry::Kind::Mesh;
    // Points into this collider's cache, so it must not outlive the collider. With the scale
    // passed separately, rescaling the object does not rebuild the triangles.
    g.mesh = &triangleMesh();
    g.meshScale = s;
    g.center = Scale(center, s);
    return g;
}

MORVA_REGISTER(Collider, Component)
MORVA_REGISTER(BoxCollider, Collider)
MORVA_REGISTER(SphereCollider, Collider)
MORVA_REGISTER(CapsuleCollider, Collider)
MORVA_REGISTER(MeshCollider, Collider)

}  // namespace morva
