// The house's doors: each door watches its own clips and retags itself while
// it swings and once it stands open, so that Morva's door probe and the
// player's door button know its state. Least versions: the opening half only.
#pragma once

#include "engine/core/registry.h"

namespace morva {

// A door family member: `openClip` playing makes the door "Untagged" while it
// swings and `openTag` after `waitSeconds`.
class OpenCloseDoorBase : public Behaviour {
public:
    bool DoorOpen = false;
    bool DoorMoving = false;

    void Update() override;

    static void Reflect(TypeBuilder<OpenCloseDoorBase>& t) {
        t.Field("DoorOpen", &OpenCloseDoorBase::DoorOpen).Field("DoorMoving", &OpenCloseDoorBase::DoorMoving);
    }

protected:
    virtual const char* openClip() const = 0;
    virtual const char* openTag() const = 0;
    virtual float waitSeconds() const { return 1.0f; }

private:
    Routine SettleOpen();
};

// Inner doors.
class OpenCloseDoors : public OpenCloseDoorBase {
protected:
    const char* openClip() const override { return "InnerdoorOpen_d2"; }
    const char* openTag() const override { return "innerdoorOpen"; }
};

// Small doors (bathroom, attic).
class OpenCloseSmallDoors : public OpenCloseDoorBase {
protected:
    const char* openClip() const override { return "SmallDoorOpen_d1"; }
    const char* openTag() const override { return "smalldoorOpen"; }
};

// The hall wardrobe's doors.
class OpenCloseGarde1 : public OpenCloseDoorBase {
protected:
    const char* openClip() const override { return "Garde1Open_d1"; }
    const char* openTag() const override { return "garde1Open"; }
    float waitSeconds() const override { return 0.5f; }
};

}  // namespace morva
