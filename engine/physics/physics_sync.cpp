/*
 * Mirrors scene components into the Bullet world and back, keeping one slot per registered
 * collider, body and joint. Adding a component creates its slot and raises structureDirty_;
 * SyncStructure later sorts colliders into bodies or standalone objects and has the library
 * objects built. FollowTransforms then pushes changed shapes, settings and poses into Bullet, and
 * after the simulation WriteBackBodies copies free bodies to their transforms. SyncStructure must
 * run before FollowTransforms, which expects each body slot to hold a built btRigidBody. Changes
 * to static geometry are also gathered as world boxes for the navmesh.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/bullet_math.h"

namespace morva {

namespace {

// A collider's place among its object's components, in the low bits of its stable key;
// raising it allows more components per object before two keys could collide.
constexpr int kComponentIndexBits = 8;

// Ordering key that does not depend on where objects sit in memory, so runs repeat exactly.
uint64_t StableKey(const Collider* c) {
    uint64_t index = 0;
    const auto& comps = c->gameObject().components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == c) index = i;
    // The object id fills the high bits and the component index the low eight: id 5 with index 3
    // gives 5 * 256 + 3 = 1283.
    return (c->gameObject().id() << kComponentIndexBits) | (index & ((uint64_t(1) << kComponentIndexBits) - 1));
}

// Past this many boxes of static change no one took (a world without navigation), one box
// covers them all; raising it keeps more separate boxes for a later tile update.
constexpr size_t kMaxStaticChanges = 256;

}  // namespace

// ---------------- components in and out ----------------

ColliderSlot* PhysicsWorld::SlotOf(const Collider& c) const { return c.slot_; }
BodySlot* PhysicsWorld::BodyOf(const Rigidbody& rb) const { return rb.slot_; }

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->owner.collider = &c;
    slot->stableKey = StableKey(&c);
    // Stamped with the current step count, so NeedsRetest treats the collider as moved in the
    // coming step.
    Placed(slot->owner);
    c.slot_ = slot.get();
    colliders_.push_back(std::move(slot));
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    // Pairs and the collision object go while the slot is still alive; erasing it from colliders_
    // below destroys it.
    DropPairsOf(&c);
    DropStandalone(*s);
    if (s->body) {
        auto& parts = s->body->parts;
        parts.erase(std::remove(parts.begin(), parts.end(), s), parts.end());
        RebuildBody(*s->body);
    }
    if (s->isStaticGeometry) ++staticVersion_;
    c.slot_ = nullptr;
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [&](auto& p) { return p.get() == s; }),
                     colliders_.end());
    structureDirty_ = true;
}

// ignored_ is keyed by raw pointers and RemoveCollider leaves it alone, so ignored pairs last
// until this call. Without it, a new collider at the same address would inherit them.
void PhysicsWorld::ForgetCollider(const Collider& c) {
    for (auto it = ignored_.begin(); it != ignored_.end();)
        it = (it->first == &c || it->second == &c) ? ignored_.erase(it) : std::next(it);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rb;
    slot->owner.body = slot.get();
    Placed(slot->owner);
    rb.slot_ = slot.get();
    bodies_.push_back(std::move(slot));
    ++bodiesVersion_;
    structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    // Bullet constraints hold references to their bodies, so joints must go before the body does.
    DropJointsOf(b);
    // The parts outlive the body. With no body and no object of their own, they get a new home in
    // the next SyncStructure.
    for (ColliderSlot* part : b->parts) {
        DropPairsOf(part->collider);
        part->body = nullptr;
        part->childIndex = -1;
    }
    b->parts.clear();
    RemoveBodyFromWorld(*b);
    rb.slot_ = nullptr;
    ++bodiesVersion_;
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [&](auto& p) { return p.get() == b; }), bodies_.end());
    structureDirty_ = true;
}

void PhysicsWorld::AddJoint(HingeJoint& j) {
    if (j.slot_) return;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &j;
    j.slot_ = slot.get();
    joints_.push_back(std::move(slot));
    structureDirty_ = true;
}

void PhysicsWorld::RemoveJoint(HingeJoint& j) {
    JointSlot* s = j.slot_;
    if (!s) return;
    if (s->constraint) dynamics_->removeConstraint(s->constraint.get());
    // A sleeping body would stay hanging where the joint held it, so it is woken.
    if (s->a && s->a->body) s->a->body->activate(true);
    j.slot_ = nullptr;
    joints_.erase(std::remove_if(joints_.begin(), joints_.end(), [&](auto& p) { return p.get() == s; }), joints_.end());
}

// ---------------- keeping up with the components ----------------

void PhysicsWorld::SyncStructure() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    // Which body each solid collider moves with.
    auto& wanted = syncWanted_;
    // The list only grows, so the inner vectors keep their capacity; entries past bodies_.size()
    // are cleared and not read.
    if (wanted.size() < bodies_.size()) wanted.resize(bodies_.size());
    for (auto& parts : wanted) parts.clear();
    auto bodyIndex = [&](BodySlot* b) {
        for (size_t i = 0; i < bodies_.size(); ++i)
            if (bodies_[i].get() == b) return static_cast<int>(i);
        return -1;
    };
    auto& standalone = syncStandalone_;
    standalone.clear();
    for (auto& s : colliders_) {
        Collider& c = *s->collider;
        BodySlot* target = nullptr;
        // Triggers and character controllers stay standalone even under a Rigidbody.
        if (!c.isTrigger && !dynamic_cast<CharacterController*>(&c))
            if (Rigidbody* rb = c.attachedRigidbody()) target = rb->slot_;
        if (target) wanted[bodyIndex(target)].push_back(s.get());
        else standalone.push_back(s.get());
    }
    for (ColliderSlot* s : standalone) {
        if (s->body) {
            auto& parts = s->body->parts;
            parts.erase(std::remove(parts.begin(), parts.end(), s), parts.end());
            // Erasing the part can hide the change from the comparison below: if B leaves {A, B},
            // both parts and wanted are {A}. The zero version is what still marks the body as
            // changed.
            s->body->syncedVersion = 0;  // forces a rebuild below
            s->body = nullptr;
            s->childIndex = -1;
        }
        if (!s->object || s->signature != Signature(*s->collider)) MakeStandalone(*s);
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodySlot& b = *bodies_[i];
        bool changed = !b.body || b.parts != wanted[i] || b.syncedVersion == 0;
        // This runs for unchanged bodies too: a part that kept its standalone object would be in
        // the simulation twice.
        for (ColliderSlot* s : wanted[i])
            if (s->object) {
                DropPairsOf(s->collider);
                DropStandalone(*s);
            }
        if (!changed) continue;
        for (ColliderSlot* s : wanted[i]) s->body = &b;
        b.parts = wanted[i];
        RebuildBody(b);
    }
    // Joints come last because a constraint needs the btRigidBody objects that the loop above may
    // have just built.
    SyncJoints();
}

void PhysicsWorld::RefreshBody(BodySlot& b) {
    if (b.body && b.rigidbody->isKinematic != b.kinematic) RebuildBody(b);
}

// What a collider's shape was built from and where it sits: read every step to see what a
// script changed.
ShapeSignature PhysicsWorld::Signature(const Collider& c) const {
    ColliderGeometry g = c.Geometry();
    // The pose is left out, as transform versions track it. The mesh address is cut to 24 bits
    // because a float holds whole numbers of that size exactly; the index count helps tell apart
    // meshes whose low bits match.
    ShapeSignature sig = {static_cast<float>(g.kind), g.halfExtents.x, g.halfExtents.y, g.halfExtents.z,
                              g.radius, g.height, static_cast<float>(g.axis), g.center.x, g.center.y, g.center.z,
                              g.meshScale.x, g.meshScale.y, g.meshScale.z, c.isTrigger ? 1.0f : 0.0f,
                              c.gameObject().isStatic() ? 1.0f : 0.0f,
                              static_cast<float>(reinterpret_cast<uintptr_t>(g.mesh) & 0xffffff),
                              g.mesh ? static_cast<float>(g.mesh->indices.size()) : 0.0f};
    return sig;
}

btTransform PhysicsWorld::ColliderWorldTransform(const Collider& c, const ColliderGeometry& g) const {
    const Transform& t = c.transform();
    Quat rot = t.rotation();
    // The centre is an offset in the object's own axes, so it turns with the object: at position
    // (5, 0, 0), turned 180 degrees about y, a centre of (1, 0, 0) lands at (4, 0, 0).
    return btTransform(Bt(rot), Bt(t.position() + rot * g.center));
}

void PhysicsWorld::FollowTransforms() {
    for (auto& s : colliders_) {
        // Slots without an object are parts of a body, which the second loop handles.
        if (!s->object) continue;
        Collider& c = *s->collider;
        if (s->signature != Signature(c)) {
            MakeStandalone(*s);
            continue;
        }
        uint64_t v = c.transform().version();
        if (v == s->syncedVersion) continue;
        s->syncedVersion = v;
        // Must come before setWorldTransform, since the box is computed from the object's current
        // pose.
        if (s->isStaticGeometry) NoteStaticChange(*s->object);  // where it was
        s->object->setWorldTransform(ColliderWorldTransform(c, c.Geometry()));
        // The constructor turned off Bullet's refresh of all boxes, so an object that is not
        // active needs its broadphase box updated by hand.
        dynamics_->updateSingleAabb(s->object.get());
        Placed(s->owner);
        if (s->isStaticGeometry) {
            NoteStaticChange(*s->object);  // and where it is now
            ++staticVersion_;
        }
    }
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        Rigidbody& rb = *b.rigidbody;
        bool partsChanged = false;
        for (ColliderSlot* p : b.parts) partsChanged |= p->signature != Signature(*p->collider);
        if (partsChanged || rb.isKinematic != b.kinematic) {
            RebuildBody(b);
            continue;
        }
        if (rb.useGravity != b.gravity || rb.mass != b.mass) {
            ApplyBodySettings(b);
            // Gravity is held per body, so one with gravity off gets a zero vector; SetGravity
            // skips such bodies as well.
            b.body->setGravity(b.gravity ? Bt(gravity_) : btVector3(0, 0, 0));
        }
        uint64_t v = rb.transform().version();
        if (v == b.syncedVersion) continue;
        b.syncedVersion = v;
        btTransform pose(Bt(rb.transform().rotation()), Bt(rb.transform().position()));
        // Bullet reads a kinematic body's pose from its motion state during the step and derives
        // its velocity from the change, so only a free body has its world transform set directly.
        b.motion->setWorldTransform(pose);
        Placed(b.owner);
        if (!b.kinematic) {
            b.body->setWorldTransform(pose);
            b.body->activate(true);
        }
        dynamics_->updateSingleAabb(b.body.get());
    }
}

void PhysicsWorld::SyncTransforms() {
    SyncStructure();
    FollowTransforms();
}

void PhysicsWorld::WriteBackBodies() {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        // Kinematic bodies are driven by their transforms, and sleeping ones have not moved.
        if (b.kinematic || !b.body || !b.body->isActive()) continue;
        const btTransform& t = b.body->getWorldTransform();
        Transform& tr = b.rigidbody->transform();
        tr.SetPositionAndRotation(Mv(t.getOrigin()), Mv(t.getRotation()));
        // Records the version made by this write, or the next FollowTransforms would take it for a
        // script's move and wake the body again.
        b.syncedVersion = tr.version();
    }
}

// ---------------- the navmesh's input ----------------

void PhysicsWorld::NoteStaticChange(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // Nobody may be taking them (a world without navigation): past the limit, one box covers all.
    if (staticChanges_.size() >= kMaxStaticChanges) {
        auto& all = staticChanges_.front();
        Vec3 a = Mv(lo), b = Mv(hi);
        // From the 257th box on, the first entry is stretched and the list stays at 256. A first
        // box of (0,0,0) to (1,1,1) meeting (4,0,0) to (5,2,1) becomes (0,0,0) to (5,2,1).
        all.first = {std::min(all.first.x, a.x), std::min(all.first.y, a.y), std::min(all.first.z, a.z)};
        all.second = {std::max(all.second.x, b.x), std::max(all.second.y, b.y), std::max(all.second.z, b.z)};
        return;
    }
    staticChanges_.push_back({Mv(lo), Mv(hi)});
}

std::vector<std::pair<Vec3, Vec3>> PhysicsWorld::TakeStaticChanges() {
    std::vector<std::pair<Vec3, Vec3>> out;
    // The swap empties the stored list, so a change is handed out once, to whichever caller asks
    // first.
    out.swap(staticChanges_);
    return out;
}

std::vector<Collider*> PhysicsWorld::StaticSolidColliders() const {
    std::vector<Collider*> out;
    for (auto& s : colliders_)
        if (s->isStaticGeometry && s->object) out.push_back(s->collider);
    return out;
}

}  // namespace morva
