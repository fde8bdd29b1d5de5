// The end of a day after a capture: the fade to black, the house, the enemy
// and the player put back, every door and drawer closed, and the next
// morning's wake-up started.
#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/graphics.h"
#include "game/daycycle/day_start.h"
#include "game/frontend/ads_schedule.h"
#include "game/player/camera_look.h"

namespace morva {

class EnemyAIMorva;

class endDay : public Behaviour {
public:
    Ref<GameObject> gameController;
    Ref<Image> blackScreenTexture;
    Ref<GameObject> daysCountHolder, playerBedAnim, playerInBedCam, Morva, Player, PlayerStartPos, MorvaStartPos;
    Ref<GameObject> playerCam, playerHead, joystick;
    Ref<Image> joystickTexture, joystickRingTexture;
    Ref<GameObject> crouchButton, optionButton, mittPrick, swipe, furnitureHolder, DoorHolder, PickUpHolder;
    Ref<GameObject> bedButton1, bedButton2, bedButton3, dropButtonHolder, shootButtonHolder;
    Ref<GameObject> coffinButton1, coffinButton2, carButton;
    Ref<Image> trapButtonUI;
    Ref<GameObject> trapButton, trapBar, soundHolder2, Sound1, Sound2, Sound3;
    Ref<GameObject> cameraSee, prisonDoorTrigger, prisonDoor, prisonGaller, prisonGallerColliders;
    Ref<GameObject> teddyMusicHolder, morvaHuntMusicHolder, brunnsvevButton, bastuSteamHolder, Spider;
    Ref<GameObject> MorvaEyeLock, MorvaBlindSensor, spraySoundHolder, sprayButton, remoteButton;
    Ref<GameObject> remoteAndSprayButtonParent;
    // A day end is running.
    bool enDayStart = false;
    std::vector<Ref<GameObject>> beartraps;
    // Found at start.
    Ref<AdsManager> ads;
    Ref<startNewDay> DayCounterFetcher;
    Ref<GameObject> playerStop;
    Ref<CameraFollowExample> playerStopscript;

    void Start() override;
    // The day end, started by a capture sequence as its own timed sequence.
    Routine EndDay();
    // Destroys the bear traps the enemy has set.
    void beartrapDestroy();

    static void Reflect(TypeBuilder<endDay>& t);

private:
    void PutBack();
    // The steps of PutBack, in order.
    void RestoreThePlayersView();
    void RestoreTheWalkAndHead();
    void ReleaseTheCapture();
    void PutPlayerAndMorvaAtTheirStarts();
    void ResetTheButtons();
    void EmptyTheHidingPlacesAndSetTheTrap();
    EnemyAIMorva* StopMorva();
    void ResetMorvasSensesAndTheSpider();
    void OpenTheCellIfLockedIn(EnemyAIMorva* enemy);
    void PutThePlayerBackInBed();
    void StartTheRoomRestoringAndTheNextMorning();
    void SwitchTheAmbience();
};

// Closes every door and drawer of the house by playing its closing clip.
class resetDay : public Behaviour {
public:
    Ref<GameObject> door1, door2, door3, door4, door5, door6, door7, door8, door9, door10;
    Ref<GameObject> loda1, loda2, loda3, loda4, loda5, loda6, loda7, loda8, loda9, loda10, loda11, loda12;
    Ref<GameObject> kylDoor;
    Ref<GameObject> kitchenDoor1, kitchenDoor2, kitchenDoor3, kitchenDoor4, kitchenDoor5, kitchenDoor6;
    Ref<GameObject> vitrinDoor1, vitrinDoor2, vitrinDoor3, vitrinDoor4;

    // Plays each door's closing clip, door1 first and vitrinDoor4 last; each door's own script does the rest.
    void resetDays();

    static void Reflect(TypeBuilder<resetDay>& t);
};

// --- pieces both day ends use ---

// Puts `object` at the pose of `place` (its rotation too when asked); `object`
// and `place` are fields of `owner`, named in the warning when one is missing.
void MoveTo(const Ref<GameObject>& object, const Ref<GameObject>& place, bool withRotation, const Behaviour& owner);
// Snaps `owner`'s in-bed view back to its first pose: "PlayerInBed" at speed -50.
void PlayBackToBed(const Ref<GameObject>& bedAnimation, const Behaviour& owner);
// Destroys every set bear trap (tagged "BearTrapActivated"), remembering them in `list` first.
void DestroyBearTraps(std::vector<Ref<GameObject>>& list);

}  // namespace morva
