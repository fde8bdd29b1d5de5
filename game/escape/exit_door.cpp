/*
 * Puts the extra locks on the exit door, records which locks are gone and opens the door into the
 * ending. Update reads the stored mode and option, places the locks once per mode and notes them
 * in placed_. The free functions further down are the locks' effects: they take the item ray, find
 * the CheckExitDoor on its game controller and set its flags. UseHouseKey starts openExitdoor,
 * which asks DoorCanOpen to weigh those flags against the mode, the option and placed_. A lock
 * therefore has three sides to keep in step: its placing, its effect and its term in DoorCanOpen.
 */
#include "game/escape/exit_door.h"

#include "engine/core/world.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/enemy/morva_controller.h"
#include "game/escape/door_button.h"
#include "game/escape/lock_effects.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/item_catalogue.h"
#include "game/player/pickup.h"
#include "game/player/sound_effects.h"

namespace morva {

// A mode's own flag keeps its set-up to one run. The code padlock comes in every mode, though Easy
// holds back all three locks until the option is on. Hard adds the battery lock regardless,
// Extreme adds both others, and elsewhere the option decides. Normal with the option off gets the
// code padlock alone; turning the option on later adds nothing, because normalDiff is already set.
void CheckExitDoor::Update() {
    const bool bothLocks = GetSetting(keys::twoLocksOnOff) == 1;
    const std::optional<Mode> mode = StoredMode();
    if (!mode) return;  // an unknown mode puts nothing on the door
    switch (*mode) {
        case Mode::Easy:
            // Easy asks again every frame until the option is on.
            if (!easyDiff && bothLocks) {
                ExtralockTimerHard();
                PlaceLever();
                ExtralockTimer();
                // Set only inside the condition, unlike the other modes' flags: set any earlier,
                // it would shut out an option turned on later.
                easyDiff = true;
            }
            break;
        case Mode::Normal:
            if (normalDiff) break;
            normalDiff = true;
            if (bothLocks) {
                ExtralockTimerHard();
                PlaceLever();
            }
            ExtralockTimer();
            break;
        case Mode::Hard:
            if (hardDiff) break;
            hardDiff = true;
            // In Hard the option decides the lever lock alone. The battery lock comes either way,
            // and DoorCanOpen asks for it either way.
            if (bothLocks) PlaceLever();
            ExtralockTimer();
            ExtralockTimerHard();
            break;
        case Mode::Extreme:
            if (extremeDiff) break;
            extremeDiff = true;
            ExtralockTimer();
            ExtralockTimerHard();
            PlaceLever();
            break;
        case Mode::Practice:
            if (practiseDiff) break;
            practiseDiff = true;
            if (bothLocks) {
                ExtralockTimerHard();
                PlaceLever();
            }
            ExtralockTimer();
            HideMorva();  // she is not in the house in practice
            break;
    }
}

// The bit number is the enum's value: Code 0, Battery 1, Lever 2. Count sizes the bitset, so a new
// lock has to stand before Count.
void CheckExitDoor::Place(ExtraLock lock) { placed_.set(static_cast<size_t>(lock)); }

void CheckExitDoor::ExtralockTimer() {
    // Says the same as the Code bit of placed_. DoorCanOpen reads this flag for the code padlock
    // and the bits for the other two, so flag and bit must be set together.
    extraLockPlaced = true;
    Place(ExtraLock::Code);
    SetActive(extraLock, true, *this);
    // Group 1 hides the note at place 2, ..., group 5 at place 1.
    const Ref<GameObject>* notes[] = {&padlockCodePL1, &padlockCodePL2, &padlockCodePL3, &padlockCodePL4,
                                      &padlockCodePL5};
    // The remainder turns groups 1 to 5 into array places 1, 2, 3, 4 and 0, so group 2 shows
    // padlockCodePL3. The range test must come first: a negative group would leave a negative
    // remainder and index before the array.
    const int group = GetSetting(keys::randomNR);
    if (group >= 1 && group <= 5) SetActive(*notes[group % 5], true, *this);
}

void CheckExitDoor::ExtralockTimerHard() {
    Place(ExtraLock::Battery);
    SetActive(extraLockHard, true, *this);
    const Ref<GameObject>* batteries[] = {&battery1, &battery2, &battery3, &battery4, &battery5};
    // The same setting as for the code note, so one number fixes both places: group 3 gives
    // battery4 here and padlockCodePL4 there.
    const int group = GetSetting(keys::randomNR);
    if (group >= 1 && group <= 5) SetActive(*batteries[group % 5], true, *this);
}

// The lever is pulled by hand, so unlike the other two locks this one brings no object to find and
// does not read randomNR.
void CheckExitDoor::PlaceLever() {
    Place(ExtraLock::Lever);
    SetActive(extraLockExtreme, true, *this);
}

// Takes away her collider, her visible mesh and her skeleton but leaves her own object active, so
// references to Morva still find an active object.
void CheckExitDoor::HideMorva() {
    if (auto* body = ComponentOf<Collider>(Morva, *this)) body->SetEnabled(false);
    if (auto* skin = ComponentOf<MeshRenderer>(MorvaSkin, *this)) skin->SetEnabled(false);
    SetActive(MorvaBone, false, *this);
}

bool CheckExitDoor::DoorCanOpen() const {
    const bool bothLocks = GetSetting(keys::twoLocksOnOff) == 1;
    const bool L = lampa1ok && lampa2ok, P = planka1Bort && planka2Bort, H = hangLockBort;
    const bool X = extraLockPlaced, D = DpadlockBort;
    // The option can be turned on in the game after the set-up has placed the
    // locks: a battery or lever lock that is not on the door is not asked for.
    const bool B = batteryLockOk || !placed_.test(static_cast<size_t>(ExtraLock::Battery));
    // Normal begun with the option off has neither the Battery nor the Lever bit. If the option is
    // then turned on, B and E are true at once, and the door still asks for L, P, H, X and D.
    const bool E = extremeLockOk || !placed_.test(static_cast<size_t>(ExtraLock::Lever));
    // X is part of this, so it cannot hold before the set-up has put the code padlock on the door.
    const bool every = L && P && H && X && D && B && E;
    const std::optional<Mode> mode = StoredMode();
    if (!mode) return false;
    switch (*mode) {
        case Mode::Hard:
            // With the option off the lever is not asked for, even if it was placed while the
            // option was on.
            return bothLocks ? every : L && P && H && X && D && B;
        case Mode::Extreme:
            return every;
        case Mode::Normal:
        case Mode::Easy:
        case Mode::Practice:
            // With the option off the code padlock counts only if it was placed. In Easy without
            // it, !X is true and lamps, planks and padlock are enough; in Normal X is true, so D
            // decides.
            return bothLocks ? every : L && P && H && (!X || D);
    }
    return false;
}

void CheckExitDoor::StopPlayer() {
    if (auto* steps = ComponentOf<Footsteps>(footstepScriptHolder, *this))
        steps->stopwalk();
    if (auto* controller = ComponentOf<FPSControllerNEW>(player, *this)) {
        controller->SetWalkSpeeds(FPSControllerNEW::kStoppedSpeeds);
    }
}

// Runs without a pause from the check to the fade, so no lock can change between the answer and
// the player being stopped. The two early returns come before anything is switched off, which
// leaves the game playable after a refusal.
Routine CheckExitDoor::openExitdoor() {
    // 1. An unknown mode keeps the door shut without a word.
    if (!StoredMode()) co_return;
    // 2. Too early: the hint, and the key can be tried again.
    if (!DoorCanOpen()) {
        SetActive(CantopenDoorYetText, true, *this);
        if (auto* ray = ComponentOf<PickUp>(seeHolder, *this)) {
            // The hint's count lives on the item ray. Starting it from 0 gives a repeated try its
            // full time instead of what was left of the last one.
            ray->textTimerOnOff = true;
            ray->textTimer = 0;
        }
        co_return;
    }
    // 3. The view's look script, found by its name.
    if (GameObject* cam = Find("Main Camera")) {
        playerStop = cam;
        // The cast gives null when the camera has no such component. The reference is then empty,
        // the step that disables the look script is skipped, and the door opens all the same.
        playerStopscript = dynamic_cast<Behaviour*>(cam->GetComponent("CameraFollowExample"));
    } else {
        Log::WarnOnce(RefLabel(*this, &playerStop) + ": no object named \"Main Camera\"");
    }
    // 4.-7. She stops, and so does the player, walking and looking.
    if (auto* enemy = ComponentOf<EnemyAIMorva>(Morva, *this)) enemy->SetEnabled(false);
    StopPlayer();
    if (Behaviour* look = playerStopscript.get()) look->SetEnabled(false);
    // 8. The on-screen controls go.
    SetActive(swipe, false, *this);
    SetActive(joystick, false, *this);
    SetActive(crouchButton, false, *this);
    SetActive(trapButton, false, *this);
    if (Image* bar = Present(removeBar, *this)) bar->SetFillAmount(0);
    SetActive(trapBar, false, *this);
    // 9. The door and item rays offer nothing more.
    if (auto* doors = ComponentOf<openDoors>(dooropener, *this)) doors->playerTaken = true;
    if (auto* ray = ComponentOf<PickUp>(seeHolder, *this)) ray->playerTaken = true;
    // 10.-11. The door creaks open into black.
    if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) sounds->openExitDoor();
    // The fade is not awaited. It takes 0.1 s while the 5 s wait below already runs, which leaves
    // about 4.9 s of full black before the scene loads.
    if (Image* black = Present(blackScreenTexture, *this))
        black->CrossFadeAlpha(1, kBlackFadeSeconds);
    // 12.
    co_await Wait(kEndSceneDelaySeconds);
    LoadScene("EndScene");
}

// ------------------------------------------------------------ the locks' effects

namespace {

// May be null. The effects below then skip only the flag and still play their sounds and clips,
// except KnockExitPlank, which needs the door to know which strike this is.
CheckExitDoor* DoorOf(PickUp& self) {
    return ComponentOf<CheckExitDoor>(self.gameController, self);
}

void TurnGreen(const Ref<GameObject>& lamp, const Behaviour& owner) {
    auto* r = ComponentOf<MeshRenderer>(lamp, owner);
    if (!r) return;
    Material& m = r->material();
    // Only red, green and blue are written, so the lamp keeps its alpha.
    m.color.r = 0, m.color.g = 1, m.color.b = 0;
    m.emission = Color{0, 0.6f, 0, 1};  // it glows like the red one did
}

// Shared by both cables; the member pointer lampOk says which of the door's lamp flags to set. The
// cable is destroyed, not retagged, so nothing is left to aim at and the cut piece takes its
// place.
void CutCable(PickUp& self, GameObject& cable, const Ref<GameObject>& lamp, const Ref<GameObject>& cut,
              bool CheckExitDoor::*lampOk) {
    self.PlayClip(self.klippKabel);
    TurnGreen(lamp, self);
    if (CheckExitDoor* door = DoorOf(self)) door->*lampOk = true;
    Destroy(&cable);
    SetActive(cut, true, self);
}

}  // namespace

void RemoveExitPadlock(PickUp& self, GameObject& hit) {
    Fall(hit);
    if (GameObject* bar = Present(self.Bom, self)) Fall(*bar);
    if (CheckExitDoor* door = DoorOf(self)) door->hangLockBort = true;
    self.PlayClip(self.klippKabel);
    // The rows in lock_targets.cpp are picked by tag and none is called "Untagged", so the padlock
    // on the floor takes no second press.
    hit.SetTag("Untagged");
}

void KnockExitPlank(PickUp& self, GameObject& hit) {
    CheckExitDoor* door = DoorOf(self);
    // The door's flags are the only memory of earlier strikes, so without them nothing is played
    // or moved.
    if (!door) return;
    self.PlayClip(self.taBortPlanka);
    if (!door->planka1Bort) {
        // Loose at one end, it swings on its other nail and can be struck again.
        Fall(hit);
        // The tag stays "planka" here on purpose, since the second strike has to reach this
        // function through the same row.
        door->planka1Bort = true;
        return;
    }
    // Off its last nail. A plank still held kinematic falls too, rather than
    // staying in the air once its nail is gone.
    if (auto* nail = hit.GetComponent<HingeJoint>()) Destroy(nail);
    Fall(hit);
    door->planka2Bort = true;
    hit.SetTag("Untagged");
}

void CutExitCable(PickUp& self, GameObject& hit) {
    CutCable(self, hit, self.LampaDoor1, self.avklipptKabel, &CheckExitDoor::lampa1ok);
}

void CutCellarCable(PickUp& self, GameObject& hit) {
    CutCable(self, hit, self.LampaDoor2, self.avklipptKabelCellar, &CheckExitDoor::lampa2ok);
}

void OpenCodePadlock(PickUp& self, GameObject& hit) {
    Fall(hit);
    PlayOn(self.DdoorLock, "DlockAnim", self);
    if (CheckExitDoor* door = DoorOf(self)) door->DpadlockBort = true;
    self.PlayClip(self.klippKabel);
    hit.SetTag("Untagged");
}

void FitLockBattery(PickUp& self, GameObject& hit) {
    PlayOn(hit, "BatteryLockOpen");
    if (CheckExitDoor* door = DoorOf(self)) door->batteryLockOk = true;
    PlayOn(self.batterySpak, "BattSpakOK", self);
    // The battery leaves the inventory and batteryOnPlace appears in the lock, so the player sees
    // one battery move, not two.
    self.Consume(Item::battery);
    SetActive(self.batteryOnPlace, true, self);
    self.PlayClip(self.placeBattery);
    hit.SetTag("Untagged");
}

void PullLockLever(PickUp& self, GameObject& hit) {
    PlayOn(hit, "Spak");
    hit.SetTag("Untagged");
    if (CheckExitDoor* door = DoorOf(self)) door->extremeLockOk = true;
    SetActive(self.extremeLockOn, false, self);
    SetActive(self.extremeLockOff, true, self);
    self.PlayClip(self.drarIspak);
}

// The routine is started on the door, which owns it, and not on the ray. The key is not consumed
// here, so a refused try costs nothing.
void UseHouseKey(PickUp& self) {
    if (CheckExitDoor* door = DoorOf(self)) door->StartRoutine(door->openExitdoor());
}

// placed_ and playerStopscript are not registered: both are filled by the code above while the
// level runs.
void CheckExitDoor::Reflect(TypeBuilder<CheckExitDoor>& t) {
    t.Field("lampa1ok", &CheckExitDoor::lampa1ok)
        .Field("lampa2ok", &CheckExitDoor::lampa2ok)
        .Field("planka1Bort", &CheckExitDoor::planka1Bort)
        .Field("planka2Bort", &CheckExitDoor::planka2Bort)
        .Field("hangLockBort", &CheckExitDoor::hangLockBort)
        .Field("DpadlockBort", &CheckExitDoor::DpadlockBort)
        .Field("batteryLockOk", &CheckExitDoor::batteryLockOk)
        .Field("extremeLockOk", &CheckExitDoor::extremeLockOk)
        .Field("extraLockPlaced", &CheckExitDoor::extraLockPlaced)
        .Field("easyDiff", &CheckExitDoor::easyDiff)
        .Field("normalDiff", &CheckExitDoor::normalDiff)
        .Field("hardDiff", &CheckExitDoor::hardDiff)
        .Field("extremeDiff", &CheckExitDoor::extremeDiff)
        .Field("practiseDiff", &CheckExitDoor::practiseDiff)
        .Field("extraLock", &CheckExitDoor::extraLock)
        .Field("extraLockHard", &CheckExitDoor::extraLockHard)
        .Field("extraLockExtreme", &CheckExitDoor::extraLockExtreme)
        .Field("padlockCodePL1", &CheckExitDoor::padlockCodePL1)
        .Field("padlockCodePL2", &CheckExitDoor::padlockCodePL2)
        .Field("padlockCodePL3", &CheckExitDoor::padlockCodePL3)
        .Field("padlockCodePL4", &CheckExitDoor::padlockCodePL4)
        .Field("padlockCodePL5", &CheckExitDoor::padlockCodePL5)
        .Field("battery1", &CheckExitDoor::battery1)
        .Field("battery2", &CheckExitDoor::battery2)
        .Field("battery3", &CheckExitDoor::battery3)
        .Field("battery4", &CheckExitDoor::battery4)
        .Field("battery5", &CheckExitDoor::battery5)
        .Field("CantopenDoorYetText", &CheckExitDoor::CantopenDoorYetText)
        .Field("Morva", &CheckExitDoor::Morva)
        .Field("MorvaSkin", &CheckExitDoor::MorvaSkin)
        .Field("MorvaBone", &CheckExitDoor::MorvaBone)
        .Field("player", &CheckExitDoor::player)
        .Field("footstepScriptHolder", &CheckExitDoor::footstepScriptHolder)
        .Field("swipe", &CheckExitDoor::swipe)
        .Field("joystick", &CheckExitDoor::joystick)
        .Field("crouchButton", &CheckExitDoor::crouchButton)
        .Field("trapButton", &CheckExitDoor::trapButton)
        .Field("trapBar", &CheckExitDoor::trapBar)
        .Field("removeBar", &CheckExitDoor::removeBar)
        .Field("dooropener", &CheckExitDoor::dooropener)
        .Field("seeHolder", &CheckExitDoor::seeHolder)
        .Field("soundHolder", &CheckExitDoor::soundHolder)
        .Field("blackScreenTexture", &CheckExitDoor::blackScreenTexture)
        .Field("playerStop", &CheckExitDoor::playerStop)
        .Method("ExtralockTimer", &CheckExitDoor::ExtralockTimer)
        .Method("ExtralockTimerHard", &CheckExitDoor::ExtralockTimerHard);
}

MORVA_REGISTER(CheckExitDoor, Behaviour)

}  // namespace morva
