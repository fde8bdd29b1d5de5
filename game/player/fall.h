// Falling through the house: the zones that arm the deadly fall, the wind
// while the armed player drops, the landing sound below the garage roof, the
// floor under the house that puts a fallen player back, and the markers of
// which storey the player is on.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"

namespace morva {

class Collider;

// The wind heard while the armed player is in the air; fades in fast, out faster.
class playerFallingSound : public Behaviour {
public:
    // Volume per second while fading in and out.
    static constexpr float kFadeInRate = 2.2f;
    static constexpr float kFadeOutRate = 2.0f;

    Ref<AudioClip> fallWindSound;
    bool soundPlaying = false;
    bool fadingSound = false;

    // Called every airborne step: starts the wind once per fall.
    void playerFalling();
    // Called every grounded step: lets the wind fade out.
    void playerFallingNot();
    void Update() override;

    static void Reflect(TypeBuilder<playerFallingSound>& t);
};

// A zone (the garage roof, the window ledge) that arms the deadly fall and
// swaps the ambience when the player steps into it.
class stratFallTimer : public Behaviour {
public:
    Ref<GameObject> player;  // carries FPSControllerNEW
    Ref<GameObject> Sound1;  // ambience faded down
    Ref<GameObject> Sound2;  // ambience faded up

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<stratFallTimer>& t);
};

// The landing spot below the roof: one thump, then the zone switches itself off.
class playerLandBR : public Behaviour {
public:
    Ref<GameObject> soundHolder;  // carries soundEffects

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<playerLandBR>& t);
};

// On the player: a floor tagged "resetfloor" under the house puts the player back.
class playerResetFloor : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> playerResetPos;
    Ref<GameObject> Sound1;  // ambience faded down
    Ref<GameObject> Sound2;  // ambience faded up

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<playerResetFloor>& t);
};

// A one-time trigger: wakes the bats and removes itself.
class resetFloorTrigger : public Behaviour {
public:
    Ref<GameObject> bats;
    Ref<GameObject> triggerHolder;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<resetFloorTrigger>& t);
};

// Which storey the player is on, and which map pieces they have (nothing reads them).
class checkMapFloor : public Behaviour {
public:
    bool playerFloor1 = false;
    bool playerFloor2 = false;
    bool playerFloor3 = false;
    bool haveFirstLapp = false;
    bool havesecondLapp = false;
    bool havethirdLapp = false;

    // Marks storey 1, 2 or 3 as the player's and clears the other two.
    void SetFloor(int floor);

    static void Reflect(TypeBuilder<checkMapFloor>& t);
};

// The storey volumes: each marks its own storey on the checkMapFloor of `mapHolder`.
#define MORVA_FLOOR_TRIGGER(Name)                                                       \
    class Name : public Behaviour {                                                     \
    public:                                                                             \
        Ref<GameObject> mapHolder;                                                      \
        void OnTriggerEnter(Collider& other) override;                                  \
        static void Reflect(TypeBuilder<Name>& t) { t.Field("mapHolder", &Name::mapHolder); } \
    };
MORVA_FLOOR_TRIGGER(floor1Trigger)
MORVA_FLOOR_TRIGGER(floor2Trigger)
MORVA_FLOOR_TRIGGER(floor3Trigger)
#undef MORVA_FLOOR_TRIGGER

// A marker script without behaviour.
class checkplayerPos : public Behaviour {};

}  // namespace morva
