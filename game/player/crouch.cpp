/*
 * Registers playerCrawl, which crouch.h brings in from crawl.h, as a Behaviour.
 */
#include "game/player/crouch.h"

namespace morva {

MORVA_REGISTER(playerCrawl, Behaviour)

}  // namespace morva
