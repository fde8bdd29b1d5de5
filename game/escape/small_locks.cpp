/*
 * Handles small obstacles that react to what touches them. The tunnel lock and the bolt each play
 * their clips and sound once and destroy their own object after a wait, with a latch set
 * beforehand to keep later events out. The plank spot stays in place and only switches its
 * collisions with the player off and on.
 */
#include "game/escape/small_locks.h"

#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/common/scene_refs.h"
#include "game/escape/lock_effects.h"

namespace morva {
namespace {

void PlayOneShotHere(Behaviour& self, const Ref<AudioClip>& clip) {
    if (auto* source = self.gameObject().GetComponent<AudioSource>())
        source->PlayOneShot(clip.get(), 1.0f);
    else
        Log::WarnOnce("\"" + self.gameObject().name() + "\" has no audio source for its sound");
}

// Ignoring works on pairs of colliders, so each of the object's own colliders has to be paired
// with the other one.
void IgnoreWith(GameObject& self, Collider& other, bool ignore) {
    for (Collider* own : self.GetComponents<Collider>()) Physics::IgnoreCollision(*own, other, ignore);
}

}  // namespace

void moveTunnellock::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player") || LockMoved) return;
    LockMoved = true;
    PlayOn(gameObject(), "TunnelLock");
    PlayOneShotHere(*this, ObjectLjud);
    // The lock object stays for kGoneSeconds more, and this lets the player pass through it
    // meanwhile.
    IgnoreWith(gameObject(), other, true);
    StartRoutine(Gone());
}

Routine moveTunnellock::Gone() {
    co_await Wait(kGoneSeconds);
    Destroy(&gameObject());
}

void SkjutplattaDoor::Update() {
    if (!doorUnlocked) return;
    // The flag is a request and is used up here; unlocked_ remembers that the bolt has been drawn.
    doorUnlocked = false;
    Unlock();
}

void SkjutplattaDoor::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("arrow") || doorUnlockedArrow) return;
    doorUnlockedArrow = true;
    Unlock();
}

// The bolt slides back once, however it was drawn; the door is an ordinary door from then on.
void SkjutplattaDoor::Unlock() {
    // The flag and the arrow both lead here, so the second of them must not replay the clips or
    // start another removal.
    if (unlocked_) return;
    unlocked_ = true;
    if (GameObject* door = Present(steelDoor, *this)) door->SetTag("innerdoorClosed");
    if (GameObject* part = Present(lockDel1, *this))
        if (auto* clips = part->GetComponent<Animation>()) clips->Play("skjutPlatta");
    if (GameObject* part = Present(lockDel2, *this))
        if (auto* clips = part->GetComponent<Animation>()) clips->Play("skjutPlattaDel1");
    PlayOneShotHere(*this, unlockLjud);
    StartRoutine(ljudlength());
}

Routine SkjutplattaDoor::ljudlength() {
    co_await Wait(kSoundSeconds);
    Destroy(&gameObject());
}

void SkjutplattaDoor::Reflect(TypeBuilder<SkjutplattaDoor>& t) {
    t.Field("doorUnlocked", &SkjutplattaDoor::doorUnlocked)
        .Field("doorUnlockedArrow", &SkjutplattaDoor::doorUnlockedArrow)
        .Field("steelDoor", &SkjutplattaDoor::steelDoor)
        .Field("lockDel1", &SkjutplattaDoor::lockDel1)
        .Field("lockDel2", &SkjutplattaDoor::lockDel2)
        .Field("unlockLjud", &SkjutplattaDoor::unlockLjud);
}

void plankaHitSpot::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) {
        IgnoreWith(gameObject(), other, true);
        // Kept because the event that restores collisions brings a different collider: the player
        // enters and is let through, then the next non-player collider to enter turns collisions
        // with the player back on.
        player_ = &other;
    } else if (player_) {
        IgnoreWith(gameObject(), *player_, false);
    }
}

MORVA_REGISTER(moveTunnellock, Behaviour)
MORVA_REGISTER(SkjutplattaDoor, Behaviour)
MORVA_REGISTER(plankaHitSpot, Behaviour)

}  // namespace morva
