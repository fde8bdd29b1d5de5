// Capture: how the player is caught (Morva, the spider, an explosion, a
// deadly fall, or being pulled from under a bed) and the short sequence that
// plays before the day ends.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/graphics.h"
#include "game/frontend/ads_schedule.h"
#include "game/player/camera_look.h"

namespace morva {

class playerCaught : public Behaviour {
public:
    bool morvaTakePlayer = false;   // the enemy has caught the player
    bool spiderBitePlayer = false;  // the spider has bitten the player
    bool explodingPlayer = false;   // an explosion caught the player
    bool startFOV = false;          // start the capture zoom
    bool stopFOV = false;           // the capture zoom has finished (for the rest of the game)
    bool soundPlaying = false;      // the capture sound was played for this capture

    Ref<GameObject> morva;      // the enemy (her controller) and her pose
    Ref<GameObject> morvaEye;   // where the view turns to
    Ref<GameObject> spiderPos;  // where the view turns to when the spider bites
    Ref<GameObject> playerEye;  // the player's view, which turns
    float speed = 3;            // turn speed, radians per second
    Ref<GameObject> joystick, swipe, duckaKnapp, playerHukaKnapp, optionButton;
    Ref<GameObject> footstepScriptHolder, player, dooropener, seeHolder;
    Ref<Image> removeBar;
    Ref<GameObject> trapButton, trapBar, MainCam, soundHolder, gameController;
    Ref<GameObject> bedButton1, bedButton2, bedButton3, CoffinButton1, CoffinButton2, CarButton;
    // Found at start: the player's camera and its look script.
    Ref<GameObject> playerStop;
    Ref<CameraFollowExample> playerStopscript;

    void Start() override;
    void Update() override;

    // The capture sequences; each ends by starting the day end.
    Routine faceMorva();
    Routine fallingDead();
    Routine playerExplode();
    Routine faceSpider();

    static void Reflect(TypeBuilder<playerCaught>& t);

private:
    void TurnTowards(const Ref<GameObject>& target);
    void StopPlayer();
    void HideControls(bool hidingButtonsToo);
    void BlockInteraction();
    void FallOver();
    bool LastCatch();
    void ZoomStep();
    Routine Finish();
};

// The day end after the enemy pulls the player from under a bed.
class playerCaughtUnderBed : public Behaviour {
public:
    Ref<Image> blackScreenTexture;
    Ref<GameObject> daysCountHolder, playerBedAnim, playerInBedCam, Morva, Player, PlayerStartPos, MorvaStartPos;
    Ref<GameObject> playerCam, joystick;
    Ref<Image> joystickTexture, joystickRingTexture;
    Ref<GameObject> crouchButton, optionButton, mittPrick, furnitureHolder, allBedButtons;
    Ref<GameObject> bedCam1Holder, bedCam2Holder, bedCam3Holder, bedCam1, bedCam2, bedCam3;
    Ref<GameObject> bedButton1, bedButton2, bedButton3;
    Ref<GameObject> DoorHolder, PickUpHolder, dropButtonHolder, shootButtonHolder, dropButton, soundHolder2;
    Ref<GameObject> teddyMusicHolder, morvaHuntMusicHolder, bastuSteamHolder, spraySoundholder;
    Ref<GameObject> remoteAndSprayButtonParent;
    std::vector<Ref<GameObject>> beartraps;
    Ref<AdsManager> ads;  // the advertising manager, when there is one

    void Start() override;
    // Started by the enemy when she pulls the player out (6.8 s).
    Routine EndDayUnderBed();
    // Destroys the bear traps the enemy has set.
    void beartrapDestroy();

    static void Reflect(TypeBuilder<playerCaughtUnderBed>& t);

private:
    void LetOutOfBeds();
    void DropPendingCapture();
};

}  // namespace morva
