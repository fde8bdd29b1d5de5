/*
 * Switches off the scene's fog when endSound starts, and plays the ending's sounds on request: a
 * clip at the script's position, and music from the AudioSource on playEndMusic's own object.
 */
#include "game/player/end_sounds.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace morva {

void endSound::Start() { world().renderSettings().fog = false; }

void endSound::startEndSound() { AudioSource::PlayClipAtPoint(playerEnd.get(), transform().position(), 1.0f); }

void playEndMusic::play() {
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->Play();
    else Log::WarnOnce("playEndMusic on \"" + gameObject().name() + "\" has no audio source");
}

MORVA_REGISTER(endSound, Behaviour)
MORVA_REGISTER(playEndMusic, Behaviour)

}  // namespace morva
