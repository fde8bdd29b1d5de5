// The animals of the house: the spider in the cellar, which gives up its hunt
// when Morva catches the player.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class spiderControll : public Behaviour {
public:
    // Morva has caught the player: the spider leaves the player alone.
    void morvaCaughtPlayer();
    // The day ends: the spider goes back to its start.
    void morvaCaughtPlayerReset();
    int morvaCaughtPlayerResetCalls = 0;

    // Until the spider is built: how many times Morva's catch told it (not scene state).
    int morvaCaughtPlayerCalls = 0;

    static void Reflect(TypeBuilder<spiderControll>& t) {
        t.Method("morvaCaughtPlayer", &spiderControll::morvaCaughtPlayer)
            .Method("morvaCaughtPlayerReset", &spiderControll::morvaCaughtPlayerReset);
    }
};

// The crow in its cage in the backyard. Least version: the flags the door button
// writes (a steal attempt; the cage door is open).
class CrowControl : public Behaviour {
public:
    bool playerSteal = false;
    bool burdoorIsOpen = false;

    static void Reflect(TypeBuilder<CrowControl>& t) {
        t.Field("playerSteal", &CrowControl::playerSteal).Field("burdoorIsOpen", &CrowControl::burdoorIsOpen);
    }
};

}  // namespace morva
