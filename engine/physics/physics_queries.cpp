#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"

namespace morva {

// ---------------- rays ----------------

namespace {

// The longest ray cast (metres), however long the caller asks; raising it lets rays reach
// farther at a cost in precision along the ray.
constexpr float kMaxRayLength = 10000.0f;
// Colliders a ray remembers as holding its origin; raising it saves repeated containment
// checks when a ray starts inside many nested colliders.
constexpr size_t kMaxContainingColliders = 8;
// How far (metres) a ray's hit may lie off a mesh triangle's plane or outside its edges and
// still count as on it; raising it matches hits on bodies' meshes more loosely.
constexpr float kOnTriangleTolerance = 1e-3f;
// Twice the area (square metres) below which a triangle is too thin to hold a hit; raising
// it skips more slivers.
constexpr float kMinTriangleArea = 1e-9f;


// Collects every hit along a ray into a list kept between casts; the caller picks the nearest acceptable one.
struct AllRayHits : btCollisionWorld::RayResultCallback {
    std::vector<RayHitRecord>& hits;
    explicit AllRayHits(std::vector<RayHitRecord>& list) : hits(list) { hits.clear(); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Character capsules are solid to rays (an enemy's line of sight meets
        // the player); a ray cast from inside one, such as the player's own
        // view, skips it by the containing-origin rule.
        if (proxy->m_collisionFilterGroup & PhysicsGroup::kCharacter) return true;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return (proxy->m_collisionFilterGroup &
                (PhysicsGroup::kStatic | PhysicsGroup::kMoving | PhysicsGroup::kDynamic)) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        int tri = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n, part, tri});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking for all of them
    }
};

}  // namespace

Collider* PhysicsWorld::MeshPartWithTriangle(const BodySlot& body, int triangle, Vec3 point) const {
    Collider* fallback = nullptr;
    for (ColliderSlot* part : body.parts) {
        Collider* c = part->collider;
        ColliderGeometry g = c->Geometry();
        if (g.kind != ColliderGeometry::Kind::Mesh || !g.mesh || triangle < 0 ||
            static_cast<size_t>(triangle) >= g.mesh->triangleCount())
            continue;
        if (!fallback) fallback = c;
        Quat rot = c->transform().rotation();
        Vec3 origin = c->transform().position() + rot * g.center;
        Vec3 corner[3];
        for (int k = 0; k < 3; ++k)
            corner[k] = origin + rot * Scale(g.mesh->vertices[g.mesh->indices[triangle * 3 + k]], g.meshScale);
        Vec3 n = Cross(corner[1] - corner[0], corner[2] - corner[0]);
        float area = n.Length();
        if (area < kMinTriangleArea) continue;
        n = n * (1.0f / area);
        if (std::abs(Dot(point - corner[0], n)) > kOnTriangleTolerance) continue;
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
            Vec3 edge = corner[(k + 1) % 3] - corner[k];
            inside = Dot(Cross(edge, point - corner[k]), n) >= -kOnTriangleTolerance * edge.Length();
        }
        if (inside) return c;
    }
    return fallback;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit* hit) {
    SyncStructure();
    Vec3 dir = direction.Normalized();
    if (dir.SqrLength() == 0 || !(maxDistance > 0)) return false;
    float length = std::min(maxDistance, kMaxRayLength);
    btVector3 from = Bt(origin), to = Bt(origin + dir * length);
    AllRayHits cb(rayHits_);
    dynamics_->rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    // Colliders found to contain the origin (a few at most; a longer list only costs repeated checks).
    std::array<const Collider*, kMaxContainingColliders> containing{};
    size_t containingCount = 0;
    for (const RayHitRecord& h : cb.hits) {
        auto* owner = static_cast<const PhysicsOwner*>(h.object->getUserPointer());
        if (!owner) continue;
        Collider* c = nullptr;
        int triangle = h.triangle;
        if (!owner->body) {
            c = ColliderOf(h.object, -1);
        } else if (h.part < 0) {
            // A compound body reports a simple part's number in the triangle slot.
            c = ColliderOf(h.object, h.triangle);
            triangle = -1;
        } else {
            // A triangle surface in a body reports only its triangle: the part is
            // the mesh whose triangle of that number holds the hit point.
            c = MeshPartWithTriangle(*owner->body, h.triangle, origin + dir * (h.fraction * length));
        }
        if (!c || c->isTrigger || c->gameObject().markedForDestroy()) continue;
        if (!((layerMask >> c->gameObject().layer()) & 1)) continue;
        if (std::find(containing.begin(), containing.begin() + containingCount, c) != containing.begin() + containingCount)
            continue;
        if (c->ContainsPoint(origin)) {
            if (containingCount < containing.size()) containing[containingCount++] = c;
            continue;
        }
        // Leaving a closed surface through its back faces: the origin is inside it.
        if (triangle >= 0) {
            ColliderGeometry g = c->Geometry();
            if (g.kind == ColliderGeometry::Kind::Mesh && g.mesh && static_cast<size_t>(triangle) < g.mesh->triangleCount()) {
                Vec3 local = g.mesh->TriangleNormal(static_cast<size_t>(triangle));
                Vec3 n = c->transform().rotation() * Vec3(local.x / (g.meshScale.x == 0 ? 1 : g.meshScale.x),
                                                           local.y / (g.meshScale.y == 0 ? 1 : g.meshScale.y),
                                                           local.z / (g.meshScale.z == 0 ? 1 : g.meshScale.z));
                if (Dot(n, dir) > 0) continue;
            }
        }
        if (hit) {
            hit->collider = c;
            hit->gameObject = &c->gameObject();
            hit->rigidbody = c->attachedRigidbody();
            hit->distance = h.fraction * length;
            hit->point = origin + dir * hit->distance;
            Vec3 n = Mv(h.normal).Normalized();
            if (Dot(n, dir) > 0) n = -n;
            hit->normal = n;
        }
        return true;
    }
    return false;
}

}  // namespace morva
