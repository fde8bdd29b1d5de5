// The exit door in the hall, the way out on foot: the padlock with its bar,
// two nailed planks and the electric lock with its two lamps, plus the code
// padlock, battery lock and lever lock that the difficulty puts on it. The
// house key opens it once every lock the game asks for is gone; then the
// player is stopped, the screen goes black and the escape ending loads.
#pragma once

#include <bitset>

#include "engine/core/registry.h"
#include "engine/ui/graphics.h"

namespace morva {

class PickUp;

class CheckExitDoor : public Behaviour {
public:
    // Seconds the black screen takes to cover the view once the door opens.
    static constexpr float kBlackFadeSeconds = 0.1f;
    // Seconds of black before the escape ending loads.
    static constexpr float kEndSceneDelaySeconds = 5.0f;

    // The locks removed, set by the item ray's exit-door rows.
    bool lampa1ok = false, lampa2ok = false;        // a blue cable cut: its lamp turned green
    bool planka1Bort = false, planka2Bort = false;  // the first / second plank knocked off
    bool hangLockBort = false;                      // the padlock gone
    bool DpadlockBort = false;                      // the code padlock opened
    bool batteryLockOk = false;                     // a battery in the battery lock
    bool extremeLockOk = false;                     // the lever lock's lever pulled
    bool extraLockPlaced = false;                   // the code padlock is on the door
    // The difficulty's set-up has been done (once per loaded level).
    bool easyDiff = false, normalDiff = false, hardDiff = false, extremeDiff = false, practiseDiff = false;

    Ref<GameObject> extraLock;         // the code padlock, inactive until placed
    Ref<GameObject> extraLockHard;     // the battery lock
    Ref<GameObject> extraLockExtreme;  // the lever lock
    Ref<GameObject> padlockCodePL1, padlockCodePL2, padlockCodePL3, padlockCodePL4, padlockCodePL5;
    Ref<GameObject> battery1, battery2, battery3, battery4, battery5;
    Ref<GameObject> CantopenDoorYetText;
    Ref<GameObject> Morva, MorvaSkin, MorvaBone;  // the enemy, her visible mesh, her skeleton root
    Ref<GameObject> player;                       // carries FPSControllerNEW
    Ref<GameObject> footstepScriptHolder;         // carries Footsteps
    Ref<GameObject> swipe, joystick, crouchButton, trapButton, trapBar;
    Ref<Image> removeBar;
    Ref<GameObject> dooropener;   // carries openDoors
    Ref<GameObject> seeHolder;    // carries PickUp
    Ref<GameObject> soundHolder;  // carries soundEffects
    Ref<Image> blackScreenTexture;
    // Filled when the door opens: "Main Camera" and its look script.
    Ref<GameObject> playerStop;
    Ref<Behaviour> playerStopscript;

    // The difficulty's set-up, at the first frame its condition holds.
    void Update() override;

    // Puts the code padlock on the door and its code note at the place "randomNR" picks.
    void ExtralockTimer();
    // Puts the battery lock on the door and a battery at the place "randomNR" picks.
    void ExtralockTimerHard();
    // The house key is used on the door: it opens if every required lock is
    // gone (the player stops, black, then "EndScene"); otherwise a hint.
    Routine openExitdoor();
    // Whether the door would open now, for the stored mode and option.
    bool DoorCanOpen() const;

    static void Reflect(TypeBuilder<CheckExitDoor>& t);

private:
    enum class ExtraLock { Code, Battery, Lever, Count };
    void Place(ExtraLock lock);
    void PlaceLever();
    void HideMorva();
    void StopPlayer();

    // Which extra locks the set-up has put on the door.
    std::bitset<static_cast<size_t>(ExtraLock::Count)> placed_;
};

// What the exit door's locks do once the item ray has taken a press with the
// right item (one call from each of the ray's exit-door rows). `hit` is the
// aimed lock; each finds the door's CheckExitDoor on the game controller.
void RemoveExitPadlock(PickUp& self, GameObject& hit);  // "hanglock": it and its bar fall
void KnockExitPlank(PickUp& self, GameObject& hit);     // "planka": first loose, then off its nail
void CutExitCable(PickUp& self, GameObject& hit);       // "bluekabel": lamp 1 turns green
void CutCellarCable(PickUp& self, GameObject& hit);     // "bluekabelcellar": lamp 2 turns green
void OpenCodePadlock(PickUp& self, GameObject& hit);    // "dpadlock"
void FitLockBattery(PickUp& self, GameObject& hit);     // "batteryholder": the battery goes in
void PullLockLever(PickUp& self, GameObject& hit);      // "spak"
void UseHouseKey(PickUp& self);                         // "exitdoor": try to open the door

}  // namespace morva
