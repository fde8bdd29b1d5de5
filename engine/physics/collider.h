// Colliders: the solid or trigger shapes of scene objects. A collider on an
// object with a Rigidbody (its own or a parent's) moves with that body; any
// other collider follows its object's transform (scripts, clips, teleports),
// and one on a static object is part of the house's fixed geometry (and of
// the navmesh when it is solid). Disabling a collider takes it out of the
// physics at once; its trigger overlaps end without exit events.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "engine/physics/shapes.h"

namespace morva {

struct ColliderSlot;  // the physics' record of a live collider
class PhysicsWorld;

// What a collider is made of, in its object's space (scale already applied).
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, Mesh, ConvexMesh } kind = Kind::Box;
    Vec3 halfExtents;          // box
    float radius = 0;          // sphere, capsule
    float height = 0;          // capsule, end to end
    int axis = 1;              // capsule: 0 x, 1 y, 2 z
    Vec3 center;               // offset from the object's origin
    const TriangleMesh* mesh = nullptr;  // mesh kinds (unscaled)
    Vec3 meshScale = Vec3::One();
};

class Collider : public Component {
public:
    // A trigger volume reports enter/stay/exit and never blocks or is hit by rays.
    bool isTrigger = false;
    // Offset of the shape from the object's origin, in its local axes (metres before scale).
    Vec3 center;

    static void Reflect(TypeBuilder<Collider>& t) {
        t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    }

    // The body this collider moves with (on its object or a parent), or nullptr.
    Rigidbody* attachedRigidbody() const;
    // True when `worldPoint` lies inside the shape (a mesh: inside one of its closed parts).
    bool ContainsPoint(Vec3 worldPoint) const;
    // The shape with the object's scale applied.
    virtual ColliderGeometry Geometry() const = 0;
    // The surface in world space, appended to `out` (the navmesh reads static ones).
    void AppendWorldTriangles(TriangleMesh& out) const;

protected:
    void EngineEnable() override;
    void EngineDisable() override;
    void EngineDestroy() override;

private:
    friend class PhysicsWorld;
    ColliderSlot* slot_ = nullptr;
};

class BoxCollider : public Collider {
public:
    // Full size in metres along the local axes.
    Vec3 size = Vec3::One();
    static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size); }
    ColliderGeometry Geometry() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius); }
    ColliderGeometry Geometry() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    // End to end, metres (never less than two radii).
    float height = 2;
    // The long axis: 0 x, 1 y (upright), 2 z.
    int direction = 1;
    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
    ColliderGeometry Geometry() const override;
};

// A triangle surface: a named building part ("box", "plane", "cylinder",
// "sphere", "wedge") of `size`, or explicit `vertices` and `triangles`
// (three indices each, counter-clockwise seen from outside). Switched to
// `convex`, it collides as the convex hull of its points; a mesh on a moving
// (non-kinematic) body always does.
class MeshCollider : public Collider {
public:
    std::string mesh = "box";
    Vec3 size = Vec3::One();
    int segments = 16;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    bool convex = false;

    static void Reflect(TypeBuilder<MeshCollider>& t) {
        t.Field("mesh", &MeshCollider::mesh)
            .Field("size", &MeshCollider::size)
            .Field("segments", &MeshCollider::segments)
            .Field("vertices", &MeshCollider::vertices)
            .Field("triangles", &MeshCollider::triangles)
            .Field("convex", &MeshCollider::convex);
    }
    ColliderGeometry Geometry() const override;
    // The triangles in the collider's own space (before scale), rebuilt when the fields change.
    const TriangleMesh& triangleMesh() const;

private:
    mutable TriangleMesh cached_;
    mutable std::string cachedMesh_;
    mutable Vec3 cachedSize_;
    mutable int cachedSegments_ = -1;
    mutable std::vector<Vec3> cachedVertices_;
    mutable std::vector<int> cachedTriangles_;
};

}  // namespace morva
