// The window over the garage roof: standing by it, the door button climbs the
// player out onto the roof or back in. The body is off while the climb plays
// on its own view (2.1 s out, 1.75 s in) and the ambience follows the player.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class Collider;

class PlayerWindowController : public Behaviour {
public:
    static constexpr float kOutSeconds = 2.1f;
    static constexpr float kInSeconds = 1.75f;

    Ref<GameObject> player, morva, window, camIndoor, camOutdoor;
    Vec3 PlayerOutPos, PlayerInPos;
    Ref<GameObject> crouchButton, holeCollider, SoundOut, SoundIn;

    // The player's body passes the window's frame (the door ray still finds it).
    void Start() override;
    // Climbs out onto the roof.
    void jumpOut();
    // Climbs back in.
    void jumpIn();

    static void Reflect(TypeBuilder<PlayerWindowController>& t);

private:
    // The climb's view plays, then the player stands at `to` facing `yaw`.
    void Climb(const Ref<GameObject>& view, const char* clip, const Ref<GameObject>& quieter,
               const Ref<GameObject>& louder);
    Routine Arrive(Ref<GameObject> view, float seconds, Vec3 to, float yaw);
};

// The volumes by the window, inside and out: the door button offers the climb while the player stands in one.
class WindowSide : public Behaviour {
public:
    Ref<GameObject> player;  // carries openDoors

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<WindowSide>& t) { t.Field("player", &WindowSide::player); }

protected:
    virtual bool outside() const = 0;

private:
    void Set(Collider& other, bool standing);
};

// On the roof: the climb goes back in.
class CanJumpIn : public WindowSide {
protected:
    bool outside() const override { return true; }
};

// Inside: the climb goes out.
class CanJumpOut : public WindowSide {
protected:
    bool outside() const override { return false; }
};

}  // namespace morva
