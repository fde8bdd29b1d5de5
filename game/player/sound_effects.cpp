#include "game/player/sound_effects.h"

#include "engine/core/log.h"

namespace morva {

void SoundEffectsPlayerInBed::startTextSound() {
    auto* source = gameObject().GetComponent<AudioSource>();
    if (!source) {
        Log::WarnOnce("SoundEffectsPlayerInBed on \"" + gameObject().name() + "\" has no audio source");
        return;
    }
    source->SetClip(startText.get());
    source->Play();
}

MORVA_REGISTER(backgroundSound, Behaviour)
MORVA_REGISTER(SoundEffectsPlayerInBed, Behaviour)

}  // namespace morva
