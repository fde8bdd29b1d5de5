#include "game/enemy/music_faders.h"

#include "engine/core/log.h"

namespace morva {

namespace {

// Fade rates in volume per second, and the level the music plays at.
constexpr float kFadeInRate = 0.2f;
constexpr float kHuntEndRate = 0.1f;       // the hunt is over
constexpr float kTakenOutRate = 0.05f;     // capture begun, or she is taken out
constexpr float kAfterBlowRate = 1.05f;    // her blow in nightmare mode
constexpr float kPlayingVolume = 0.7f;

AudioSource* MusicSource(Component& script) {
    auto* source = script.gameObject().GetComponent<AudioSource>();
    if (!source)
        Log::WarnOnce(script.TypeName() + " on \"" + script.gameObject().name() + "\" has no audio source for its music");
    return source;
}

// Lowers the volume by `rate` per second; true once it is silent (the engine clamps at 0).
bool FadeDown(AudioSource& source, float rate) {
    source.SetVolume(source.volume() - Time::deltaTime() * rate);
    return source.volume() == 0.0f;
}

// Raises the volume towards the playing level; true on the frame it gets there.
bool FadeUp(AudioSource& source) {
    source.SetVolume(source.volume() + Time::deltaTime() * kFadeInRate);
    if (source.volume() < kPlayingVolume) return false;
    source.SetVolume(kPlayingVolume);
    return true;
}

// The music fades in and starts playing (once).
void FadeInAndPlay(AudioSource& source, bool& musicOn, bool& startMusic) {
    if (!musicOn && FadeUp(source)) musicOn = true;
    if (!startMusic) {
        startMusic = true;
        source.Play();
    }
}

// The music fades out at `rate`; true once it is silent and stopped.
bool FadeOutAndStop(AudioSource& source, float rate, bool& musicOn, bool& startMusic) {
    musicOn = false;
    startMusic = false;
    if (!FadeDown(source, rate)) return false;
    source.SetVolume(0);
    source.Stop();
    return true;
}

}  // namespace

void fadeUpDownMorvaHunt::Update() {
    AudioSource* source = MusicSource(*this);
    if (!source) return;
    if (playerCaught) {
        if (FadeOutAndStop(*source, morvaSmackPlayer ? kAfterBlowRate : kTakenOutRate, musicOn, startMusic)) {
            startFade = false;
            playerCaught = false;
            morvaSmackPlayer = false;
        }
    } else if (morvaDead) {
        if (FadeOutAndStop(*source, kTakenOutRate, musicOn, startMusic)) {
            startFade = false;
            playerCaught = false;
            morvaDead = false;
        }
    } else if (startFade) {
        FadeInAndPlay(*source, musicOn, startMusic);
    } else if (FadeOutAndStop(*source, kHuntEndRate, musicOn, startMusic)) {
        startFade = false;
    }
}

void fadeUpDownTeddyMusic::Update() {
    AudioSource* source = MusicSource(*this);
    if (!source) return;
    if (playerCaught) {
        if (FadeOutAndStop(*source, kTakenOutRate, musicOn, startMusic)) {
            startFade = false;
            playerCaught = false;
        }
    } else if (startFade) {
        FadeInAndPlay(*source, musicOn, startMusic);
    } else if (FadeOutAndStop(*source, kHuntEndRate, musicOn, startMusic)) {
        startFade = false;
    }
}

MORVA_REGISTER(fadeUpDownMorvaHunt, Behaviour)
MORVA_REGISTER(fadeUpDownTeddyMusic, Behaviour)

}  // namespace morva
