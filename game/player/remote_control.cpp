/*
 * A click on the remote is judged by a flag that the volume at the lock keeps up to date. If the
 * flag is clear and the door still locked, UseRemote shows the text and starts the timer on the
 * text holder, whose Update later hides it. If the flag is set, Unlock switches the door and its
 * lock over, and doorUnlocked stops both branches from acting again.
 */
#include "game/player/remote_control.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/player/sound_effects.h"

namespace morva {

void remoteLocktrigger::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) playerNearDoorLock = true;
}

void remoteLocktrigger::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) playerNearDoorLock = false;
}

void remoteTextScript::Update() {
    if (!textTimerOnOff) return;
    textTimer += Time::deltaTime();
    if (textTimer > kShowSeconds) {
        textTimerOnOff = false;
        textTimer = 0;
        // The timer is already off and back at zero here, so the text is hidden once per run and
        // not on every later frame.
        SetActive(needToGetCloserText, false, *this);
    }
}

void UseRemote::Start() {
    if (Button* b = Present(btn1, *this)) {
        // The handler keeps a Ref and tests it at each click, so a click that arrives when the
        // script no longer exists does nothing.
        Ref<UseRemote> self(this);
        b->AddClickHandler([self] {
            if (UseRemote* s = self.get()) s->TaskOnClick();
        });
    }
}

void UseRemote::TaskOnClick() {
    auto* near = ComponentOf<remoteLocktrigger>(doorLock, *this);
    // A missing lock volume counts as being too far away, so the door can't be unlocked without
    // one.
    if (!near || !near->playerNearDoorLock) {
        // 1. Too far: say so for a while.
        if (!doorUnlocked) {
            SetActive(needToGetCloserText, true, *this);
            if (auto* text = ComponentOf<remoteTextScript>(remoteTextHolder, *this)) {
                // Zeroing the timer gives each distant press the full showing time: a second press
                // 2 s after the first keeps the text up until about 5 s after the first.
                text->textTimer = 0;
                text->textTimerOnOff = true;
            }
        }
    } else if (!doorUnlocked) {
        // 2. Close by: the lock opens once and for good.
        Unlock();
    }
    // 3. Every press clicks.
    if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) sounds->clickRemote();
}

void UseRemote::Unlock() {
    // Nothing in this class sets the flag back to false, so the steps below run at most once
    // unless it is changed from outside.
    doorUnlocked = true;
    if (GameObject* d = Present(door, *this)) d->SetTag("smalldoorClosed");
    SetActive(doorLockOpen, true, *this);
    SetActive(doorLockClosed, false, *this);
    SetActive(doorLockCollider, false, *this);
    SetActive(lockSound, true, *this);
    if (MeshRenderer* light = Present(lamp, *this)) light->material().SetColor("_Color", Color(0, 1, 0, 1));
}

void UseRemote::Reflect(TypeBuilder<UseRemote>& t) {
    t.Field("doorLock", &UseRemote::doorLock)
        .Field("lamp", &UseRemote::lamp)
        .Field("doorLockCollider", &UseRemote::doorLockCollider)
        .Field("lockSound", &UseRemote::lockSound)
        .Field("door", &UseRemote::door)
        .Field("doorLockOpen", &UseRemote::doorLockOpen)
        .Field("doorLockClosed", &UseRemote::doorLockClosed)
        .Field("soundHolder", &UseRemote::soundHolder)
        .Field("needToGetCloserText", &UseRemote::needToGetCloserText)
        .Field("remoteTextHolder", &UseRemote::remoteTextHolder)
        .Field("doorUnlocked", &UseRemote::doorUnlocked)
        .Field("btn1", &UseRemote::btn1)
        .Field("textTimerOnOff", &UseRemote::textTimerOnOff)
        .Field("textTimer", &UseRemote::textTimer)
        .Method("TaskOnClick", &UseRemote::TaskOnClick);
}

MORVA_REGISTER(remoteLocktrigger, Behaviour)
MORVA_REGISTER(remoteTextScript, Behaviour)
MORVA_REGISTER(UseRemote, Behaviour)

}  // namespace morva
