// The door button: a ray from the player's view finds what is in front, its
// tag says what it is and in which state, and a press plays the matching clip
// (the door's own script does the rest) or works the mechanism: the garage
// door, the microwave, the window jump, the secret door, the car's boot lid,
// glove box and loose door, the picture lever, the crow's cage and the grate.
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/registry.h"

namespace morva {

class openDoors : public Behaviour {
public:
    int layerMask = 256;              // inverted at start: the ray sees every layer but 8
    Ref<GameObject> doorRay;          // origin and direction of the ray
    Ref<GameObject> openDoorButton;   // shown while the ray rests on something it can work
    bool openTheDoor = false;         // a press is pending
    bool playSound = false;           // the rows that act once per press have acted
    bool playerTaken = false;         // the player is caught or leaving: no ray
    bool textTimerOnOff = false;      // a hint shows
    float textTimer = 0;              // seconds it has shown
    Ref<GameObject> needCarkeyText, garageportLockedText;
    bool garageportLock = false;      // the garage door's padlock is gone
    Ref<GameObject> garageportAnimHolder;  // plays "garageportOpen"
    Ref<GameObject> carSensorFront;        // carries carFrontSensor
    bool canJumpOut = false, canJumpIn = false;  // by the window, inside or outside
    Ref<GameObject> winController;    // carries PlayerWindowController
    Ref<GameObject> checkPcrouch;     // carries playerCrawl
    Ref<GameObject> footstepScriptHolder;  // the view, with the clip "playerHurt"
    Ref<GameObject> bloodScreenHolder;     // carries playerInBeartrap
    Ref<GameObject> secretDoor, secretDoorTrigger;
    Ref<GameObject> tavelspak, bokhylla;   // the lever behind the picture and the bookshelf it moves
    Ref<GameObject> Crow;             // carries CrowControl
    bool playerTrySteal = false;      // a steal from the crow is under way
    Ref<GameObject> microSparks;
    Ref<GameObject> gameController;   // carries InventoryController
    Ref<AudioClip> doorLockedLjud, microDoor, garagePortSound, bakluckaLocked, brokenCarDoor, secretDoorButton,
        bokhyllaLjud, crowAttack, burDoor, moveGaller;

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<openDoors>& t);

private:
    enum class Row { Plain, OncePerPress, Other };
    void Aim(GameObject& hit);
    bool Press();  // a pending press that has not acted yet; marks it as acted
    void Show(bool on);
    void PlayOnHit(GameObject& hit, const char* clip);
    void PlayOneShot(const Ref<AudioClip>& clip);
    void ShowHint(const Ref<GameObject>& text);
    void WindowRow();
    void CrowRow();
    void GarageRow(GameObject& hit);
    void BootLidLocked(GameObject& hit);
    void HintTimer();
    Routine crowAttackPlayer();
};

// The door button on the screen: a finger lifted on it or a click asks the
// player's door ray to act (on a desktop its key shortcut clicks it).
class pressOpenDoor : public Behaviour {
public:
    Ref<GameObject> doorScriptHolder;  // the player, with openDoors

    void Start() override;
    void Update() override;
    void TaskOnClick();

    static void Reflect(TypeBuilder<pressOpenDoor>& t) {
        t.Field("doorScriptHolder", &pressOpenDoor::doorScriptHolder).Method("TaskOnClick", &pressOpenDoor::TaskOnClick);
    }
};

}  // namespace morva
