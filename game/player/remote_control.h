// The remote control: while it is held its button clicks; from close by the
// small remote-locked door unlocks for good (lock open, lamp green), from
// afar a "get closer" text shows for 3.0 s.
#pragma once

#include "engine/core/registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/controls.h"

namespace morva {

// The volume by the remote-controlled lock: is the player close enough.
class remoteLocktrigger : public Behaviour {
public:
    bool playerNearDoorLock = false;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<remoteLocktrigger>& t) {
        t.Field("playerNearDoorLock", &remoteLocktrigger::playerNearDoorLock);
    }
};

// Hides the "get closer" text 3.0 s after the remote restarts it.
class remoteTextScript : public Behaviour {
public:
    Ref<GameObject> needToGetCloserText;
    bool textTimerOnOff = false;
    float textTimer = 0;

    static constexpr float kShowSeconds = 3.0f;

    void Update() override;

    static void Reflect(TypeBuilder<remoteTextScript>& t) {
        t.Field("needToGetCloserText", &remoteTextScript::needToGetCloserText)
            .Field("textTimerOnOff", &remoteTextScript::textTimerOnOff)
            .Field("textTimer", &remoteTextScript::textTimer);
    }
};

// The remote's use button. Its click handler is registered when the script
// starts (the scene binds nothing to the button, or a click would count twice).
class UseRemote : public Behaviour {
public:
    Ref<GameObject> doorLock;            // carries remoteLocktrigger
    Ref<MeshRenderer> lamp;              // red while locked, green once unlocked
    Ref<GameObject> doorLockCollider;    // blocks the door's handle while locked
    Ref<GameObject> lockSound;           // sounds when switched on
    Ref<GameObject> door;                // retagged an ordinary small door
    Ref<GameObject> doorLockOpen, doorLockClosed;  // the lock's two models
    Ref<GameObject> soundHolder;         // carries soundEffects
    Ref<GameObject> needToGetCloserText;
    Ref<GameObject> remoteTextHolder;    // carries remoteTextScript
    bool doorUnlocked = false;
    Ref<Button> btn1;
    bool textTimerOnOff = false;  // declared by the scenes; the text holder keeps the timer
    float textTimer = 0;

    void Start() override;
    // A press of the remote's button.
    void TaskOnClick();

    static void Reflect(TypeBuilder<UseRemote>& t);

private:
    void Unlock();
};

}  // namespace morva
