// The animals of the house, both in a least version: the spider in the cellar
// (it counts Morva's calls when she catches the player and the day resets, and
// knows when meat lies on its plate; its hunt and bite are not built yet) and
// the crow in its cage in the backyard.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class spiderControll : public Behaviour {
public:
    // Morva has caught the player (the built spider leaves the player alone).
    void morvaCaughtPlayer();
    // The day ends (the built spider goes back to its start).
    void morvaCaughtPlayerReset();

    // Until the spider is built: how many times each was called (not scene state).
    int morvaCaughtPlayerCalls = 0;
    int morvaCaughtPlayerResetCalls = 0;
    bool foodTime = false;  // meat lies on the spider's plate: it goes to eat

    static void Reflect(TypeBuilder<spiderControll>& t) {
        t.Field("foodTime", &spiderControll::foodTime)
            .Method("morvaCaughtPlayer", &spiderControll::morvaCaughtPlayer)
            .Method("morvaCaughtPlayerReset", &spiderControll::morvaCaughtPlayerReset);
    }
};

// The crow in its cage in the backyard. Least version: the flags the door button
// writes (a steal attempt; the cage door is open) and the seed bowl's (seed poured: it eats).
class CrowControl : public Behaviour {
public:
    bool playerSteal = false;
    bool burdoorIsOpen = false;
    bool CrowStartEat = false;

    static void Reflect(TypeBuilder<CrowControl>& t) {
        t.Field("playerSteal", &CrowControl::playerSteal)
            .Field("burdoorIsOpen", &CrowControl::burdoorIsOpen)
            .Field("CrowStartEat", &CrowControl::CrowStartEat);
    }
};

}  // namespace morva
