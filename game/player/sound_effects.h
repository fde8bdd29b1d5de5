// The game's sound players: the area ambience, the in-bed title sting, the
// bank of one-shot effects other scripts play by name (of the exit door only
// its opening on the way out, `openExitDoor`), and the ice breaking when the
// freeze lets the player go.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"

namespace morva {

// Area ambience: `fadeUp` / `fadeDown` set the cross-fade target. It also
// plays the in-game panel's click.
class backgroundSound : public Behaviour {
public:
    bool fadeUp = false;
    bool fadeDown = false;
    Ref<AudioClip> knappLjud;

    // Plays `knappLjud` once on the object's source.
    void buttonClick();

    static void Reflect(TypeBuilder<backgroundSound>& t) {
        t.Field("fadeUp", &backgroundSound::fadeUp)
            .Field("fadeDown", &backgroundSound::fadeDown)
            .Field("knappLjud", &backgroundSound::knappLjud)
            .Method("buttonClick", &backgroundSound::buttonClick);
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

// The bank of one-shot effects on the shared sound holder: each operation plays
// its clip once at the holder's position at full volume. It holds the effects
// of the scripts built so far; the rest come with their callers.
class soundEffects : public Behaviour {
public:
    Ref<AudioClip> hukaSig;      // crouching down
    Ref<AudioClip> stand;        // standing up
    Ref<AudioClip> landSound;    // a deadly landing
    Ref<AudioClip> landBRSound;  // landing below the garage roof
    Ref<AudioClip> PCaught;           // Morva catches the player
    Ref<AudioClip> PCaughtNightmare;  // laid over PCaught in nightmare mode
    Ref<AudioClip> fallFloor;         // the breaking floor gives way
    Ref<AudioClip> crossbowLoad;      // a dart goes into the crossbow
    Ref<AudioClip> shotgunLoad;       // a shell goes into the shotgun
    Ref<AudioClip> shotgunEmpty;      // the shotgun taken up empty
    Ref<AudioClip> pickUpLoaded;      // the shotgun taken up loaded
    Ref<AudioClip> remoteClick;       // the remote control's button
    Ref<AudioClip> tavelbit;          // a picture piece goes into the frame

    Ref<AudioClip> bedNer, bedUpp;        // crawling under a bed and out again
    Ref<AudioClip> inCoffin, OutCoffin;   // climbing into a coffin and out again
    Ref<AudioClip> exitDoorOpen;          // the exit door opening on the way out

    // Plays `exitDoorOpen` (the house key has opened the exit door).
    void openExitDoor();

    void underBed();
    void fromBed();
    void CoffinIn();
    void CoffinUt();
    void hukarSig();
    void standUp();
    void playerLandSound();
    void playerLandBRSound();
    void playerCaught();
    void playerCaughtNightmare();
    void playerFallFloor();
    void CrossbowLoad();
    void loadShotgun();
    void emptyShotgun();
    void loadedPickup();
    void clickRemote();
    void tavelbitPlace();

    static void Reflect(TypeBuilder<soundEffects>& t) {
        t.Field("hukaSig", &soundEffects::hukaSig)
            .Field("stand", &soundEffects::stand)
            .Field("landSound", &soundEffects::landSound)
            .Field("landBRSound", &soundEffects::landBRSound)
            .Field("PCaught", &soundEffects::PCaught)
            .Field("PCaughtNightmare", &soundEffects::PCaughtNightmare)
            .Field("fallFloor", &soundEffects::fallFloor)
            .Field("crossbowLoad", &soundEffects::crossbowLoad)
            .Field("shotgunLoad", &soundEffects::shotgunLoad)
            .Field("shotgunEmpty", &soundEffects::shotgunEmpty)
            .Field("pickUpLoaded", &soundEffects::pickUpLoaded)
            .Field("remoteClick", &soundEffects::remoteClick)
            .Field("tavelbit", &soundEffects::tavelbit)
            .Method("tavelbitPlace", &soundEffects::tavelbitPlace)
            .Method("playerFallFloor", &soundEffects::playerFallFloor)
            .Method("CrossbowLoad", &soundEffects::CrossbowLoad)
            .Method("loadShotgun", &soundEffects::loadShotgun)
            .Method("emptyShotgun", &soundEffects::emptyShotgun)
            .Method("loadedPickup", &soundEffects::loadedPickup)
            .Field("bedNer", &soundEffects::bedNer)
            .Field("bedUpp", &soundEffects::bedUpp)
            .Field("inCoffin", &soundEffects::inCoffin)
            .Field("OutCoffin", &soundEffects::OutCoffin)
            .Method("underBed", &soundEffects::underBed)
            .Method("fromBed", &soundEffects::fromBed)
            .Method("CoffinIn", &soundEffects::CoffinIn)
            .Method("CoffinUt", &soundEffects::CoffinUt)
            .Field("exitDoorOpen", &soundEffects::exitDoorOpen)
            .Method("openExitDoor", &soundEffects::openExitDoor)
            .Method("clickRemote", &soundEffects::clickRemote)
            .Method("playerCaught", &soundEffects::playerCaught)
            .Method("playerCaughtNightmare", &soundEffects::playerCaughtNightmare)
            .Method("hukarSig", &soundEffects::hukarSig)
            .Method("standUp", &soundEffects::standUp)
            .Method("playerLandSound", &soundEffects::playerLandSound)
            .Method("playerLandBRSound", &soundEffects::playerLandBRSound);
    }

private:
    void PlayHere(const Ref<AudioClip>& clip);
};

// The ice breaking when the freeze trap lets the player go.
class IceBreakSound : public Behaviour {
public:
    Ref<AudioClip> iceBreak;

    // Plays `iceBreak` once on the object's source at full volume.
    void playIceBreak();

    static void Reflect(TypeBuilder<IceBreakSound>& t) {
        t.Field("iceBreak", &IceBreakSound::iceBreak).Method("playIceBreak", &IceBreakSound::playIceBreak);
    }
};

}  // namespace morva
