/*
 * Holds the item ray's table of things that are worked by a press, one row per tag, with the
 * function that answers the press. Such a function usually asks Have for the item and hands the
 * answer to Use, which shows the hint or lets the press through once. The effect then changes the
 * scene through references on the PickUp, and sets flags on other scripts that carry on from
 * there. The exit door's rows pass their effect on to exit_door.cpp. A finished target is mostly
 * retagged, destroyed or loses its collider, so that its row is not reached again.
 */
#include "game/escape/lock_targets.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/daycycle/day_start.h"
#include "game/enemy/animals.h"
#include "game/enemy/morva_controller.h"
#include "game/escape/door_button.h"
#include "game/escape/exit_door.h"
#include "game/escape/lock_effects.h"
#include "game/escape/prison_door.h"
#include "game/escape/screw_plate.h"
#include "game/escape/well_crank.h"
#include "game/player/inventory.h"
#include "game/weapons/guillotine.h"

namespace morva {
namespace {

using P = PickUp;

// Without an inventory the answer is false, so the player gets the hint as if the item were not
// held.
bool Have(PickUp& self, Item item) {
    InventoryController* inventory = self.Inventory();
    return inventory && inventory->Have(item);
}

// Steps 3-4 of a target press: without the item the hint (and the refusal
// sound) shows; with it, true once per press.
bool Use(PickUp& self, bool have, const Ref<GameObject>& hint, const Ref<AudioClip>* refusal = nullptr) {
    // Only the exit door, the safe and the weapon cabinet pass a refusal sound; the other rows
    // leave it null.
    if (!have && refusal) self.PlayClip(*refusal);
    return self.UseHeldItem(have, hint);
}

void Retag(GameObject& hit) { hit.SetTag("Untagged"); }

// An item fitted into its place: the press and the drop are done and the ring goes.
void Fitted(PickUp& self, Item item) {
    // For items that stay where they are put, as at the guillotine, the cogs and the well.
    // Clearing both requests keeps the same press from also picking up or dropping something.
    self.Consume(item);
    self.pickUp = false;
    self.dropObject = false;
    SetActive(self.mittenRing, false, self);
}

// Rows whose effect belongs to the car: the item is asked for, and a press
// with it is taken without changing anything here yet.
template <Item I, Ref<GameObject> P::*Hint>
void Needs(PickUp& self, GameObject&, const AimRow&) {
    // The result of Use is dropped on purpose: the hint is wanted, but no effect follows and the
    // item is not consumed.
    Use(self, Have(self, I), self.*Hint);
}

// The exit door's rows: the effects belong to the door (exit_door.h).
void ExitDoor(PickUp& self, GameObject&, const AimRow&) {
    if (Use(self, Have(self, Item::exitKey), self.NeedHusnyckelText, &self.doorLocked)) UseHouseKey(self);
}

void BatteryHolder(PickUp& self, GameObject& hit, const AimRow&) {
    const bool have = Have(self, Item::battery);
    // The refusal is also shown on the lock itself, which is why the answer is kept in a variable:
    // it picks this clip and then goes to Use.
    if (!have) PlayOn(self.batterySpak, "BattSpakNotOK", self);
    if (Use(self, have, self.NeedbatteryText)) FitLockBattery(self, hit);
}

template <Item I, Ref<GameObject> P::*Hint, void (*Effect)(PickUp&, GameObject&)>
void ExitLock(PickUp& self, GameObject& hit, const AimRow&) {
    // Item, hint and effect are template arguments, so each row gets its own plain function
    // pointer. None of the effects passed here consumes the item, so one avbitare serves both
    // cables and can go on to the attic one.
    if (Use(self, Have(self, I), self.*Hint)) Effect(self, hit);
}

void Lever(PickUp& self, GameObject& hit, const AimRow&) {
    // No item is needed, hence the constant true. Use is still called, because it lets the effect
    // through only once per press.
    if (Use(self, true, self.NeedFindSwitchText)) PullLockLever(self, hit);
}

void AtticCable(PickUp& self, GameObject&, const AimRow&) {
    if (!Use(self, Have(self, Item::avbitare), self.NeedAvbitarTongText)) return;
    self.PlayClip(self.klippKabel);
    // Each part is looked up separately, so a missing fan or Animation does not keep the cable
    // from being cut.
    if (GameObject* fan = Present(self.fan, self))
        if (auto* clips = fan->GetComponent<Animation>()) clips->Stop("FanSpinn");
    SetActive(self.fanCollider, false, self);
    if (GameObject* cable = Present(self.KabelVind, self)) Destroy(cable);
    SetActive(self.avklipptKabelVind, true, self);
}

// The attic plank comes loose and becomes a plank to carry (no once-per-press guard).
void AtticPlank(PickUp& self, GameObject& hit, const AimRow&) {
    // This row does not go through Use, so it takes the press itself, and does so before the item
    // check: with or without the hammer the press is spent.
    self.pickUp = false;
    if (!Have(self, Item::hammare)) {
        self.ShowHint(self.NeedhammerText);
        self.playSound = false;
        return;
    }
    Fall(hit);
    self.PlayClip(self.taBortPlanka);
    // The new tag ends this row for the plank, since "plankawalk" is not in the table below. It
    // also does the job of the once-per-press guard.
    hit.SetTag("plankawalk");
}

void GaragePadlock(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::hanglockKey), self.NeedhangLockKeyText)) return;
    Fall(hit);
    // Despite its name, garageportLock set to true means the padlock is gone; the door button
    // reads it on its own script.
    if (auto* doors = ComponentOf<openDoors>(self.doorRayHolder, self)) doors->garageportLock = true;
    self.PlayClip(self.klippKabel);
    Retag(hit);
}

void PlayhousePadlock(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::playhouseKey), self.NeedplayhouseKeyText)) return;
    Fall(hit);
    // The padlock and the door are separate objects. The door gets the tag of a closed inner door,
    // and tags are how the door button knows what it can work and in which state.
    if (GameObject* door = Present(self.playhouseDoor, self)) door->SetTag("innerdoorClosed");
    self.PlayClip(self.klippKabel);
    Retag(hit);
}

void Safe(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::safeKey), self.NeedsafeKeyText, &self.safeDoordoorLocked)) return;
    PlayOn(hit, "safeDoorOpen");
    Retag(hit);
    self.PlayClip(self.safeDoorOpen);
}

void WeaponCabinet(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::weaponKey), self.NeedweaponKeyText, &self.safeDoordoorLocked)) return;
    PlayOn(hit, "VapenDoorOpen");
    Retag(hit);
    self.PlayClip(self.vapenDoorOpen);
}

startNewDay* DayStart(PickUp& self) {
    return ComponentOf<startNewDay>(self.gameController, self);
}

// The picture frame: with every piece in, there is nothing left to do here.
bool FrameAim(PickUp& self, GameObject&) {
    startNewDay* day = DayStart(self);
    // Without a startNewDay the frame counts as unfinished and stays open to a press. Once all
    // pieces are in, the button and ring are hidden and false ends the aim.
    if (!day || !day->allaTavelbitarOnPlace) return true;
    SetActive(self.pickUpButton, false, self);
    SetActive(self.mittenRing, false, self);
    return false;
}

void Frame(PickUp& self, GameObject&, const AimRow&) {
    // The pieces go in by standing at the frame (tavelbitTrigger); a press only says some are missing.
    Use(self, false, self.missinTavelbitarText);
}

template <int N>
void PlateScrew(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::screwdriver), self.NeedscrewdriverText)) return;
    // N is fixed at compile time by the row: "screw1" uses PlateScrew<1> and so plays "Screw1Open"
    // and sets skruv1.
    PlayOn(hit, N == 1 ? "Screw1Open" : "Screw2Open");
    Retag(hit);
    if (auto* plate = ComponentOf<skruvplatta>(self.skruvPlatta, self)) {
        (N == 1 ? plate->skruv1 : plate->skruv2) = true;
        // Called after the flag is set, so the plate already counts this screw when StartScrewBort
        // runs.
        plate->StartScrewBort(N);
    }
}

template <int N>
void OutsideScrew(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::screwdriver), self.NeedscrewdriverText)) return;
    PlayOn(hit, "ELscrew");
    Retag(hit);
    if (auto* plate = ComponentOf<skruvplattaOutside>(self.skruvPlattaOutside, self)) {
        // Turns the screw's number into its flag: N = 3 takes flags[2], which is skruv3. The array
        // has four entries, so N must stay within 1 to 4.
        bool* flags[] = {&plate->skruv1, &plate->skruv2, &plate->skruv3, &plate->skruv4};
        *flags[N - 1] = true;
        plate->StartScrewBort(N);
    }
}

// The prison camera breaks either way; the bars open only with the player outside the cell.
void Camera(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::hammare), self.NeedhammerText)) return;
    SetActive(self.kamera, false, self);
    SetActive(self.kameraBroken, true, self);
    if (!self.playerInPrison) {
        SetActive(self.kameraSeeTrigger, false, self);
        if (GameObject* bars = Present(self.galler, self)) {
            // The bars' own collider comes on as gallerColliders go off below, so the bars are
            // handed over from one to the other in the same press.
            if (auto* collider = bars->GetComponent<Collider>()) collider->SetEnabled(true);
        }
        SetActive(self.gallerColliders, false, self);
    }
    Retag(hit);
    self.PlayClip(self.hitCam);
}

void Guillotine(PickUp& self, GameObject&, const AimRow&) {
    if (!Use(self, Have(self, Item::melon), self.cutThingsHereText)) return;
    SetActive(self.giljoCutArea, false, self);
    SetActive(self.melonInPlace, true, self);
    // The trap keeps its own flag, because melonInPlace on the ray is only the visible melon.
    if (auto* trap = ComponentOf<giljotinTrigger>(self.giljotin, self)) trap->meloninPlace = true;
    self.PlayClip(self.placeMelon);
    Fitted(self, Item::melon);
}

// The toy house's two cog places: the second cog in opens the hatch.
void Cog(PickUp& self, GameObject& hit, const AimRow&) {
    const bool one = Have(self, Item::kugg1), two = Have(self, Item::kugg2);
    if (!Use(self, one || two, self.SomethingMissingHereText)) return;
    // With both cogs in hand kugg1 goes in first and kugg2 needs another press.
    const bool first = one;
    SetActive(first ? self.kugg1inPlace : self.kugg2inPlace, true, self);
    (first ? self.kugg1OK : self.kugg2OK) = true;
    self.PlayClip(self.placebrunnsvev);
    Fitted(self, first ? Item::kugg1 : Item::kugg2);
    // Looks at the other cog's flag, so the order does not matter. If kugg2 goes in first, kugg1OK
    // is still false and the tag stays; when kugg1 follows, kugg2OK is true, the hatch opens and
    // the tag goes.
    if (first ? self.kugg2OK : self.kugg1OK) {
        PlayOn(self.playHouseLucka, "openToyLock", self);
        Retag(hit);
    }
}

void Well(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::brunnsvev), self.NeedWinchhandleText)) return;
    SetActive(self.brunnsvevInPlace, true, self);
    SetActive(self.pickUpButton, false, self);
    if (auto* crank = ComponentOf<playerVevar>(self.brunnsvevsHolder, self))
        crank->vevInPlace = true;
    // The well keeps its tag and loses its collider instead, so a ray no longer hits it and the
    // crank script takes over.
    if (auto* collider = hit.GetComponent<Collider>()) collider->SetEnabled(false);
    self.PlayClip(self.placebrunnsvev);
    Fitted(self, Item::brunnsvev);
}

void SpiderPlate(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::meat), self.emptyPlateText)) return;
    // Only a spider that is active in the scene is told about the food. The meat goes on the plate
    // and spiderTrigger goes off in either case.
    if (GameObject* spider = Present(self.spider, self); spider && spider->activeInHierarchy())
        if (auto* control = spider->GetComponent<spiderControll>()) control->foodTime = true;
    self.PlayClip(self.meatPlate);
    SetActive(self.meatOnPlate, true, self);
    SetActive(self.spiderTrigger, false, self);
    self.Consume(Item::meat);
    // Comes last because hit is the aimed plate itself and must not be used afterwards;
    // meatOnPlate is what remains to be seen.
    Destroy(&hit);
}

void PlayOwnSound(const Ref<GameObject>& object, const Ref<AudioClip>& clip, const Behaviour& owner) {
    // Plays from the object's own source, at full volume, where PlayClip would use the ray.
    if (auto* source = ComponentOf<AudioSource>(object, owner)) source->PlayOneShot(clip.get(), 1.0f);
}

void SpecialKeyLock(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::specialkey), self.NeedSpecialKeyText)) return;
    // Lock and door start their clips and sounds in the same call; nothing here waits for the lock
    // to finish before the door moves.
    PlayOn(self.specialkeyLock, "vind2LockOpen", self);
    PlayOwnSound(self.specialkeyLock, self.vind2Lockopen, self);
    PlayOn(self.specialkeyDoor, "vind2DoorOpen", self);
    PlayOwnSound(self.specialkeyDoor, self.vind2Dooropen, self);
    SetActive(self.specialkeyInPlace, true, self);
    self.Consume(Item::specialkey);
    Retag(hit);
}

// The book opens the hidden wall; Morva, unless held by a dart, pepper or the
// freeze, is sent back to her start, and her next appearance is due.
void BookPlace(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::book), self.MaybePutSomethingHereText)) return;
    PlayOn(self.secretWall, "fakeWallMove", self);
    SetActive(self.bookInPlace, true, self);
    self.Consume(Item::book);
    Retag(hit);
    GameObject* morva = Present(self.Morva, self);
    auto* enemy = morva ? morva->GetComponent<EnemyAIMorva>() : nullptr;
    // A Morva without the enemy script counts as not held and is moved too. Any one of the three
    // flags is enough to leave her where she is.
    if (morva && !(enemy && (enemy->hitByArrow || enemy->hitByPepper || enemy->freeze))) {
        if (GameObject* start = Present(self.MorvaStartPos, self)) {
            // She is moved while inactive and switched on again afterwards. This stands inside the
            // start position check, so without that position she is never switched off.
            morva->SetActive(false);
            morva->transform().SetPositionAndRotation(start->transform().position(), start->transform().rotation());
            morva->SetActive(true);
        }
    }
    // Stands outside the move, so it is set even when she is held or has no start position.
    if (startNewDay* day = DayStart(self)) day->veylaMomAppeard = true;
}

// The lock motor is worked from elsewhere: every press only says so.
void LockMotor(PickUp& self, GameObject&, const AimRow&) { Use(self, false, self.NeedFindSwitchText); }

// The remote is used with its own button; a press here only asks for it.
void RemoteLock(PickUp& self, GameObject&, const AimRow&) {
    Use(self, Have(self, Item::remote), self.NeedRemoteControlText);
}

// The crow's bowl: the seed stays in the hand.
void SeedBowl(PickUp& self, GameObject& hit, const AimRow&) {
    if (!Use(self, Have(self, Item::birdSeed), self.emptyBowlText)) return;
    // The seed is not consumed, so removing the tag is what keeps the bowl from being filled
    // twice.
    Retag(hit);
    if (auto* crow = ComponentOf<CrowControl>(self.crow, self)) crow->CrowStartEat = true;
    self.PlayClip(self.fillSeed);
}

template <int N>
void PrisonPin(PickUp& self, GameObject& hit, const AimRow&) {
    // Like the lever, a pin needs no item and uses Use only for its once-per-press answer.
    if (!Use(self, true, self.NeedFindSwitchText)) return;
    PlayOn(hit, "sprintAnim");
    Retag(hit);
    if (auto* cell = ComponentOf<prisonDoorOpenClose>(self.prisonDoor, self))
        (N == 1 ? cell->sprint1Bort : cell->sprint2Bort) = true;
}

// The locked cell door belongs to the door button: the ring goes and a press is dropped.
bool PrisonDoorAim(PickUp& self, GameObject&) {
    SetActive(self.mittenRing, false, self);
    // Dropping the request here matters because the press function is never meant to run; a
    // request left standing could be taken by the next target.
    self.pickUp = false;
    return false;
}
// Fills the press slot of the cell door's row, whose aim function has already dropped the press.
void NoPress(PickUp&, GameObject&, const AimRow&) {}

AimRow Target(const char* tag, void (*press)(PickUp&, GameObject&, const AimRow&),
              bool (*aim)(PickUp&, GameObject&) = nullptr) {
    // The row names no item and no hint of its own, because the press functions above ask for
    // theirs. Without an aim function the pointer stays null.
    return AimRow{tag, Item::Count, nullptr, nullptr, press, aim};
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. A tag must be compared whole: "plankavind" begins with "planka", and "hanglockgarage"
// with "hanglock", yet their rows do different things. Changing a tag here also means changing it
// on the scene's objects.
const std::vector<AimRow>& LockRowsInOrder() {
    static const std::vector<AimRow> rows = {
        Target("bluekabel", ExitLock<Item::avbitare, &P::NeedAvbitarTongText, CutExitCable>),
        Target("bluekabelcellar", ExitLock<Item::avbitare, &P::NeedAvbitarTongText, CutCellarCable>),
        Target("bluekabelvind", AtticCable),
        Target("planka", ExitLock<Item::hammare, &P::NeedhammerText, KnockExitPlank>),
        Target("plankavind", AtticPlank),
        Target("exitdoor", ExitDoor),
        Target("hanglock", ExitLock<Item::hanglockKey, &P::NeedhangLockKeyText, RemoveExitPadlock>),
        Target("hanglockgarage", GaragePadlock),
        Target("phpadlock", PlayhousePadlock),
        Target("dpadlock", ExitLock<Item::padlockCode, &P::NeedpadlockCodeText, OpenCodePadlock>),
        Target("batteryholder", BatteryHolder),
        Target("safedoor", Safe),
        Target("vapenskopdoor", WeaponCabinet),
        Target("tavelbitar", Frame, FrameAim),
        Target("screw1", PlateScrew<1>),
        Target("screw2", PlateScrew<2>),
        Target("camera", Camera),
        Target("giljocutarea", Guillotine),
        Target("stortkugg", Cog),
        Target("brunn", Well),
        Target("screwout1", OutsideScrew<1>),
        Target("screwout2", OutsideScrew<2>),
        Target("screwout3", OutsideScrew<3>),
        Target("screwout4", OutsideScrew<4>),
        Target("topplocksskruv", Needs<Item::wrench, &P::NeedWrenchText>),
        Target("topplockPlace", Needs<Item::topplock, &P::NeedEnginePartText>),
        Target("carbatteryPlace", Needs<Item::carbattery, &P::NeedCarBatteryText>),
        Target("fueltankPlace", Needs<Item::gascan, &P::NeedGasolineText>),
        Target("sparkplugPlace", Needs<Item::sparkplug, &P::NeedSparkPlugText>),
        Target("platevind", SpiderPlate),
        Target("vind2lock", SpecialKeyLock),
        Target("bookplace", BookPlace),
        Target("spak", Lever),
        Target("lockmotor", LockMotor),
        Target("remoteLock", RemoteLock),
        Target("birdseedplate", SeedBowl),
        Target("sprint1", PrisonPin<1>),
        Target("sprint2", PrisonPin<2>),
        Target("prisondoorlocked", NoPress, PrisonDoorAim),
    };
    return rows;
}

}  // namespace morva
