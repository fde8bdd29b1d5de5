// The music that tells the player Morva is coming: the hunt music while she
// chases, and the music-box tune while the player carries the teddy. Both fade
// in and out on their own audio source, driven by the flags her controller,
// her reactions and the capture set.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"

namespace morva {

// The hunt music, on "MorvaHuntMusicHolder" with the looping hunt track.
class fadeUpDownMorvaHunt : public Behaviour {
public:
    bool playerCaught = false;      // fade out slowly (the capture has begun)
    bool morvaSmackPlayer = false;  // with playerCaught: cut fast, after her blow
    bool morvaDead = false;         // fade out slowly (she is taken out)
    bool startFade = false;         // the hunt is on: fade in and keep playing
    bool musicOn = false;           // reached full volume
    bool startMusic = false;        // the track has been started for this hunt

    void Update() override;

    static void Reflect(TypeBuilder<fadeUpDownMorvaHunt>& t) {
        t.Field("playerCaught", &fadeUpDownMorvaHunt::playerCaught)
            .Field("morvaSmackPlayer", &fadeUpDownMorvaHunt::morvaSmackPlayer)
            .Field("morvaDead", &fadeUpDownMorvaHunt::morvaDead)
            .Field("startFade", &fadeUpDownMorvaHunt::startFade)
            .Field("musicOn", &fadeUpDownMorvaHunt::musicOn)
            .Field("startMusic", &fadeUpDownMorvaHunt::startMusic);
    }
};

// The teddy music, on "teddyMusicHolder" with the music-box tune.
class fadeUpDownTeddyMusic : public Behaviour {
public:
    bool playerCaught = false;
    bool startFade = false;
    bool musicOn = false;
    bool startMusic = false;

    void Update() override;

    static void Reflect(TypeBuilder<fadeUpDownTeddyMusic>& t) {
        t.Field("playerCaught", &fadeUpDownTeddyMusic::playerCaught)
            .Field("startFade", &fadeUpDownTeddyMusic::startFade)
            .Field("musicOn", &fadeUpDownTeddyMusic::musicOn)
            .Field("startMusic", &fadeUpDownTeddyMusic::startMusic);
    }
};

}  // namespace morva
