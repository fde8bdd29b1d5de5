// The capture and the day end it leads to: the enemy, the spider, an
// explosion or a deadly fall ends the day through the flags and sequences of
// `playerCaught` on the player object; being pulled from under a bed runs
// `playerCaughtUnderBed` on the game controller. For now these are the least
// versions their callers need: the flags and the sequences' entry points.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class playerCaught : public Behaviour {
public:
    bool morvaTakePlayer = false;   // the enemy has caught the player
    bool spiderBitePlayer = false;  // the spider has bitten the player
    bool explodingPlayer = false;   // an explosion caught the player
    bool startFOV = false;          // start the capture zoom
    bool stopFOV = false;           // the capture zoom has finished
    bool soundPlaying = false;      // the capture sound was played for this capture

    // The capture sequences.
    Routine faceMorva();
    Routine fallingDead();
    Routine playerExplode();
    Routine faceSpider();

    static void Reflect(TypeBuilder<playerCaught>& t) {
        t.Field("morvaTakePlayer", &playerCaught::morvaTakePlayer)
            .Field("spiderBitePlayer", &playerCaught::spiderBitePlayer)
            .Field("explodingPlayer", &playerCaught::explodingPlayer)
            .Field("startFOV", &playerCaught::startFOV)
            .Field("stopFOV", &playerCaught::stopFOV)
            .Field("soundPlaying", &playerCaught::soundPlaying);
    }
};

// The day end after the enemy pulls the player from under a bed.
class playerCaughtUnderBed : public Behaviour {
public:
    Routine EndDayUnderBed();
    // Destroys the bear traps the enemy has set.
    void beartrapDestroy();

    static void Reflect(TypeBuilder<playerCaughtUnderBed>& t) {
        t.Method("beartrapDestroy", &playerCaughtUnderBed::beartrapDestroy);
    }
};

}  // namespace morva
