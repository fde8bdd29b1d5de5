/*
 * Sounds are played in two ways. The soundEffects bank starts each clip at its holder's position
 * and needs no audio source on the object. The other three classes look up an AudioSource on their
 * own object at every call, and without one they log a warning and return silently.
 */
#include "game/player/sound_effects.h"

#include "engine/core/log.h"

namespace morva {

void SoundEffectsPlayerInBed::startTextSound() {
    auto* source = gameObject().GetComponent<AudioSource>();
    if (!source) {
        // The warning is given once, so repeated calls on an object without a source don't fill
        // the log.
        Log::WarnOnce("SoundEffectsPlayerInBed on \"" + gameObject().name() + "\" has no audio source");
        return;
    }
    // The clip is assigned to the source itself, so it replaces whatever clip was set there
    // before.
    source->SetClip(startText.get());
    source->Play();
}

void soundEffects::PlayHere(const Ref<AudioClip>& clip) {
    // The position is read at the moment of the call, so a moved holder sounds from its new place.
    AudioSource::PlayClipAtPoint(clip.get(), transform().position(), 1.0f);
}

void soundEffects::underBed() { PlayHere(bedNer); }
void soundEffects::fromBed() { PlayHere(bedUpp); }
void soundEffects::openExitDoor() { PlayHere(exitDoorOpen); }
void soundEffects::CoffinIn() { PlayHere(inCoffin); }
void soundEffects::CoffinUt() { PlayHere(OutCoffin); }
void soundEffects::hukarSig() { PlayHere(hukaSig); }
void soundEffects::standUp() { PlayHere(stand); }
void soundEffects::playerLandSound() { PlayHere(landSound); }
void soundEffects::playerLandBRSound() { PlayHere(landBRSound); }
void soundEffects::playerCaught() { PlayHere(PCaught); }
void soundEffects::playerFallFloor() { PlayHere(fallFloor); }
void soundEffects::CrossbowLoad() { PlayHere(crossbowLoad); }
void soundEffects::loadShotgun() { PlayHere(shotgunLoad); }
void soundEffects::emptyShotgun() { PlayHere(shotgunEmpty); }
void soundEffects::loadedPickup() { PlayHere(pickUpLoaded); }
void soundEffects::clickRemote() { PlayHere(remoteClick); }
void soundEffects::tavelbitPlace() { PlayHere(tavelbit); }
void soundEffects::playerCaughtNightmare() {
    // Both clips are started in the same call without waiting, so they sound together.
    PlayHere(PCaught);
    PlayHere(PCaughtNightmare);
}

void backgroundSound::buttonClick() {
    auto* source = gameObject().GetComponent<AudioSource>();
    if (!source) {
        Log::WarnOnce("backgroundSound on \"" + gameObject().name() + "\" has no audio source");
        return;
    }
    // The clip is passed along with the call, so this code leaves the clip assigned to the source
    // as it is.
    source->PlayOneShot(knappLjud.get(), 1.0f);
}

void IceBreakSound::playIceBreak() {
    auto* source = gameObject().GetComponent<AudioSource>();
    if (!source) {
        Log::WarnOnce("IceBreakSound on \"" + gameObject().name() + "\" has no audio source");
        return;
    }
    source->PlayOneShot(iceBreak.get(), 1.0f);
}

MORVA_REGISTER(backgroundSound, Behaviour)
MORVA_REGISTER(soundEffects, Behaviour)
MORVA_REGISTER(IceBreakSound, Behaviour)
MORVA_REGISTER(SoundEffectsPlayerInBed, Behaviour)

}  // namespace morva
