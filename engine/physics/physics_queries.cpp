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
// Colliders a ray remembers as holding its origin or not; raising it saves repeated
// containment checks when a ray meets many colliders.
constexpr size_t kMaxCheckedColliders = 8;
// How far (metres) a ray's hit may lie off a mesh triangle's plane or outside its edges and
// still count as on it; raising it matches hits on bodies' meshes more loosely.
constexpr float kOnTriangleTolerance = 1e-3f;
// Twice the area (square metres) below which a triangle is too thin to hold a hit; raising
// it skips more slivers.
constexpr float kMinTriangleArea = 1e-9f;
// Metres a ray's hit may lie outside the box the broadphase keeps of what it hit (the
// library's convex casts can stop short of the surface, most by a millimetre or so). An
// object is not tested when the ray enters its box, grown by this much on every side, beyond
// the nearest hit found so far. Raising it tests more objects for nothing; lowering it lets a
// cast that stopped further short than this lose to the next surface.
constexpr float kBoxSlack = 0.25f;

// Character capsules are solid to rays (an enemy's line of sight meets the player); a ray
// cast from inside one, such as the player's own view, skips it by the containing-origin
// rule. Triggers and objects without contact response are never hit.
bool RaysMayHit(const btBroadphaseProxy* proxy) {
    if (proxy->m_collisionFilterGroup & PhysicsGroup::kCharacter) return true;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    return (proxy->m_collisionFilterGroup & (PhysicsGroup::kStatic | PhysicsGroup::kMoving | PhysicsGroup::kDynamic)) != 0;
}

// True when the library's own broadphase walk would report `a` (a leaf of tree `setA`) before
// `b`: the first tree before the second, and within a tree depth first, second child first.
bool ReportedBefore(const btDbvtNode* a, int setA, const btDbvtNode* b, int setB) {
    if (setA != setB) return setA < setB;
    // The child of the nearest common ancestor each one lies under.
    for (const btDbvtNode* x = a; x->parent; x = x->parent)
        for (const btDbvtNode* y = b; y->parent; y = y->parent)
            if (x->parent == y->parent) return x == x->parent->childs[1];
    return false;
}

}  // namespace

// The nearest hit along one ray that a ray may report (see Raycast), found while the
// library tests object after object: each hit is judged as it comes, and once one is
// accepted the library is told to look only nearer.
class PhysicsWorld::NearestRayHit : public btCollisionWorld::RayResultCallback {
public:
    NearestRayHit(const PhysicsWorld& physics, Vec3 origin, Vec3 dir, float length, int layerMask)
        : physics_(physics), origin_(origin), dir_(dir), length_(length), layerMask_(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RaysMayHit(proxy)) return false;
        // A collider on its own that the mask leaves out, or that is going, gives no hit.
        auto* owner = static_cast<const PhysicsOwner*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        if (!owner) return false;
        if (const Collider* c = owner->collider)
            return !c->gameObject().markedForDestroy() && ((layerMask_ >> c->gameObject().layer()) & 1);
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const float fraction = r.m_hitFraction;
        if (found_) {
            // No nearer than the best: only a tie the library would have listed first can win.
            if (fraction > best_.fraction) return m_closestHitFraction;
            if (fraction == best_.fraction &&
                (r.m_collisionObject == best_.object || !ReportedBefore(leaf_, set_, best_.leaf, best_.set)))
                return m_closestHitFraction;
        }
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        const int triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = Acceptable(r.m_collisionObject, fraction, part, triangle);
        if (!c) return m_closestHitFraction;
        found_ = true;
        best_ = {c, fraction, n, r.m_collisionObject, leaf_, set_};
        // Ties with the best still come in (a tie listed earlier wins); farther hits do not.
        m_closestHitFraction = std::nextafter(fraction, 2.0f);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }

    // The broadphase leaf (and its tree) whose object is tested next.
    void Testing(const btDbvtNode* leaf, int set) {
        leaf_ = leaf;
        set_ = set;
    }
    bool found() const { return found_; }
    float fraction() const { return best_.fraction; }
    Collider* collider() const { return best_.collider; }
    const btVector3& normal() const { return best_.normal; }

private:
    // The collider behind a hit when rays may report it, else nullptr.
    Collider* Acceptable(const btCollisionObject* object, float fraction, int part, int triangle) {
        auto* owner = static_cast<const PhysicsOwner*>(object->getUserPointer());
        if (!owner) return nullptr;
        Collider* c = nullptr;
        if (!owner->body) {
            c = physics_.ColliderOf(object, -1);
        } else if (part < 0) {
            // A compound body reports a simple part's number in the triangle slot.
            c = physics_.ColliderOf(object, triangle);
            triangle = -1;
        } else {
            // A triangle surface in a body reports only its triangle: the part is
            // the mesh whose triangle of that number holds the hit point.
            c = physics_.MeshPartWithTriangle(*owner->body, triangle, origin_ + dir_ * (fraction * length_));
        }
        if (!c || c->isTrigger || c->gameObject().markedForDestroy()) return nullptr;
        if (!((layerMask_ >> c->gameObject().layer()) & 1)) return nullptr;
        if (HoldsOrigin(c)) return nullptr;
        // Leaving a closed surface through its back faces: the origin is inside it.
        if (triangle >= 0) {
            ColliderGeometry g = c->Geometry();
            if (g.kind == ColliderGeometry::Kind::Mesh && g.mesh && static_cast<size_t>(triangle) < g.mesh->triangleCount()) {
                Vec3 local = g.mesh->TriangleNormal(static_cast<size_t>(triangle));
                Vec3 n = c->transform().rotation() * Vec3(local.x / (g.meshScale.x == 0 ? 1 : g.meshScale.x),
                                                           local.y / (g.meshScale.y == 0 ? 1 : g.meshScale.y),
                                                           local.z / (g.meshScale.z == 0 ? 1 : g.meshScale.z));
                if (Dot(n, dir_) > 0) return nullptr;
            }
        }
        return c;
    }

    // Whether the collider contains the ray's origin, remembered for the colliders asked about
    // first (a longer list only costs repeated checks).
    bool HoldsOrigin(const Collider* c) {
        for (size_t i = 0; i < checkedCount_; ++i)
            if (checked_[i].collider == c) return checked_[i].holds;
        const bool holds = c->ContainsPoint(origin_);
        if (checkedCount_ < checked_.size()) checked_[checkedCount_++] = {c, holds};
        return holds;
    }

    struct Best {
        Collider* collider = nullptr;
        float fraction = 1;
        btVector3 normal{0, 0, 0};
        const btCollisionObject* object = nullptr;
        const btDbvtNode* leaf = nullptr;
        int set = 0;
    };
    struct Checked {
        const Collider* collider;
        bool holds;
    };
    const PhysicsWorld& physics_;
    const Vec3 origin_, dir_;
    const float length_;
    const int layerMask_;
    const btDbvtNode* leaf_ = nullptr;
    int set_ = 0;
    bool found_ = false;
    Best best_;
    std::array<Checked, kMaxCheckedColliders> checked_{};
    size_t checkedCount_ = 0;
};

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
    NearestRayHit nearest(*this, origin, dir, length, layerMask);
    CastNearestFirst(Bt(origin), Bt(origin + dir * length), nearest);
    if (!nearest.found()) return false;
    if (hit) {
        Collider* c = nearest.collider();
        hit->collider = c;
        hit->gameObject = &c->gameObject();
        hit->rigidbody = c->attachedRigidbody();
        hit->distance = nearest.fraction() * length;
        hit->point = origin + dir * hit->distance;
        Vec3 n = Mv(nearest.normal()).Normalized();
        if (Dot(n, dir) > 0) n = -n;
        hit->normal = n;
    }
    return true;
}

// Walks the broadphase's two trees as the library's own ray test does (the same boxes, the
// same box test), but nearest box first, and skips every box the ray enters beyond the nearest
// hit found so far: the objects tested are those the library would test, less those that
// cannot hold a nearer hit.
void PhysicsWorld::CastNearestFirst(const btVector3& from, const btVector3& to, NearestRayHit& nearest) {
    btVector3 rayDir = to - from;
    rayDir.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = rayDir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[i];
        signs[i] = inverse[i] < 0.0;
    }
    const btScalar lambdaMax = rayDir.dot(to - from);
    const btTransform fromTrans(btMatrix3x3::getIdentity(), from), toTrans(btMatrix3x3::getIdentity(), to);
    // Whether the ray meets a box as the library's own test decides it.
    auto meets = [&](const btDbvtNode* node) {
        btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
        btScalar entry = 1.f;
        return btRayAabb2(from, inverse, signs, bounds, entry, 0.f, lambdaMax);
    };
    // Whether it meets the box grown by the slack, and where (metres along it) it enters that.
    // A box holds its children's boxes, so a box the ray misses so grown holds no leaf the
    // library would test.
    const btVector3 slack(kBoxSlack, kBoxSlack, kBoxSlack);
    auto entersGrown = [&](const btDbvtNode* node, btScalar& entry) {
        btVector3 grown[2] = {node->volume.Mins() - slack, node->volume.Maxs() + slack};
        entry = 1.f;
        return btRayAabb2(from, inverse, signs, grown, entry, 0.f, lambdaMax);
    };
    auto beyondBest = [&](btScalar entry) { return nearest.found() && entry > nearest.fraction() * lambdaMax; };
    std::vector<RayStackEntry>& stack = rayStack_;
    stack.clear();
    for (int set = 1; set >= 0; --set) {  // the first tree on top
        btScalar entry;
        if (const btDbvtNode* root = broadphase_->m_sets[set].m_root; root && entersGrown(root, entry))
            stack.push_back({root, entry, set});
    }
    while (!stack.empty()) {
        const RayStackEntry e = stack.back();
        stack.pop_back();
        if (beyondBest(e.entry)) continue;
        if (e.node->isinternal()) {
            RayStackEntry child[2];
            int n = 0;
            for (const btDbvtNode* c : e.node->childs) {
                btScalar entry;
                if (entersGrown(c, entry) && !beyondBest(entry)) child[n++] = {c, entry, e.set};
            }
            if (n == 2 && child[0].entry < child[1].entry) std::swap(child[0], child[1]);
            for (int i = 0; i < n; ++i) stack.push_back(child[i]);  // the nearer on top
            continue;
        }
        if (!meets(e.node)) continue;
        auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(e.node->data)->m_clientObject);
        if (!nearest.needsCollision(object->getBroadphaseHandle())) continue;
        nearest.Testing(e.node, e.set);
        btCollisionWorld::rayTestSingle(fromTrans, toTrans, object, object->getCollisionShape(), object->getWorldTransform(),
                                        nearest);
    }
}

}  // namespace morva
