// The player's side of the freeze trap: the player is held in the ice for ten
// seconds with the controls gone while an icy overlay fades in, Morva hears
// and sees them, and then the ice breaks and the controls come back (unless
// she has caught them by then).
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/graphics.h"

namespace morva {

class PlayerFreeze : public Behaviour {
public:
    // Seconds the ice holds the player.
    static constexpr float kFreezeSeconds = 10.0f;
    // The overlay fades in over this many seconds and out over the other.
    static constexpr float kFadeInSeconds = 4.0f;
    static constexpr float kFadeOutSeconds = 2.0f;
    // Her sight while the player stands frozen, metres.
    static constexpr float kFrozenSeeRange = 200.0f;

    Ref<Image> FreezeScreen;
    Ref<GameObject> FreezeScreenTexture;  // not read
    // The overlay is fading in / out.
    bool freezeON = false;
    bool freezeOFF = false;
    Ref<GameObject> Morva;                 // carries EnemyAIMorva
    Ref<GameObject> footstepScriptHolder;  // carries Footsteps
    Ref<GameObject> player;                // carries the capsule and FPSControllerNEW
    Ref<GameObject> playerHead;
    Ref<GameObject> MorvaEye;              // carries EnemyEye
    Ref<GameObject> crawlButtonParent;
    Ref<GameObject> joystick;
    Ref<GameObject> allBedButtons;
    Ref<GameObject> doorRay;
    Ref<GameObject> pickUpRay;
    Ref<GameObject> iceBreakSoundHolder;   // carries IceBreakSound
    // The ice holds the player (the options menu keeps the controls off while it is set).
    bool playerStuckTimer = false;
    float timerCount = kFreezeSeconds;

    void Start() override;
    void Update() override;
    // The freeze trap caught the player.
    void playerFreezeStuck();
    // The ice breaks: controls and speeds back (unless the player was caught meanwhile).
    void playerFreezeFree();

    static void Reflect(TypeBuilder<PlayerFreeze>& t);

private:
    void CountDown(float dt);
    void FadeOverlay();
};

}  // namespace morva
