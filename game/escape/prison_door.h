// The prison cell's door: it stands open until the camera slams and locks it on
// the player; its two hinge pins then become targets (pulled with the pliers),
// sparkle after 30 s, and with both out the door falls; Morva opens it when she
// comes for the player. The small volume inside the cell hides the player.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"

namespace morva {

class prisonDoorOpenClose : public Behaviour {
public:
    bool DoorOpen = true;     // the door starts open
    bool DoorMoving = false;
    Ref<AudioClip> doorOpen, doorClose, doorLockedLjud;
    bool doorLocked = false;  // locked by the prison camera
    bool sprint1Bort = false, sprint2Bort = false;  // the pins are out
    Ref<GameObject> sprint1, sprint2;    // the two hinge pins
    bool doorFree = false;               // both pins out: the door falls
    Ref<GameObject> sparcle1, sparcle2;  // sparkles on the pins
    Ref<GameObject> galler;              // the bars, whose collider closes the doorway once the door falls
    Ref<GameObject> gallerColliders;
    Ref<GameObject> doorTrigger;         // the volume at the cell door (morvaClosePrisondoor)
    Ref<GameObject> camSeeTrigger;       // the camera's view of the cell
    Ref<GameObject> camSound;            // the camera lamp, with camLampBlink
    Ref<GameObject> bottomCollider;
    bool doorOpenAgain = false;          // she has opened the cell (once)
    Ref<GameObject> morva;               // her object, with EnemyAIMorva

    void Awake() override { DoorOpen = true; }
    void Start() override { DoorOpen = true; }
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override { CollisionRule(other); }

    static void Reflect(TypeBuilder<prisonDoorOpenClose>& t);

private:
    void CollisionRule(Collider& other);
    std::vector<Collider*> colliders_;  // the door's colliders, looked up on every stay (storage kept)
    Routine timerDooropen();
    Routine timerDoorclosed();
    Routine doorLoose();
};

// A hinge pin of the cell door: once its clip has pulled it, it drops and is cleared away.
class sprintScript : public Behaviour {
public:
    bool sprintGone = false;
    Ref<GameObject> sparcle1;  // its sparkle

    void Update() override;

    static void Reflect(TypeBuilder<sprintScript>& t) {
        t.Field("sprintGone", &sprintScript::sprintGone).Field("sparcle1", &sprintScript::sparcle1);
    }

private:
    Routine sprintTimer();
};

// Inside the cell, out of her sight: the player hides while in this volume.
class closePrisonDoorSimple : public Behaviour {
public:
    Ref<GameObject> morva;  // her object, with EnemyAIMorva

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<closePrisonDoorSimple>& t) { t.Field("morva", &closePrisonDoorSimple::morva); }
};

}  // namespace morva
