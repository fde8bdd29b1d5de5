#include "engine/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"

namespace morva {

namespace {

// Passes at most that push the capsule out of what it overlaps; raising it frees it from
// deeper or more tangled overlaps at the cost of more contact tests.
constexpr int kMaxDepenetrationPasses = 4;
// Metres pushed beyond the measured overlap in each pass; raising it clears overlaps in
// fewer passes but jolts the capsule further.
constexpr float kDepenetrationMargin = 0.001f;
// The thinnest overlap (metres) worth pushing out of; raising it leaves deeper overlaps be.
constexpr float kMinPenetration = 1e-4f;
// The least skin width (metres) whatever the controller says; raising it keeps the capsule
// further from every surface.
constexpr float kMinSkinWidth = 0.001f;
// A move or sweep shorter than this squared length (square metres) is no move; raising it
// ignores larger creeping moves.
constexpr float kMinMoveSqrLength = 1e-12f;
// A surface facing against the sweep by less than this (cosine) is grazed or being left, not
// met; raising it ignores more glancing surfaces.
constexpr float kGrazingCosine = 1e-4f;
// A normal whose y is beyond this counts as ground below (or a ceiling above, negated);
// raising it counts only flatter surfaces as floors and ceilings.
constexpr float kFloorNormalY = 0.7f;
// A wall normal flattened onto the ground shorter than this squared length gives no slide
// direction; raising it stops the slide on steeper walls.
constexpr float kMinWallNormalSqrLength = 1e-8f;
// Skins the step down probes below the move, so resting a skin above the floor still counts
// as standing on it; raising it snaps to ground from higher up.
constexpr float kGroundProbeSkins = 2;
// Ground whose normal y is at least this leaves the capsule grounded; raising it counts only
// flatter ground.
constexpr float kGroundedNormalY = 0.05f;

// The capsule meets only solids: not itself, not triggers.
bool SolidToTheCapsule(const btBroadphaseProxy* proxy, const btCollisionObject* self) {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == self || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    return (proxy->m_collisionFilterGroup & (PhysicsGroup::kStatic | PhysicsGroup::kMoving | PhysicsGroup::kDynamic)) != 0;
}

// Nearest solid surface a convex shape meets on its way, skipping itself,
// triggers, ignored pairs and surfaces it is already leaving.
template <class Hit>
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld& physics;
    const btCollisionObject* self;
    const Collider* selfCollider;
    btVector3 direction;
    Hit best;
    SweepCallback(const PhysicsWorld& p, const btCollisionObject* s, const Collider* c, btVector3 d)
        : physics(p), self(s), selfCollider(c), direction(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return SolidToTheCapsule(proxy, self); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) > -kGrazingCosine) return m_closestHitFraction;  // grazing or moving away
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        auto* owner = static_cast<const PhysicsOwner*>(r.m_hitCollisionObject->getUserPointer());
        int child = owner && owner->body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = physics.ColliderOf(r.m_hitCollisionObject, child);
        if (!c || physics.IsIgnored(c, selfCollider)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best.hit = true;
        best.fraction = r.m_hitFraction;
        best.normal = Mv(n).Normalized();
        best.point = Mv(r.m_hitPointLocal);
        best.collider = c;
        return r.m_hitFraction;
    }
};

// The deepest overlap of the capsule with a solid, and the way out of it.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& physics;
    const btCollisionObject* self;
    const Collider* selfCollider;
    float depth = 0;
    Vec3 push;
    PenetrationCallback(const PhysicsWorld& p, const btCollisionObject* s, const Collider* c)
        : physics(p), self(s), selfCollider(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return SolidToTheCapsule(proxy, self); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        float d = cp.getDistance();
        if (d >= -kMinPenetration || -d <= depth) return 0;
        bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* owner = static_cast<const PhysicsOwner*>(other->getUserPointer());
        int child = owner && owner->body ? (selfIsA ? index1 : index0) : -1;
        Collider* c = physics.ColliderOf(other, child);
        if (!c || physics.IsIgnored(c, selfCollider)) return 0;
        depth = -d;
        push = Mv(selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        return 0;
    }
};

int Classify(Vec3 n) {
    if (n.y > kFloorNormalY) return CollisionFlags::kBelow;
    if (n.y < -kFloorNormalY) return CollisionFlags::kAbove;
    return CollisionFlags::kSides;
}

}  // namespace

int PhysicsWorld::MoveCharacter(CharacterController& cc, Vec3 motion) {
    SyncStructure();
    ColliderSlot* s = cc.slot_;
    if (!s || !s->object) {
        cc.transform().Translate(motion);
        return CollisionFlags::kNone;
    }
    if (s->signature != Signature(cc)) MakeStandalone(*s);
    return CharacterMover(*this, *s, cc, motion).Run();
}

CharacterMover::CharacterMover(PhysicsWorld& physics, ColliderSlot& slot, CharacterController& cc, Vec3 motion)
    : physics_(physics),
      slot_(slot),
      cc_(cc),
      object_(*slot.object),
      shape_(*static_cast<btConvexShape*>(slot.shape.get())),
      motion_(motion),
      horizontal_(motion.x, 0, motion.z),
      rotation_(cc.transform().rotation()),
      center_(cc.Geometry().center),
      start_(cc.transform().position() + rotation_ * center_),
      skin_(std::max(cc.skinWidth, kMinSkinWidth)),
      walkable_(std::cos(Clamp(cc.slopeLimit, 0.0f, 90.0f) * kDegToRad)),
      pos_(start_) {}

int CharacterMover::Run() {
    Depenetrate();
    StepUp();
    Slide();
    StepDown();
    return Report();
}

// Steps out of anything the capsule was put into (a height change, a moving door).
void CharacterMover::Depenetrate() {
    for (int i = 0; i < kMaxDepenetrationPasses; ++i) {
        Place(pos_);
        PenetrationCallback pc(physics_, &object_, &cc_);
        physics_.dynamics_->contactTest(&object_, pc);
        if (pc.depth <= 0) break;
        pos_ += pc.push * (pc.depth + kDepenetrationMargin);
    }
}

// Rises by the step height (so low steps are walked over) and any upward part of the move.
void CharacterMover::StepUp() {
    const bool movingSideways = horizontal_.SqrLength() > kMinMoveSqrLength;
    float stepUp = movingSideways ? std::max(cc_.stepOffset, 0.0f) : 0.0f;
    rise_ = std::max(motion_.y, 0.0f);
    float up = stepUp + rise_;
    float climbed = 0;
    if (up > 0) {
        Hit h = Sweep(pos_, Vec3::Up() * up);
        climbed = h.hit ? std::max(0.0f, h.fraction * up - skin_) : up;
        pos_.y += climbed;
        if (h.hit && climbed < rise_) {
            flags_ |= CollisionFlags::kAbove;
            Record(h);
        }
    }
    steppedUp_ = std::max(0.0f, climbed - rise_);
}

// Moves sideways, sliding along what it meets (walls push only sideways, never up).
void CharacterMover::Slide() {
    Vec3 remaining = horizontal_;
    for (int i = 0; i < kMaxSlides && remaining.SqrLength() > kMinMoveSqrLength; ++i) {
        Hit h = Sweep(pos_, remaining);
        float len = remaining.Length();
        Vec3 dir = remaining / len;
        if (!h.hit) {
            pos_ += remaining;
            break;
        }
        float moved = std::max(0.0f, h.fraction * len - skin_);
        pos_ += dir * moved;
        flags_ |= CollisionFlags::kSides;
        Record(h);
        Vec3 left = dir * (len - moved);
        Vec3 n(h.normal.x, 0, h.normal.z);
        if (n.SqrLength() < kMinWallNormalSqrLength) break;
        n = n.Normalized();
        remaining = left - n * Dot(left, n);
        if (Dot(remaining, horizontal_) <= 0) break;
    }
}

// Comes back down over the step, and by any downward part of the move.
void CharacterMover::StepDown() {
    float down = steppedUp_ + std::max(-motion_.y, 0.0f);
    if (down <= 0) return;
    float probe = down + skin_ * kGroundProbeSkins;
    Hit h = Sweep(pos_, Vec3::Up() * -probe);
    if (!h.hit) {
        pos_.y -= down;
        return;
    }
    pos_.y -= Clamp(h.fraction * probe - skin_, 0.0f, down);
    int side = Classify(h.normal);
    flags_ |= side == CollisionFlags::kBelow || h.normal.y >= walkable_ ? CollisionFlags::kBelow : side;
    grounded_ = h.normal.y > kGroundedNormalY;
    Record(h);
}

// Puts the capsule where the move ended, tells the controller, and then the scripts on the
// mover what it touched.
int CharacterMover::Report() {
    WriteBack();
    TellScripts();
    return flags_;
}

void CharacterMover::WriteBack() {
    Place(pos_);
    physics_.dynamics_->updateSingleAabb(&object_);
    physics_.Placed(slot_.owner);
    Transform& t = cc_.transform();
    t.SetPosition(pos_ - rotation_ * center_);
    slot_.syncedVersion = t.version();
    float dt = physics_.world_.deltaTime();
    cc_.velocity_ = dt > 0 ? (pos_ - start_) / dt : Vec3{};
    cc_.grounded_ = grounded_;
    cc_.flags_ = flags_;
}

void CharacterMover::TellScripts() {
    if (touchedCount_ == 0) return;
    physics_.ReceiversOf(slot_);
    for (size_t i = 0; i < touchedCount_; ++i) {
        const ControllerColliderHit& hit = touched_[i];
        // A callback may change the mover's scripts: the list is read afresh for each hit.
        for (size_t k = 0; k < slot_.hitListeners.size() && physics_.SlotOf(cc_) == &slot_; ++k) {
            auto [b, listener] = slot_.hitListeners[k];
            if (!b->isActiveAndEnabled()) continue;
            physics_.world_.Guard(*b, "OnControllerColliderHit", [&] { listener->OnControllerColliderHit(hit); });
        }
    }
}

void CharacterMover::Place(Vec3 p) { object_.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(p))); }

CharacterMover::Hit CharacterMover::Sweep(Vec3 from, Vec3 delta) const {
    SweepCallback<Hit> cb(physics_, &object_, &cc_, Bt(delta.Normalized()));
    if (delta.SqrLength() < kMinMoveSqrLength) return cb.best;
    btTransform a(btQuaternion::getIdentity(), Bt(from)), b(btQuaternion::getIdentity(), Bt(from + delta));
    physics_.dynamics_->convexSweepTest(&shape_, a, b, cb, 0.0f);
    return cb.best;
}

void CharacterMover::Record(const Hit& h) {
    if (!h.collider || touchedCount_ == touched_.size()) return;
    ControllerColliderHit& hit = touched_[touchedCount_++];
    hit = ControllerColliderHit{};
    hit.controller = &cc_;
    hit.collider = h.collider;
    hit.gameObject = &h.collider->gameObject();
    hit.rigidbody = h.collider->attachedRigidbody();
    hit.point = h.point;
    hit.normal = h.normal;
    hit.moveDirection = motion_.Normalized();
    hit.moveLength = motion_.Length();
}

}  // namespace morva
