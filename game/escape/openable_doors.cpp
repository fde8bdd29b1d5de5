#include "game/escape/openable_doors.h"

#include "engine/anim/animation.h"

namespace morva {

void OpenCloseDoorBase::Update() {
    if (DoorOpen) return;
    auto* anim = gameObject().GetComponent<Animation>();
    if (!anim || !anim->IsPlaying(openClip())) return;
    DoorOpen = true;
    DoorMoving = true;
    gameObject().SetTag("Untagged");
    StartRoutine(SettleOpen());
}

Routine OpenCloseDoorBase::SettleOpen() {
    co_await Wait(waitSeconds());
    gameObject().SetTag(openTag());
    DoorMoving = false;
}

MORVA_REGISTER(OpenCloseDoorBase, Behaviour)
MORVA_REGISTER(OpenCloseDoors, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseSmallDoors, OpenCloseDoorBase)
MORVA_REGISTER(OpenCloseGarde1, OpenCloseDoorBase)

}  // namespace morva
