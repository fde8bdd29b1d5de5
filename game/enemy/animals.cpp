/*
 * Counts the catch and reset calls made to the spider, with no other effect.
 */
#include "game/enemy/animals.h"

namespace morva {

void spiderControll::morvaCaughtPlayerReset() { ++morvaCaughtPlayerResetCalls; }

void spiderControll::morvaCaughtPlayer() { ++morvaCaughtPlayerCalls; }

MORVA_REGISTER(spiderControll, Behaviour)
MORVA_REGISTER(CrowControl, Behaviour)

}  // namespace morva
