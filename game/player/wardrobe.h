// The wardrobe a player can shut themselves in: walking in closes both leaves
// round them (slow steps, the follower loses them, the door button can open
// it again); opening either leaf, from inside or by an enemy, opens both.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "game/player/fps_controller.h"

namespace morva {

class Collider;

// The volume inside the wardrobe.
class triggerCloseGarderobdoor : public Behaviour {
public:
    // Slow steps inside; the backward speed stays what it was.
    static constexpr WalkSpeeds kShutInSpeeds{1.0f, std::nullopt, 1.0f};

    Ref<GameObject> doorV, doorH;  // the left and right leaves
    bool playerInLocker = false;
    Ref<GameObject> doorButton, nos, player;
    Ref<AudioClip> gardeDoorsClose;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<triggerCloseGarderobdoor>& t);
};

// On a leaf: when its own opening clip starts while the wardrobe is shut, the
// other leaf opens too and the player may walk out fast.
class WardrobeLeaf : public Behaviour {
public:
    // Fast steps out of the opened wardrobe; the backward speed stays what it was.
    static constexpr WalkSpeeds kOutSpeeds{8.0f, std::nullopt, 6.0f};

    Ref<GameObject> doorButton, nos, doorV, doorH, player;
    bool doorsClosed = true;

    void Update() override;

    static void Reflect(TypeBuilder<WardrobeLeaf>& t);

protected:
    // This leaf's opening clip, the other leaf's, and the other leaf.
    virtual const char* ownOpenClip() const = 0;
    virtual const char* otherOpenClip() const = 0;
    virtual const Ref<GameObject>& otherLeaf() const = 0;
    virtual void OnOpened() {}
};

// The left leaf ("VgarderobDoorOpen"); it also plays the opening sound.
class IfgarderobDoorOpens : public WardrobeLeaf {
public:
    Ref<GameObject> gardeDoorH;
    Ref<AudioClip> gardeDoorsOpen;

    static void Reflect(TypeBuilder<IfgarderobDoorOpens>& t);

protected:
    const char* ownOpenClip() const override { return "VgarderobDoorOpen"; }
    const char* otherOpenClip() const override { return "HgarderobDoorOpen"; }
    const Ref<GameObject>& otherLeaf() const override { return gardeDoorH; }
    void OnOpened() override;
};

// The right leaf ("HgarderobDoorOpen"); silent.
class IfHgarderobDoorOpens : public WardrobeLeaf {
public:
    Ref<GameObject> gardeDoorV;

    static void Reflect(TypeBuilder<IfHgarderobDoorOpens>& t);

protected:
    const char* ownOpenClip() const override { return "HgarderobDoorOpen"; }
    const char* otherOpenClip() const override { return "VgarderobDoorOpen"; }
    const Ref<GameObject>& otherLeaf() const override { return gardeDoorV; }
};

// The zone in front of a wardrobe: a player standing in it counts as hiding.
class gardeTrigger : public Behaviour {
public:
    Ref<GameObject> morva;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<gardeTrigger>& t) { t.Field("morva", &gardeTrigger::morva); }
};

}  // namespace morva
