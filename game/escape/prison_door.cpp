/*
 * Drives the cell door by watching which animation clip is playing: Update turns a newly seen clip
 * into a state change, and a routine finishes that change after a delay. The door's tag doubles as
 * state, since the sparkle step tests it again after its wait. Once both pin flags are set, Update
 * starts the final fall and stops following clips. The pins run their own drop and removal, and a
 * separate volume only sets or clears the hiding flag on Morva's controller.
 */
#include "game/escape/prison_door.h"

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/noise.h"
#include "game/enemy/prison_camera.h"
#include "game/escape/openable_doors.h"

namespace morva {

namespace {
constexpr float kSettle = 1.0f;        // seconds from the clip to the new state
constexpr float kSparkleAfter = 30.0f;  // seconds in the locked cell before the pins sparkle
constexpr float kFallsAfter = 2.0f;     // seconds from the second pin to the fall
constexpr float kGoneAfter = 15.0f;     // seconds the fallen door lies there
constexpr float kPinDrops = 1.0f;
// Counted from the drop, so a pin is destroyed about 6 s after its clip is first seen (1 + 5).
constexpr float kPinGone = 5.0f;

// The name lookup only tests that such an object exists; the tag goes to the object behind the
// reference, and a null reference is skipped.
void TagIfThere(const char* name, const Ref<GameObject>& pin, const char* tag) {
    if (!Find(name)) return;
    if (GameObject* p = pin.get()) p->SetTag(tag);
}
}  // namespace

void prisonDoorOpenClose::Reflect(TypeBuilder<prisonDoorOpenClose>& t) {
    t.Field("DoorOpen", &prisonDoorOpenClose::DoorOpen)
        .Field("DoorMoving", &prisonDoorOpenClose::DoorMoving)
        .Field("doorOpen", &prisonDoorOpenClose::doorOpen)
        .Field("doorClose", &prisonDoorOpenClose::doorClose)
        .Field("doorLockedLjud", &prisonDoorOpenClose::doorLockedLjud)
        .Field("doorLocked", &prisonDoorOpenClose::doorLocked)
        .Field("sprint1Bort", &prisonDoorOpenClose::sprint1Bort)
        .Field("sprint2Bort", &prisonDoorOpenClose::sprint2Bort)
        .Field("sprint1", &prisonDoorOpenClose::sprint1)
        .Field("sprint2", &prisonDoorOpenClose::sprint2)
        .Field("doorFree", &prisonDoorOpenClose::doorFree)
        .Field("sparcle1", &prisonDoorOpenClose::sparcle1)
        .Field("sparcle2", &prisonDoorOpenClose::sparcle2)
        .Field("galler", &prisonDoorOpenClose::galler)
        .Field("gallerColliders", &prisonDoorOpenClose::gallerColliders)
        .Field("doorTrigger", &prisonDoorOpenClose::doorTrigger)
        .Field("camSeeTrigger", &prisonDoorOpenClose::camSeeTrigger)
        .Field("camSound", &prisonDoorOpenClose::camSound)
        .Field("bottomCollider", &prisonDoorOpenClose::bottomCollider)
        .Field("doorOpenAgain", &prisonDoorOpenClose::doorOpenAgain)
        .Field("morva", &prisonDoorOpenClose::morva);
}

void prisonDoorOpenClose::Update() {
    // 5. Both pins out: the door comes loose, once.
    if (sprint1Bort && sprint2Bort) {
        // The pin flags can stay set on later frames, so doorFree is the latch that keeps a second
        // doorLoose from starting.
        if (!doorFree) {
            doorFree = true;
            StartRoutine(doorLoose());
        }
        return;
    }
    auto* anim = gameObject().GetComponent<Animation>();
    if (!anim) return;
    auto sound = [&](const Ref<AudioClip>& clip) {
        if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayOneShot(clip.get());
    };
    // 2.1 Closed: Morva's clip opens it.
    if (!DoorOpen) {
        // Setting DoorOpen in the same step makes this a one-time reaction: the clip can play over
        // many frames, but the sound and the routine must start once.
        if (anim->IsPlaying("prisondoorOpen")) {
            sound(doorOpen);
            DoorOpen = DoorMoving = true;
            gameObject().SetTag("Untagged");
            StartRoutine(timerDooropen());
        } else {
            DoorMoving = false;
        }
    }
    // 2.2 Open: the camera's clip slams it.
    if (DoorOpen) {
        if (anim->IsPlaying("prisondoorClose")) {
            sound(doorClose);
            DoorOpen = false;
            DoorMoving = true;
            gameObject().SetTag("Untagged");
            StartRoutine(timerDoorclosed());
        } else {
            DoorMoving = false;
        }
    }
    // 2.3 A rattle on the locked door (the door button sounds it).
    if (!DoorOpen && !doorLocked && anim->IsPlaying("prisondoorLocked")) doorLocked = true;
}

Routine prisonDoorOpenClose::timerDooropen() {
    co_await Wait(kSettle);
    DoorMoving = false;
    TagIfThere("Sprint1", sprint1, "Untagged");
    TagIfThere("Sprint2", sprint2, "Untagged");
    if (Find("Sparkle1")) SetActive(sparcle1, false, *this);
    if (Find("Sparkle2")) SetActive(sparcle2, false, *this);
}

// Works in two stages. One second after the slam the door is tagged as locked and the pins become
// targets; 30 s after that, so about 31 s after the slam, the sparkles come on if the door still
// has its locked tag.
Routine prisonDoorOpenClose::timerDoorclosed() {
    co_await Wait(kSettle);
    gameObject().SetTag("prisondoorlocked");
    SetActive(doorTrigger, true, *this);
    // The pins become targets for the pliers.
    TagIfThere("Sprint1", sprint1, "sprint1");
    TagIfThere("Sprint2", sprint2, "sprint2");
    doorLocked = false;
    DoorMoving = false;
    co_await Wait(kSparkleAfter);
    // Still locked in: the pins sparkle to show where to work.
    if (!gameObject().CompareTag("prisondoorlocked")) co_return;
    if (Find("Sprint1")) SetActive(sparcle1, true, *this);
    if (Find("Sprint2")) SetActive(sparcle2, true, *this);
}

// Swaps the barriers before the door moves: the bars' collider is switched on at once, while the
// door comes loose 2 s later. The door is destroyed 15 s after that, about 17 s after both pins
// were out.
Routine prisonDoorOpenClose::doorLoose() {
    if (GameObject* bars = Present(galler, *this))
        if (auto* c = bars->GetComponent<Collider>()) c->SetEnabled(true);
    SetActive(gallerColliders, false, *this);
    SetActive(camSeeTrigger, false, *this);
    co_await Wait(kFallsAfter);
    SetActive(doorTrigger, false, *this);
    if (auto* enemy = MorvaController(morva, *this)) enemy->playerInPrison = false;
    // The door falls out of its frame.
    if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetKinematic(false);
    for (MeshCollider* mesh : gameObject().GetComponentsInChildren<MeshCollider>(true)) mesh->convex = true;
    gameObject().SetTag("Untagged");
    if (Find("Kameralampa"))
        if (auto* lamp = ComponentOf<camLampBlink>(camSound, *this)) lamp->soundOff = true;
    co_await Wait(kGoneAfter);
    Destroy(&gameObject());
}

void prisonDoorOpenClose::OnTriggerEnter(Collider& other) {
    // 6. She comes for the player and opens the cell, once.
    if (other.CompareTag("morva") && !doorFree && !doorOpenAgain) {
        auto* enemy = MorvaController(morva, *this);
        // Any one of the three signs is enough. If none holds, doorOpenAgain stays false and a
        // later entry can still open the cell.
        if (enemy && (enemy->seePlayer || enemy->morvaIsFollow || enemy->morvaHearObject)) {
            doorOpenAgain = true;
            // DoorOpen is not touched here: on a closed door, Update sees this clip playing and
            // then changes the state, the sound and the tag.
            if (auto* anim = gameObject().GetComponent<Animation>()) anim->Play("prisondoorOpen");
            SetActive(doorTrigger, false, *this);
            enemy->playerInPrison = false;
            SetActive(camSeeTrigger, false, *this);
        }
    }
    CollisionRule(other);
}

// As the house's doors: the player passes through the moving door and collides with it once it is still.
void prisonDoorOpenClose::CollisionRule(Collider& other) {
    // While the door counts as moving, the player gets ignore = true and other colliders are left
    // as they are; otherwise whoever touches it gets ignore = false.
    const bool ignore = DoorMoving && other.CompareTag("Player");
    if (DoorMoving && !ignore) return;
    IgnoreDoorCollisions(gameObject(), other, ignore, colliders_);
}

// ---------------------------------------------------------------- pins

void sprintScript::Update() {
    // sprintGone is set when the clip is first seen, so the timer starts once however many frames
    // the clip lasts.
    if (sprintGone) return;
    auto* anim = gameObject().GetComponent<Animation>();
    if (!anim || !anim->IsPlaying("sprintAnim")) return;
    sprintGone = true;
    StartRoutine(sprintTimer());
}

Routine sprintScript::sprintTimer() {
    co_await Wait(kPinDrops);
    if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetKinematic(false);
    SetActive(sparcle1, false, *this);
    co_await Wait(kPinGone);
    Destroy(&gameObject());
}

// ---------------------------------------------------------------- the cell's hiding volume

void closePrisonDoorSimple::OnTriggerEnter(Collider& other) {
    // Only the player counts, so other colliders crossing the volume leave the hiding flag alone.
    if (!other.CompareTag("Player")) return;
    if (auto* enemy = MorvaController(morva, *this)) enemy->playerHiding = true;
}

void closePrisonDoorSimple::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* enemy = MorvaController(morva, *this)) enemy->playerHiding = false;
}

MORVA_REGISTER(prisonDoorOpenClose, Behaviour)
MORVA_REGISTER(sprintScript, Behaviour)
MORVA_REGISTER(closePrisonDoorSimple, Behaviour)

}  // namespace morva
