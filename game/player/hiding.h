// Hiding under the beds: the volume by each bed that shows its hide button,
// the under-bed views that turn to watch Morva when she bends down to look,
// and the sound that plays when she finds the player there.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "game/player/camera_look.h"

namespace morva {

class Collider;

// The view from under bed 1; bedEyes2 and bedEyes3 are the same for beds 2 and 3.
class bedEyes : public Behaviour {
public:
    bool lookAtMorva = false;  // she has found the player: the view turns to her
    Ref<GameObject> morva;     // where she is
    float speed = 1;           // turn rate, radians per second
    Ref<CameraFollowExample> playerStopscript;  // the under-bed view's look script, off while she looks
    Ref<GameObject> playerStop;                 // the under-bed view

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<bedEyes>& t);

protected:
    // The view's name and its angles when the script starts.
    virtual const char* viewName() const { return "BedCam1"; }
    virtual float startYaw() const { return -90; }
};

class bedEyes2 : public bedEyes {
protected:
    const char* viewName() const override { return "BedCam2"; }
};
class bedEyes3 : public bedEyes {
protected:
    const char* viewName() const override { return "BedCam3"; }
    float startYaw() const override { return 270; }
};

// The volume by a bed: its hide button shows while the player stands in it.
class bedTrigger : public Behaviour {
public:
    Ref<GameObject> button;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<bedTrigger>& t) { t.Field("button", &bedTrigger::button); }
};

// The sound under a bed when she finds the player there.
class soundEffectsBeds : public Behaviour {
public:
    Ref<AudioClip> PCaught;

    // Plays `PCaught` once at this object's position.
    void playerCaught();

    static void Reflect(TypeBuilder<soundEffectsBeds>& t) {
        t.Field("PCaught", &soundEffectsBeds::PCaught).Method("playerCaught", &soundEffectsBeds::playerCaught);
    }
};

// On a coffin's view; it does nothing by itself.
class coffinEyes : public Behaviour {};

}  // namespace morva
