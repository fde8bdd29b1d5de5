// The prison cell's security camera. When it sees the player in the cell it
// slams and locks the cell door, blinks and beeps, and sets off four noise
// makers one after another so that Morva comes; the volume at the cell door
// tells her she has the player trapped, or that the player got out.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "engine/render/texture.h"

namespace morva {

class EnemyAIMorva;

// The camera's view of the cell: traps the player once per game.
class cameraSeeTrigger : public Behaviour {
public:
    // Noise makers that start working when shown, one every 15 s.
    Ref<GameObject> noiceObject1, noiceObject2, noiceObject3, noiceObject4;
    bool camSee = false;        // the camera has caught the player (never cleared)
    bool camActivated = false;  // the lamp has been started
    bool doorClosed = false;    // the cell door has been slammed
    Ref<GameObject> Morva;       // her object, with EnemyAIMorva
    Ref<GameObject> player;      // carries the player's PickUp
    Ref<GameObject> doorTrigger;  // the volume at the cell door (morvaClosePrisondoor)
    // Planks the player may have propped in the cell, hidden when their marker objects exist.
    Ref<GameObject> planka1, planka2, planka3;
    Ref<GameObject> cameraAlarm;  // the lamp, with camLampBlink
    Ref<GameObject> prisonDoor;   // the cell door: clip "prisondoorClose" and prisonDoorOpenClose

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<cameraSeeTrigger>& t) {
        t.Field("noiceObject1", &cameraSeeTrigger::noiceObject1)
            .Field("noiceObject2", &cameraSeeTrigger::noiceObject2)
            .Field("noiceObject3", &cameraSeeTrigger::noiceObject3)
            .Field("noiceObject4", &cameraSeeTrigger::noiceObject4)
            .Field("camSee", &cameraSeeTrigger::camSee)
            .Field("camActivated", &cameraSeeTrigger::camActivated)
            .Field("doorClosed", &cameraSeeTrigger::doorClosed)
            .Field("Morva", &cameraSeeTrigger::Morva)
            .Field("player", &cameraSeeTrigger::player)
            .Field("doorTrigger", &cameraSeeTrigger::doorTrigger)
            .Field("planka1", &cameraSeeTrigger::planka1)
            .Field("planka2", &cameraSeeTrigger::planka2)
            .Field("planka3", &cameraSeeTrigger::planka3)
            .Field("cameraAlarm", &cameraSeeTrigger::cameraAlarm)
            .Field("prisonDoor", &cameraSeeTrigger::prisonDoor);
    }

private:
    Routine SomethingEnters(Ref<GameObject> entering);
    Routine TrapThePlayer();
    void LockThePlayerIn();
};

// The camera's lamp: blinks grey and red once a second, beeping on red, until `soundOff`.
class camLampBlink : public Behaviour {
public:
    bool startBlink = false;  // starts the next blink cycle
    bool soundOff = false;    // stops blinking (the lamp stays grey) and beeping
    Ref<Texture> red, grey;
    Ref<AudioClip> pipljud;   // the beep

    void Update() override;

    static void Reflect(TypeBuilder<camLampBlink>& t) {
        t.Field("startBlink", &camLampBlink::startBlink)
            .Field("soundOff", &camLampBlink::soundOff)
            .Field("red", &camLampBlink::red)
            .Field("grey", &camLampBlink::grey)
            .Field("pipljud", &camLampBlink::pipljud);
    }

private:
    Routine BlinkOnce();
    void ShowTexture(Texture* texture);
};

// The volume at the cell door: she finds the player locked in, or the player has walked out.
class morvaClosePrisondoor : public Behaviour {
public:
    Ref<GameObject> morva;         // her object, with EnemyAIMorva
    Ref<GameObject> noiceObjects;  // holds the cell's noise makers; hidden when she first arrives
    Ref<GameObject> camSound;      // the lamp, with camLampBlink
    bool firstTime = false;
    bool playerEscaped = false;
    bool doorClosed = false;  // nothing sets it; cleared while she stands here seeing the player

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

    static void Reflect(TypeBuilder<morvaClosePrisondoor>& t) {
        t.Field("morva", &morvaClosePrisondoor::morva)
            .Field("noiceObjects", &morvaClosePrisondoor::noiceObjects)
            .Field("camSound", &morvaClosePrisondoor::camSound)
            .Field("firstTime", &morvaClosePrisondoor::firstTime)
            .Field("playerEscaped", &morvaClosePrisondoor::playerEscaped)
            .Field("doorClosed", &morvaClosePrisondoor::doorClosed);
    }

private:
    void SheArrives(EnemyAIMorva& enemy);
};

}  // namespace morva
