// Drives the footsteps from the stick: while it is pushed the head-bob (and
// with it the footfalls) runs, otherwise it stops. `FootstepScript` is the
// older timer-driven footstep player, kept for content that still uses it.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"

namespace morva {

class InputController : public Behaviour {
public:
    Ref<GameObject> footstepScriptHolder;  // carries Footsteps

    void Update() override;

    static void Reflect(TypeBuilder<InputController>& t) {
        t.Field("footstepScriptHolder", &InputController::footstepScriptHolder);
    }
};

class FootstepScript : public Behaviour {
public:
    std::vector<Ref<AudioClip>> footstepConcrete;
    // Seconds between footfalls.
    float audioStepLengthWalk = 0.45f;
    // A footfall's interval is running.
    bool step = false;
    bool startWalking = false;

    void walk();
    void stopwalk();
    void Update() override;

    static void Reflect(TypeBuilder<FootstepScript>& t);

private:
    Routine WalkOnConcrete();
};

}  // namespace morva
