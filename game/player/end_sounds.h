// The sounds of the escape ending, called by its scene's animations.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"

namespace morva {

// The player's last sound; its start also lifts the scene's fog.
class endSound : public Behaviour {
public:
    Ref<AudioClip> playerEnd;

    void Start() override;
    // Plays `playerEnd` once where the script is.
    void startEndSound();

    static void Reflect(TypeBuilder<endSound>& t) {
        t.Field("playerEnd", &endSound::playerEnd).Method("startEndSound", &endSound::startEndSound);
    }
};

// The ending's music, on its own source.
class playEndMusic : public Behaviour {
public:
    void play();

    static void Reflect(TypeBuilder<playEndMusic>& t) { t.Method("play", &playEndMusic::play); }
};

}  // namespace morva
