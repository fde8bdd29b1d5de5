#include "game/daycycle/capture.h"

#include "engine/core/log.h"

namespace morva {

// Least versions: the capture's steps come with the day end.
Routine playerCaught::faceMorva() { co_return; }
Routine playerCaught::fallingDead() { co_return; }
Routine playerCaught::playerExplode() { co_return; }
Routine playerCaught::faceSpider() { co_return; }

Routine playerCaughtUnderBed::EndDayUnderBed() { co_return; }
void playerCaughtUnderBed::beartrapDestroy() {}

MORVA_REGISTER(playerCaught, Behaviour)
MORVA_REGISTER(playerCaughtUnderBed, Behaviour)

}  // namespace morva
