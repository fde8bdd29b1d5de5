#include "game/player/hiding.h"

namespace morva {

void soundEffectsBeds::playerCaught() {
    if (AudioClip* clip = PCaught.get()) AudioSource::PlayClipAtPoint(clip, transform().position(), 1.0f);
}

MORVA_REGISTER(bedEyes, Behaviour)
MORVA_REGISTER(bedEyes2, bedEyes)
MORVA_REGISTER(bedEyes3, bedEyes)
MORVA_REGISTER(soundEffectsBeds, Behaviour)
MORVA_REGISTER(PlayerWindowController, Behaviour)

}  // namespace morva
