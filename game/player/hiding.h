// Hiding under the beds: the under-bed views that turn to watch Morva when
// she bends down to look, and the sound that plays when she finds the player.
// The window jump: least version, the calls the door button makes.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "game/player/camera_look.h"

namespace morva {

// The view from under bed 1; bedEyes2 and bedEyes3 are the same for beds 2 and 3.
class bedEyes : public Behaviour {
public:
    bool lookAtMorva = false;  // she has found the player: the view turns to her
    float speed = 1;           // turn rate, radians per second
    Ref<CameraFollowExample> playerStopscript;  // the under-bed view's look script, off while she looks

    static void Reflect(TypeBuilder<bedEyes>& t) {
        t.Field("lookAtMorva", &bedEyes::lookAtMorva)
            .Field("speed", &bedEyes::speed)
            .Field("playerStopscript", &bedEyes::playerStopscript);
    }
};

class bedEyes2 : public bedEyes {};
class bedEyes3 : public bedEyes {};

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

// The window over the garage roof: the door button asks to climb out or back in.
// Least version: the jumps are counted until the window and its views are built.
class PlayerWindowController : public Behaviour {
public:
    void jumpOut() { ++jumpOutCalls; }
    void jumpIn() { ++jumpInCalls; }
    int jumpOutCalls = 0, jumpInCalls = 0;  // not scene state

    static void Reflect(TypeBuilder<PlayerWindowController>& t) {
        t.Method("jumpOut", &PlayerWindowController::jumpOut).Method("jumpIn", &PlayerWindowController::jumpIn);
    }
};

}  // namespace morva
