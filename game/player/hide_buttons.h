// The hide buttons: under the three beds, in the two coffins. A press hides
// the player there (the body off, a fixed hiding view on, the controls gone
// and Morva told where they are); a second press lets them out where the bed
// or coffin stands. The five differ only by their row of kHideRows.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"

namespace morva {

class EnemyAIMorva;
class soundEffects;

// What one hiding place does differently.
struct HideRow {
    Vec3 cameraAngles;  // the hiding view's local angles while hidden
    Vec3 leaveAngles;   // the player's local angles on coming out
    bool EnemyAIMorva::*placeFlag;  // under a bed / in the coffin
    bool EnemyAIMorva::*whichFlag;  // which one
    void (soundEffects::*soundIn)();
    void (soundEffects::*soundOut)();
};

// The toggle every hide button shares.
class HideButton : public Behaviour {
public:
    Ref<GameObject> player, morva;
    Ref<GameObject> playerPosition;  // where the player comes out
    bool PlayerHiding = false;
    Ref<GameObject> joystick, crouchButton, soundHolder, dropButtonHolder, shootButtonHolder, shootGunButtonHolder,
        sprayButtonHolder, spraySoundholder, sprayButton, sprayParticle, pickupButton, openDoorButton, mittenRing;
    Ref<Sprite> hideTexture, UnhideTexture;
    Ref<Image> button;
    Ref<Button> btn1;

    void Start() override;
    // Hides the player here, or lets them out.
    void TaskOnClick();

    virtual const HideRow& row() const = 0;

    static void Reflect(TypeBuilder<HideButton>& t);

protected:
    // The hiding rig (bed: under the bed; coffin: inside it) and its view.
    virtual GameObject* rig() const = 0;
    virtual GameObject* view() const = 0;
    // A coffin's lid shuts on the way in and opens on the way out.
    virtual void SetLid(bool shut) { (void)shut; }

private:
    void Hide();
    void Leave();
    void SetEnemyFlags(bool on);
    void PlaySound(void (soundEffects::*sound)());
    void ShowTexture();
};

class bedButton : public HideButton {
public:
    Ref<GameObject> underBed;
    Ref<GameObject> underBedCam;

    const HideRow& row() const override;

    static void Reflect(TypeBuilder<bedButton>& t);

protected:
    GameObject* rig() const override { return underBed.get(); }
    GameObject* view() const override { return underBedCam.get(); }
};
class bedButton2 : public bedButton {
public:
    const HideRow& row() const override;
};
class bedButton3 : public bedButton {
public:
    const HideRow& row() const override;
};

class coffinButton : public HideButton {
public:
    Ref<GameObject> inCoffin;
    Ref<GameObject> coffinLock;  // the lid
    float lockRotXNer = 0;       // the lid's angle shut, degrees
    float lockRotXUpp = -60;     // and open

    const HideRow& row() const override;

    static void Reflect(TypeBuilder<coffinButton>& t);

protected:
    GameObject* rig() const override { return inCoffin.get(); }
    GameObject* view() const override { return inCoffin.get(); }
    void SetLid(bool shut) override;
};
class coffinButtonBackyard : public coffinButton {
public:
    const HideRow& row() const override;
};

}  // namespace morva
