// The game's sound players: the area ambience and the in-bed title sting.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"

namespace morva {

// Area ambience: `fadeUp` / `fadeDown` set the cross-fade target.
class backgroundSound : public Behaviour {
public:
    bool fadeUp = false;
    bool fadeDown = false;

    static void Reflect(TypeBuilder<backgroundSound>& t) {
        t.Field("fadeUp", &backgroundSound::fadeUp).Field("fadeDown", &backgroundSound::fadeDown);
    }
};

// The sting played with every day title.
class SoundEffectsPlayerInBed : public Behaviour {
public:
    Ref<AudioClip> startText;

    // Sets the object's audio source to the sting and plays it.
    void startTextSound();

    static void Reflect(TypeBuilder<SoundEffectsPlayerInBed>& t) {
        t.Field("startText", &SoundEffectsPlayerInBed::startText);
    }
};

}  // namespace morva
