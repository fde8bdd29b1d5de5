/*
 * Turns the contacts Bullet found in a step into trigger and collision callbacks, and keeps the
 * list of collider pairs that ignore each other. CollectEvents matches the current contacts
 * against the pair table, which remembers earlier steps, and works out what began, lasted or
 * ended. The results are queued first and delivered afterwards, because callbacks may disable
 * colliders or change the pair table. Ignored pairs are filtered both for whole collision objects
 * and for single colliders.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/bullet_math.h"

namespace morva {

// ---------------- ignored pairs ----------------

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    if (ignored_.empty() || !a || !b) return false;
    // The lower address goes first, as in IgnoreCollision, so the order of the arguments does not
    // matter.
    return ignored_.count(a < b ? std::make_pair(a, b) : std::make_pair(b, a)) > 0;
}

// True when every collider of one object ignores every collider of the other. If a body has three
// parts and two of them ignore the other side, the objects are still tested, and CollectEvents
// leaves the ignored parts out of the events.
bool PhysicsWorld::ObjectsIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
    if (ignored_.empty()) return false;
    auto* oa = static_cast<const PhysicsOwner*>(a->getUserPointer());
    auto* ob = static_cast<const PhysicsOwner*>(b->getUserPointer());
    if (!oa || !ob) return false;
    // The colliders of a collision object, read in place (this runs for every pair tested).
    auto count = [](const PhysicsOwner* o) -> size_t { return o->collider ? 1 : o->body ? o->body->parts.size() : 0; };
    auto at = [](const PhysicsOwner* o, size_t i) -> const Collider* {
        return o->collider ? o->collider : o->body->parts[i]->collider;
    };
    const size_t na = count(oa), nb = count(ob);
    // Without this check an object with no colliders would pass the loops untested and count as
    // ignored.
    if (na == 0 || nb == 0) return false;
    for (size_t i = 0; i < na; ++i)
        for (size_t j = 0; j < nb; ++j)
            if (!IsIgnored(at(oa, i), at(ob, j))) return false;
    return true;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    // A collider cannot be paired with itself.
    if (&a == &b) return;
    auto key = &a < &b ? std::make_pair(&a, &b) : std::make_pair(&b, &a);
    if (ignore) ignored_.insert(key);
    else ignored_.erase(key);
    if (!ignore) return;
    // Forget contacts the pair already has, so nothing of it reaches the solver or the triggers.
    ColliderSlot* sa = a.slot_;
    ColliderSlot* sb = b.slot_;
    // A collider is represented by its own object or, as part of a body, by the body's shared one.
    auto objectOf = [](ColliderSlot* s) -> btCollisionObject* {
        if (!s) return nullptr;
        if (s->object) return s->object.get();
        return s->body && s->body->body ? s->body->body.get() : nullptr;
    };
    btCollisionObject* oa = objectOf(sa);
    btCollisionObject* ob = objectOf(sb);
    // An object has a broadphase handle only while it is in the world; without both handles there
    // is no cached pair to look up.
    if (oa && ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle()) {
        auto* cache = broadphase_->getOverlappingPairCache();
        // Cleaning frees the pair's cached contacts. For compound bodies that covers their other
        // parts too, whose contacts are found again in the next collision pass.
        if (btBroadphasePair* pair = cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle()))
            cache->cleanOverlappingPair(*pair, dispatcher_.get());
    }
    // Erasing the entry also means no exit event follows, since exits are made from entries still
    // in the table.
    pairs_.EraseIf([&](const PairTable::Entry& e) { return (e.a == &a && e.b == &b) || (e.a == &b && e.b == &a); });
}

void PhysicsWorld::DropPairsOf(const Collider* c) {
    pairs_.EraseIf([&](const PairTable::Entry& e) { return e.a == c || e.b == c; });
}

// ---------------- events ----------------

const std::vector<Behaviour*>& PhysicsWorld::ReceiversOf(ColliderSlot& s) {
    // The list is reused until the world's structure or the set of bodies changes, so the scan
    // over components does not run for each event.
    if (s.receiversVersion == world_.structureVersion() && s.receiversBodies == bodiesVersion_) return s.receivers;
    s.receiversVersion = world_.structureVersion();
    s.receiversBodies = bodiesVersion_;
    s.receivers.clear();
    s.hitListeners.clear();
    Collider& c = *s.collider;
    auto collect = [&](GameObject& o, bool own) {
        for (auto& comp : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) {
                s.receivers.push_back(b);
                // Hit listeners come from the collider's own object only, whereas receivers also
                // include those on the attached body's object.
                if (auto* listener = dynamic_cast<ControllerHitListener*>(b); listener && own)
                    s.hitListeners.push_back({b, listener});
            }
    };
    collect(c.gameObject(), true);
    // A body on the collider's own object is skipped, otherwise its behaviours would be called
    // twice.
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) collect(rb->gameObject(), false);
    return s.receivers;
}

// Lets CollectEvents leave out stay events that no receiver handles, as they would otherwise be
// queued on each step of an overlap.
bool PhysicsWorld::AnyStayHandler(ColliderSlot& s) {
    for (Behaviour* b : ReceiversOf(s))
        if (b->handlesTriggerStay()) return true;
    return false;
}

// Runs through the contact manifolds and marks each touching pair as seen in this step. An entry
// first seen now is an enter, and one not seen now is an exit.
void PhysicsWorld::CollectEvents() {
    const uint64_t step = steps_;
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        // The deepest point: touching or inside counts as overlapping.
        int deepest = 0;
        for (int k = 1; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& p = m->getContactPoint(deepest);
        // Negative distances mean penetration, so of -0.02 and 0.01 the first is the deepest. A
        // positive one means the shapes are near but still apart.
        if (p.getDistance() > 0.0f) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        Collider* ca = ColliderOf(oa, p.m_index0);
        Collider* cb = ColliderOf(ob, p.m_index1);
        if (!ca || !cb || ca == cb || !ca->slot_ || !cb->slot_ || IsIgnored(ca, cb)) continue;
        // A destroyed object leaves the physics at once, without exit events.
        if (ca->gameObject().markedForDestroy() || cb->gameObject().markedForDestroy()) continue;
        const bool trigger = (oa->getCollisionFlags() | ob->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        Vec3 point = Mv(p.getPositionWorldOnB());
        Vec3 normal = Mv(p.m_normalWorldOnB);  // points from B towards A
        Vec3 va, vb;
        if (trigger) {
            // Only the trigger side needs to be a trigger; two static colliders never pair (broadphase groups).
            if (!ca->isTrigger && !cb->isTrigger) continue;
        } else {
            auto* ownerA = static_cast<const PhysicsOwner*>(oa->getUserPointer());
            auto* ownerB = static_cast<const PhysicsOwner*>(ob->getUserPointer());
            bool dynamicA = ownerA && ownerA->body && !ownerA->body->kinematic;
            bool dynamicB = ownerB && ownerB->body && !ownerB->body->kinematic;
            // Contact events need at least one free body; kinematic and standalone colliders
            // touching each other report nothing.
            if (!dynamicA && !dynamicB) continue;
            if (dynamicA) va = Mv(ownerA->body->body->getLinearVelocity());
            if (dynamicB) vb = Mv(ownerB->body->body->getLinearVelocity());
        }
        uint64_t ka = ca->slot_->stableKey, kb = cb->slot_->stableKey;
        // The side with the lower stable key becomes `a`, whichever order Bullet used. The normal
        // is negated with the swap so that it still points from b towards a.
        if (kb < ka) {
            std::swap(ca, cb);
            std::swap(ka, kb);
            std::swap(va, vb);
            normal = -normal;
        }
        PairTable::Entry* e = pairs_.Find(ca, cb, !trigger);
        // Point, normal and velocity are taken when the pair first appears. Later manifolds and
        // steps of the same pair just refresh `seen`.
        if (!e) {
            e = &pairs_.Insert(ca, cb, ka, kb, !trigger);
            e->fresh = true;
            e->point = point;
            e->normal = normal;
            // Velocity of b as seen from a: with a at 1 and b at -3 along x, it is -4.
            e->relativeVelocity = vb - va;
        }
        e->seen = step;
    }

    // Enter and stay in key order, then exits, then new contacts: the order scripts hear them in.
    events_.clear();
    for (uint32_t index : pairs_.order()) {
        PairTable::Entry& e = pairs_.at(index);
        if (e.contact || e.seen != step) continue;
        if (e.fresh) events_.push_back({PendingEvent::Enter, e.a, e.b, {}, {}, {}});
        else if (AnyStayHandler(*e.a->slot_) || AnyStayHandler(*e.b->slot_))
            events_.push_back({PendingEvent::Stay, e.a, e.b, {}, {}, {}});
    }
    for (uint32_t index : pairs_.order()) {
        const PairTable::Entry& e = pairs_.at(index);
        // Contact pairs get no exit event; their entries simply disappear below.
        if (!e.contact && e.seen != step) events_.push_back({PendingEvent::Exit, e.a, e.b, {}, {}, {}});
    }
    for (uint32_t index : pairs_.order()) {
        PairTable::Entry& e = pairs_.at(index);
        if (e.contact && e.fresh && e.seen == step)
            events_.push_back({PendingEvent::CollisionEnter, e.a, e.b, e.point, e.normal, e.relativeVelocity});
        // Cleared for trigger pairs as well, so their next step counts as a stay rather than
        // another enter.
        e.fresh = false;
    }
    // Must follow the exit loop, which needs the stale entries, and precede Deliver, whose
    // callbacks may erase from the table themselves. A pair that parts and touches again gets a
    // new entry and a new enter event.
    pairs_.EraseIf([&](const PairTable::Entry& e) { return e.seen != step; });
    Deliver();
}

void PhysicsWorld::Deliver() {
    // Colliders are only freed at the end of the frame, so the raw pointers stay valid here;
    // one switched off by a callback has lost its slot.
    auto live = [](const Collider* c) {
        return c->slot_ && c->isActiveAndEnabled() && !c->gameObject().markedForDestroy();
    };
    for (size_t i = 0; i < events_.size(); ++i) {
        // Works on a copy, so the event stays intact whatever a callback does to the queue.
        const PendingEvent e = events_[i];
        for (int side = 0; side < 2; ++side) {
            if (!live(e.a) || !live(e.b)) break;  // a callback switched one of them off: the rest is dropped
            Collider& self = side == 0 ? *e.a : *e.b;
            Collider& other = side == 0 ? *e.b : *e.a;
            ColliderSlot* slot = self.slot_;
            const std::vector<Behaviour*>& receivers = ReceiversOf(*slot);
            for (size_t r = 0;; ++r) {
                // A callback that switched this collider off freed its slot and the receiver list with it.
                if (!live(e.a) || !live(e.b) || self.slot_ != slot || r >= receivers.size()) break;
                Behaviour* b = receivers[r];
                if (!b->isActiveAndEnabled()) continue;
                // Starting a behaviour can run script code, so both colliders and the slot are
                // checked again before the callback.
                if (!world_.StartIfPending(*b) || !live(e.a) || !live(e.b) || self.slot_ != slot) continue;
                switch (e.kind) {
                    case PendingEvent::Enter: world_.Guard(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); }); break;
                    case PendingEvent::Stay: world_.Guard(*b, "OnTriggerStay", [&] { b->OnTriggerStay(other); }); break;
                    case PendingEvent::Exit: world_.Guard(*b, "OnTriggerExit", [&] { b->OnTriggerExit(other); }); break;
                    case PendingEvent::CollisionEnter: {
                        Collision c;
                        c.collider = &other;
                        c.gameObject = &other.gameObject();
                        c.rigidbody = other.attachedRigidbody();
                        c.point = e.point;
                        // The stored values are from a's point of view, with the normal towards a
                        // and the velocity of b relative to a. For b both are negated: a normal of
                        // (0,1,0) reaches it as (0,-1,0).
                        c.normal = side == 0 ? e.normal : -e.normal;
                        c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
                        world_.Guard(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(c); });
                        break;
                    }
                }
            }
        }
    }
}

}  // namespace morva
