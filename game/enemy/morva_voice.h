// Morva's voice and her footsteps: the murmur or laugh she gives when a search
// ends, and the footfalls her walking clip calls, on floor or gravel.
#pragma once

#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/registry.h"

namespace morva {

// Her voice, on the "morvaSounds" object with an audio source.
class MorvaSounds : public Behaviour {
public:
    std::vector<Ref<AudioClip>> Glaugh;  // murmurs and giggles after a search, one picked at random
    Ref<AudioClip> skratt;               // her laugh when she has the player locked in the cell

    // Makes one random `Glaugh` clip the source's clip and plays it at full volume.
    void startMorvaSound();
    // Plays `skratt` once at this object's position, free-standing, at full volume.
    void morvaSkrattar();

    static void Reflect(TypeBuilder<MorvaSounds>& t) {
        t.Field("Glaugh", &MorvaSounds::Glaugh)
            .Field("skratt", &MorvaSounds::skratt)
            .Method("startMorvaSound", &MorvaSounds::startMorvaSound)
            .Method("morvaSkrattar", &MorvaSounds::morvaSkrattar);
    }
};

// Her footsteps, on her animation holder with an audio source; `step` is bound
// to the footfall events of her "Walk" clip.
class MorvaFootstep : public Behaviour {
public:
    std::vector<Ref<AudioClip>> footstepMorva;      // steps on floors
    std::vector<Ref<AudioClip>> footstepGrusMorva;  // steps on gravel
    bool walkGrus = false;                          // set by her ground probe while she walks on gravel

    // Plays one random step of the surface she walks on, at full volume.
    void step();

    static void Reflect(TypeBuilder<MorvaFootstep>& t) {
        t.Field("footstepMorva", &MorvaFootstep::footstepMorva)
            .Field("footstepGrusMorva", &MorvaFootstep::footstepGrusMorva)
            .Field("walkGrus", &MorvaFootstep::walkGrus)
            .Method("step", &MorvaFootstep::step);
    }
};

}  // namespace morva
