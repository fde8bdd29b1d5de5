/*
 * Switches the player between walking about and hiding each time a button is clicked. TaskOnClick
 * chooses Hide or Leave by PlayerHiding, and both swap the player object for a hiding rig or back,
 * set the enemy's flags, switch the other controls and play a sound. What differs between the
 * hiding places comes from the subclass: its row of angles, flags and sounds, its rig and view,
 * and for coffins a lid.
 */
#include "game/player/hide_buttons.h"

#include "engine/core/world.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_controller.h"
#include "game/player/sound_effects.h"
#include "game/weapons/pepper_spray.h"

namespace morva {

namespace {

// Bed 1, bed 2, bed 3, the house coffin, the backyard coffin.
const HideRow kHideRows[] = {
    {{0, -90, 0}, {0, 90, 0}, &EnemyAIMorva::playerHidingUnderBed, &EnemyAIMorva::hidingUnderBed1,
     &soundEffects::underBed, &soundEffects::fromBed},
    {{0, -90, 0}, {0, 0, 0}, &EnemyAIMorva::playerHidingUnderBed, &EnemyAIMorva::hidingUnderBed2,
     &soundEffects::underBed, &soundEffects::fromBed},
    {{0, -90, 0}, {0, -90, 0}, &EnemyAIMorva::playerHidingUnderBed, &EnemyAIMorva::hidingUnderBed3,
     &soundEffects::underBed, &soundEffects::fromBed},
    {{0, -180, 0}, {0, 0, 0}, &EnemyAIMorva::playerHidingInCoffin, &EnemyAIMorva::hidingInCoffin4,
     &soundEffects::CoffinIn, &soundEffects::CoffinUt},
    {{0, -180, 0}, {0, 0, 0}, &EnemyAIMorva::playerHidingInCoffinBackyard, &EnemyAIMorva::hidingInCoffinBY,
     &soundEffects::CoffinIn, &soundEffects::CoffinUt},
};

// Null is accepted, so Hide can pass the result of view() unchecked.
void SetLocalAngles(GameObject* o, Vec3 angles) {
    if (o) o->transform().SetLocalRotation(Quat::Euler(angles.x, angles.y, angles.z));
}

}  // namespace

// These indexes follow the order of kHideRows, so a row inserted in the middle would shift the
// places after it. The beds share one place flag and differ in the second: index 1 sets
// playerHidingUnderBed and hidingUnderBed2.
const HideRow& bedButton::row() const { return kHideRows[0]; }
const HideRow& bedButton2::row() const { return kHideRows[1]; }
const HideRow& bedButton3::row() const { return kHideRows[2]; }
const HideRow& coffinButton::row() const { return kHideRows[3]; }
const HideRow& coffinButtonBackyard::row() const { return kHideRows[4]; }

void HideButton::Start() {
    // Reset before ShowTexture, which reads it to choose the sprite.
    PlayerHiding = false;
    ShowTexture();
    if (Button* b = Present(btn1, *this)) {
        // The handler holds a Ref instead of a raw this, so a click that outlives the button finds
        // null and does nothing.
        Ref<HideButton> self(this);
        b->AddClickHandler([self] {
            if (HideButton* h = self.get()) h->TaskOnClick();
        });
    }
}

void HideButton::TaskOnClick() {
    if (PlayerHiding) Leave();
    else Hide();
    // Has to come after the switch, because the sprite depends on the new state.
    ShowTexture();
}

void HideButton::Hide() {
    SetActive(player, false, *this);
    PlayerHiding = true;
    if (GameObject* r = rig()) r->SetActive(true);
    else Log::WarnOnce("hide button on \"" + gameObject().Path() + "\": no hiding rig");
    // Each hide starts from the row's fixed view, however the camera was turned the last time.
    SetLocalAngles(view(), row().cameraAngles);
    SetLid(true);
    SetEnemyFlags(true);
    if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) enemy->playerNearMorva = false;
    // A control that is not assigned is skipped without a warning, so a scene may leave some of
    // these empty.
    for (Ref<GameObject>* control : {&joystick, &crouchButton, &dropButtonHolder, &shootButtonHolder,
                                     &shootGunButtonHolder, &sprayButtonHolder, &pickupButton, &openDoorButton,
                                     &mittenRing}) {
        if (GameObject* o = control->get()) o->SetActive(false);
    }
    PlaySound(row().soundIn);
}

// Undoes Hide, but does not switch pickupButton, openDoorButton and mittenRing back on.
void HideButton::Leave() {
    if (GameObject* r = rig()) r->SetActive(false);
    if (GameObject* body = Present(player, *this)) {
        // The body is moved while still inactive, so it does not reappear at its old place first.
        // Without a playerPosition it comes back where it was when the player hid.
        if (GameObject* at = Present(playerPosition, *this))
            body->transform().SetPosition(at->transform().position());
        body->SetActive(true);
        // Replaces the whole local rotation, so any earlier turn is lost: leaving bed 1 faces the
        // body to 90 degrees, leaving bed 3 to -90.
        SetLocalAngles(body, row().leaveAngles);
    }
    SetLid(false);
    PlayerHiding = false;
    SetEnemyFlags(false);
    for (Ref<GameObject>* control : {&joystick, &crouchButton, &dropButtonHolder, &shootButtonHolder,
                                     &shootGunButtonHolder, &sprayButtonHolder}) {
        if (GameObject* o = control->get()) o->SetActive(true);
    }
    // A spray running when the player hid stops now.
    if (GameObject* o = spraySoundholder.get()) o->SetActive(false);
    if (GameObject* o = sprayParticle.get()) o->SetActive(false);
    // The flag is cleared on the component itself, as switching off the sound and the particles
    // does not change it.
    if (GameObject* spray = sprayButton.get())
        if (auto* pepper = spray->GetComponent<sprayPepper>()) pepper->sprayTime = false;
    PlaySound(row().soundOut);
}

// Hide and Leave both come through here with the same row, so exactly the two flags that were set
// are cleared again.
void HideButton::SetEnemyFlags(bool on) {
    if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) {
        enemy->*row().placeFlag = on;
        enemy->*row().whichFlag = on;
    }
}

// Takes a member pointer from the row, so one method serves all places: a coffin passes CoffinIn
// when hiding and CoffinUt when leaving.
void HideButton::PlaySound(void (soundEffects::*sound)()) {
    if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) (sounds->*sound)();
}

// The sprite shows what the next click will do, so it is UnhideTexture while the player hides.
void HideButton::ShowTexture() {
    if (Image* img = button.get()) img->SetSprite((PlayerHiding ? UnhideTexture : hideTexture).get());
}

void HideButton::Reflect(TypeBuilder<HideButton>& t) {
    t.Field("player", &HideButton::player)
        .Field("morva", &HideButton::morva)
        .Field("playerPosition", &HideButton::playerPosition)
        .Field("PlayerHiding", &HideButton::PlayerHiding)
        .Field("joystick", &HideButton::joystick)
        .Field("crouchButton", &HideButton::crouchButton)
        .Field("soundHolder", &HideButton::soundHolder)
        .Field("dropButtonHolder", &HideButton::dropButtonHolder)
        .Field("shootButtonHolder", &HideButton::shootButtonHolder)
        .Field("shootGunButtonHolder", &HideButton::shootGunButtonHolder)
        .Field("sprayButtonHolder", &HideButton::sprayButtonHolder)
        .Field("spraySoundholder", &HideButton::spraySoundholder)
        .Field("sprayButton", &HideButton::sprayButton)
        .Field("sprayParticle", &HideButton::sprayParticle)
        .Field("pickupButton", &HideButton::pickupButton)
        .Field("openDoorButton", &HideButton::openDoorButton)
        .Field("mittenRing", &HideButton::mittenRing)
        .Field("hideTexture", &HideButton::hideTexture)
        .Field("UnhideTexture", &HideButton::UnhideTexture)
        .Field("button", &HideButton::button)
        .Field("btn1", &HideButton::btn1)
        .Method("TaskOnClick", &HideButton::TaskOnClick);
}

void bedButton::Reflect(TypeBuilder<bedButton>& t) {
    t.Field("underBed", &bedButton::underBed).Field("underBedCam", &bedButton::underBedCam);
}

// Only the x angle is chosen; y and z are forced to 0, so any other orientation of the lid has to
// come from its parent.
void coffinButton::SetLid(bool shut) {
    if (GameObject* lid = Present(coffinLock, *this))
        lid->transform().SetLocalRotation(Quat::Euler(shut ? lockRotXNer : lockRotXUpp, 0, 0));
}

void coffinButton::Reflect(TypeBuilder<coffinButton>& t) {
    t.Field("inCoffin", &coffinButton::inCoffin)
        .Field("coffinLock", &coffinButton::coffinLock)
        .Field("lockRotXNer", &coffinButton::lockRotXNer)
        .Field("lockRotXUpp", &coffinButton::lockRotXUpp);
}

// Each base is registered ahead of the classes that name it as their parent; bedButton2 and
// bedButton3 hang under bedButton, the backyard coffin under coffinButton.
MORVA_REGISTER(HideButton, Behaviour)
MORVA_REGISTER(bedButton, HideButton)
MORVA_REGISTER(bedButton2, bedButton)
MORVA_REGISTER(bedButton3, bedButton)
MORVA_REGISTER(coffinButton, HideButton)
MORVA_REGISTER(coffinButtonBackyard, coffinButton)

}  // namespace morva
