/*
 * Plays Morva's clips on request and keeps no state between calls. Murmurs and footfalls go
 * through the audio source looked up on the script's own object each time, so a missing one means
 * a single warning and silence, while the laugh needs no source.
 */
#include "game/enemy/morva_voice.h"

#include "engine/core/log.h"

namespace morva {

namespace {
AudioSource* SourceOf(Component& script, const char* what) {
    auto* source = script.gameObject().GetComponent<AudioSource>();
    if (!source) Log::WarnOnce(std::string(what) + " on \"" + script.gameObject().name() + "\" has no audio source");
    return source;
}
}  // namespace

void MorvaSounds::startMorvaSound() {
    // An empty list would make the upper bound -1 and the index run far outside the vector.
    if (Glaugh.empty()) return;
    auto* source = SourceOf(*this, "MorvaSounds");
    if (!source) return;
    AudioClip* clip = Glaugh[static_cast<size_t>(RandomRange(0, static_cast<int>(Glaugh.size()) - 1))].get();
    source->SetClip(clip);
    source->SetVolume(1.0f);
    source->Play();
}

void MorvaSounds::morvaSkrattar() { AudioSource::PlayClipAtPoint(skratt.get(), transform().position(), 1.0f); }

void MorvaFootstep::step() {
    auto* source = SourceOf(*this, "MorvaFootstep");
    if (!source) return;
    source->PlayRandomOneShot(walkGrus ? footstepGrusMorva : footstepMorva, 1.0f);
}

MORVA_REGISTER(MorvaSounds, Behaviour)
MORVA_REGISTER(MorvaFootstep, Behaviour)

}  // namespace morva
