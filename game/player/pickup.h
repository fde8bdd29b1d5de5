// The player's item ray: every frame a ray from the centre of the view finds
// what is aimed at; a known tag brings up the pick-up button, the aiming ring
// and the thing's name, and a press takes the item into the hand (dropping
// the one held) or uses the held item on the aimed target. It also keeps the
// timer that hides a hint 2.0 s after it appears.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"
#include "game/player/item_catalogue.h"

namespace morva {

class InventoryController;
struct AimRow;

class PickUp : public Behaviour {
public:
    Ref<GameObject> gameController;       // carries the inventory, the car and the day start
    Ref<GameObject> Morva, MorvaStartPos;  // the enemy (told about the teddy) and her start
    Ref<GameObject> SeeRay;               // the ray starts here and runs along its forward axis
    int layerMask = 256;                  // inverted at start: every layer but 8
    bool playerTaken = false;             // the player is caught: the item ray does nothing
    bool pickUp = false;                  // a press of the pick-up button is pending
    bool dropObject = false;              // cleared when an item is fitted into place
    Ref<GameObject> pickUpButton, dropObjectButton, mittenRing;
    Ref<GameObject> dropPoint;    // where a displaced dart is put
    Ref<GameObject> soundHolder;  // carries the sound bank
    bool playSound = false;       // a target's effect ran this frame (cleared by audio())

#define MORVA_PICKUP_ITEM_FIELDS(hand, tmpl, flag) \
    Ref<GameObject> hand;                          \
    Ref<GameObject> tmpl;  // the template is the inventory's; this one is never read
    MORVA_CARRIED_ITEMS(MORVA_PICKUP_ITEM_FIELDS)
#undef MORVA_PICKUP_ITEM_FIELDS
#define MORVA_TEXT_FIELD(text) Ref<GameObject> text;
    MORVA_NAME_TEXTS(MORVA_TEXT_FIELD)
    MORVA_HINT_TEXTS(MORVA_TEXT_FIELD)
#undef MORVA_TEXT_FIELD

    // Pick-up sounds: the generic one, keys, the crossbow, the teddy, the gas can.
    Ref<AudioClip> plockaUppObject, plockaUppNyckel, plockaUppCrossbow, pickUpTeddy, pickUpGascan;

    // The weapons shown in the hand: the shotgun's model, shell, fire button
    // and aim; the crossbow's fire button, aim, dart and loaded and unloaded
    // models; the spray's button and particles; the remote's button.
    bool oldShotgunLoaded = false;  // kept here so a dropped gun stays loaded
    Ref<GameObject> oldShotgunAnim, ammo, shootButton, shootRay;
    Ref<GameObject> arrowButton, shootArrowRay, arrowArmborst, Armborstladdad, ArmborstOladdad, newArrow;
    Ref<GameObject> sprayButton, sprayParticle, useRemoteButton;

    // The sounds of the locks and mechanisms the held item works.
    Ref<AudioClip> klippKabel, taBortPlanka, doorLocked, safeDoordoorLocked, safeDoorOpen, vapenDoorOpen, hitCam,
        placeBattery, placebrunnsvev, placeMelon, drarIspak, meatPlate, vind2Lockopen, vind2Dooropen, fillSeed;
    // What the locks work: the attic fan and its cable, the prison camera and
    // bars, the screw plates, the guillotine, the toy house's cogs and hatch,
    // the well, the special-key lock, the secret wall, the spider and the
    // crow, the doors a padlock or pin keeps shut, the door button's holder
    // and the exit door's battery lever.
    Ref<GameObject> fan, fanCollider, KabelVind, avklipptKabelVind;
    Ref<GameObject> kamera, kameraBroken, kameraSeeTrigger, galler, gallerColliders;
    Ref<GameObject> skruvPlatta, skruvPlattaOutside;
    Ref<GameObject> giljoCutArea, melonInPlace, giljotin;
    Ref<GameObject> kugg1inPlace, kugg2inPlace, playHouseLucka;
    Ref<GameObject> brunnsvevInPlace, brunnsvevsHolder;
    Ref<GameObject> specialkeyLock, specialkeyDoor, specialkeyInPlace;
    Ref<GameObject> secretWall, bookInPlace;
    Ref<GameObject> spider, meatOnPlate, spiderTrigger, crow;
    Ref<GameObject> prisonDoor, playhouseDoor, doorRayHolder, batterySpak;
    // The exit door's lock parts: the padlock's bar, the lamps over the door
    // and the cut cables, the code padlock's hasp, the battery in its lock,
    // the lever lock's on and off lamps.
    Ref<GameObject> Bom, LampaDoor1, LampaDoor2, avklipptKabel, avklipptKabelCellar, DdoorLock, batteryOnPlace;
    Ref<GameObject> extremeLockOn, extremeLockOff;

    bool kugg1OK = false, kugg2OK = false, haveSeenMelonText = false;
    bool playerInPrison = false;  // the prison camera has locked the player in the cell
    bool textTimerOnOff = false;  // the hint goes when textTimer passes kHintSeconds
    float textTimer = 0;
    static constexpr float kHintSeconds = 2.0f;
    static constexpr float kReach = 5.0f;  // metres the ray reaches

    // Declared by the scenes but never read here (the inventory and the
    // place button hold the ones in use).
    bool placeObject = false;
    Ref<GameObject> placeObjectButton, dropPointPlanka, SpraysoundHolder, plankaHole, highlightPlanka;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Clears the one-shot guard of the target effects (end of every frame).
    void audio();
    // Shows one hint (hiding the others) for kHintSeconds.
    void ShowHint(const Ref<GameObject>& hint);
    // The general form of using the held item on the aimed target: false when
    // the item is missing (the hint shows) or the effect already ran for this
    // press; true when the caller applies the effect now.
    bool UseHeldItem(bool haveItem, const Ref<GameObject>& hint);

    // Consumes the held item for good: its hand model goes, its flag clears
    // and the drop button hides.
    void Consume(Item item);
    // Plays `clip` once on the hand holder's sound source.
    void PlayClip(const Ref<AudioClip>& clip);

    // Press handlers of the item rows: take the aimed item into the hand
    // (dropping the one held); load the held crossbow with the aimed dart or
    // the held shotgun with the aimed shell.
    void TakeItem(GameObject& hit, const AimRow& row);
    void LoadCrossbow(GameObject& hit);
    void LoadShotgun(GameObject& hit);

    // What the ray rests on this frame (nullptr: nothing known).
    const AimRow* aimed() const { return aimed_; }
    // The inventory on the game controller (nullptr, with one warning, when missing).
    InventoryController* Inventory();

    static void Reflect(TypeBuilder<PickUp>& t);

private:
    void NoObjectText();
    void Aim();
    void HintTimer();
    void TakeExtraSteps(Item item);
    void ShowCrossbow();
    void ShowShotgun();

    const AimRow* aimed_ = nullptr;
};

// One known tag of the item ray: its name text, and what a press does.
struct AimRow {
    const char* tag;
    Item item;                               // the item taken (take rows)
    Ref<GameObject> PickUp::*nameText;       // shown while aimed at; nullptr: none
    Ref<AudioClip> PickUp::*sound;           // played when taken
    // What a press does; `hit` is the aimed object.
    void (*press)(PickUp& self, GameObject& hit, const AimRow& row);
    // Targets only: runs every frame the ray rests on the target, after the
    // button and ring show; false ends the step for this frame.
    bool (*aim)(PickUp& self, GameObject& hit) = nullptr;
};

// The ray's known tags in the order they are tested: the items, then the
// targets on which a held item is used.
const std::vector<AimRow>& AimRowsInOrder();

}  // namespace morva
