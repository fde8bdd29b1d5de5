// Locks that finish on their own: the tunnel lock that swings aside when the
// player walks up to it, the slide bolt of the steel door (drawn by a switch or
// shot loose with a dart), and the plank across the hole that lets the player
// walk over it.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace morva {

class moveTunnellock : public Behaviour {
public:
    static constexpr float kGoneSeconds = 20.0f;  // the lock object goes this long after it moved
    bool LockMoved = false;
    Ref<AudioClip> ObjectLjud;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<moveTunnellock>& t) {
        t.Field("LockMoved", &moveTunnellock::LockMoved).Field("ObjectLjud", &moveTunnellock::ObjectLjud);
    }

private:
    Routine Gone();
};

// On the bolt's own object, which it destroys once drawn; never on the door.
class SkjutplattaDoor : public Behaviour {
public:
    static constexpr float kSoundSeconds = 1.0f;  // the bolt goes once its sound has played
    bool doorUnlocked = false;       // set by the switch: draw the bolt
    bool doorUnlockedArrow = false;  // a dart has drawn it
    Ref<GameObject> steelDoor, lockDel1, lockDel2;
    Ref<AudioClip> unlockLjud;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<SkjutplattaDoor>& t);

private:
    void Unlock();
    Routine ljudlength();
    bool unlocked_ = false;
};

class plankaHitSpot : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    static void Reflect(TypeBuilder<plankaHitSpot>&) {}

private:
    Collider* player_ = nullptr;  // the player's collider last let through
};

}  // namespace morva
