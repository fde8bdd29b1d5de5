/*
 * Casts a ray from the eye, finds the table row whose tag matches the object hit, shows that row's
 * name and, after a click on the pick-up button, runs its press function. A press takes an item
 * into the hand, loads a weapon, or goes to a row of the lock table. The click only sets pickUp,
 * so it stays pending until a matched row lets it through. What is held is recorded in the
 * have-flags of InventoryController, which also drops items and hides texts. Hints are taken down
 * by a timer that runs after the aiming.
 */
#include "game/player/pickup.h"

#include <array>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_controller.h"
#include "game/escape/car.h"
#include "game/escape/lock_targets.h"
#include "game/player/inventory.h"
#include "game/player/sound_effects.h"
#include "game/weapons/pepper_spray.h"

namespace morva {
namespace {

// The hand model of each item, in the catalogue's order.
constexpr std::array<Ref<GameObject> PickUp::*, kItemCount> kHands = {{
#define MORVA_HAND_MEMBER(hand, tmpl, flag) &PickUp::hand,
    MORVA_CARRIED_ITEMS(MORVA_HAND_MEMBER)
#undef MORVA_HAND_MEMBER
}};

// These three give the PickUp methods one common signature, so that Aim can call whichever the row
// names. Dart and Shell ignore the row, because a dart or shell goes into a weapon and is not held
// as an item.
void Take(PickUp& self, GameObject& hit, const AimRow& row) { self.TakeItem(hit, row); }
void Dart(PickUp& self, GameObject& hit, const AimRow&) { self.LoadCrossbow(hit); }
void Shell(PickUp& self, GameObject& hit, const AimRow&) { self.LoadShotgun(hit); }

}  // namespace

// The tables are built on the first call and not changed afterwards, so aimed_ can keep pointing
// at a row from one frame to the next. Adding rows later could move them and leave that pointer
// dangling.
const std::vector<AimRow>& AimRowsInOrder() {
    using P = PickUp;
    // Each row gives a tag, an item, a name text, a pick-up sound and a press function. Tags are
    // compared exactly, capitals included, and can differ from the item's name: "plankawalk" gives
    // Item::planka. A null text or sound means that step is skipped. The "arrow" and "ammo" rows
    // carry Item::Count because they have no hand model; they must not use Take, which would then
    // index kHands one past its last element.
    static const std::vector<AimRow> rows = {
        // The carriable items.
        {"avbitare", Item::avbitare, &P::AvbitarTongText, &P::plockaUppObject, Take},
        {"hammer", Item::hammare, &P::hammerText, &P::plockaUppObject, Take},
        {"vas", Item::vas, nullptr, &P::plockaUppObject, Take},
        {"vas2", Item::vas2, nullptr, &P::plockaUppObject, Take},
        {"safekey", Item::safeKey, &P::safeKeyText, &P::plockaUppNyckel, Take},
        {"exitkey", Item::exitKey, &P::HusnyckelText, &P::plockaUppNyckel, Take},
        {"hanglockkey", Item::hanglockKey, &P::hangLockKeyText, &P::plockaUppNyckel, Take},
        {"dpadlockCode", Item::padlockCode, &P::padlockCodeText, &P::plockaUppObject, Take},
        {"armborst", Item::armborst, &P::CrossbowText, &P::plockaUppCrossbow, Take},
        {"arrow", Item::Count, &P::TranquilizerDartText, nullptr, Dart},
        {"weaponkey", Item::weaponKey, &P::weaponKeyText, &P::plockaUppObject, Take},
        {"screwdriver", Item::screwdriver, &P::screwdriverText, &P::plockaUppObject, Take},
        {"plankawalk", Item::planka, &P::plankText, &P::plockaUppObject, Take},
        {"battery", Item::battery, &P::batteryText, &P::plockaUppObject, Take},
        {"tb1", Item::tb1, &P::tavelbitText, &P::plockaUppObject, Take},
        {"tb2", Item::tb2, &P::tavelbitText, &P::plockaUppObject, Take},
        {"tb3", Item::tb3, &P::tavelbitText, &P::plockaUppObject, Take},
        {"tb4", Item::tb4, &P::tavelbitText, &P::plockaUppObject, Take},
        {"playhousekey", Item::playhouseKey, &P::playhouseKeyText, &P::plockaUppNyckel, Take},
        {"melon", Item::melon, &P::melonText, &P::plockaUppObject, Take},
        {"teddy", Item::teddy, &P::teddyText, &P::pickUpTeddy, Take},
        {"kugg1", Item::kugg1, &P::cogwheelText, &P::plockaUppObject, Take},
        {"kugg2", Item::kugg2, &P::cogwheelText, &P::plockaUppObject, Take},
        {"message", Item::message, nullptr, &P::plockaUppObject, Take},
        {"brunnsvevpickup", Item::brunnsvev, &P::winchhandleText, &P::plockaUppObject, Take},
        {"shotgun", Item::oldShotgun, &P::ShotgunText, &P::plockaUppObject, Take},
        {"ammo", Item::Count, &P::AmmoText, nullptr, Shell},
        {"shotgunp1", Item::gunDel1, &P::PartOfShotgunText, &P::plockaUppObject, Take},
        {"shotgunp2", Item::gunDel2, &P::PartOfShotgunText, &P::plockaUppObject, Take},
        {"shotgunp3", Item::gunDel3, &P::PartOfShotgunText, &P::plockaUppObject, Take},
        {"carkey", Item::carKey, &P::carKeyText, &P::plockaUppObject, Take},
        {"topplock", Item::topplock, &P::EnginePartText, &P::plockaUppObject, Take},
        {"carbattery", Item::carbattery, &P::CarBatteryText, &P::plockaUppObject, Take},
        {"gascan", Item::gascan, &P::GasolineCanText, &P::pickUpGascan, Take},
        {"wrench", Item::wrench, &P::WrenchText, &P::plockaUppObject, Take},
        {"sparkplug", Item::sparkplug, &P::SparkPlugText, &P::plockaUppObject, Take},
        {"meat", Item::meat, &P::MeatText, &P::plockaUppObject, Take},
        {"specialkey", Item::specialkey, &P::specialKeyText, &P::plockaUppObject, Take},
        {"book", Item::book, &P::bookText, &P::plockaUppObject, Take},
        {"pepperspray", Item::pepperspray, &P::peppersprayText, &P::plockaUppObject, Take},
        {"remotecontrol", Item::remote, &P::RemoteControlText, &P::plockaUppObject, Take},
        {"birdseed", Item::birdSeed, &P::BirdSeedText, &P::plockaUppObject, Take},
        {"freezetrap", Item::freezeTrap, &P::freezeTrapText, &P::plockaUppObject, Take},
    };
    // The targets a held item is used on follow, in the lock table's order.
    static const std::vector<AimRow> all = [] {
        // The item rows are copied first and the lock rows added behind them, so a tag present in
        // both tables would be decided by the item row.
        std::vector<AimRow> out = rows;
        const std::vector<AimRow>& locks = LockRowsInOrder();
        out.insert(out.end(), locks.begin(), locks.end());
        return out;
    }();
    return all;
}

// The field as set beforehand lists the layers to ignore, and the ray needs the layers it may hit.
// For example, a mask with only bit 2 set becomes one with every bit but bit 2. This must run
// exactly once, since a second inversion would bring the old mask back.
void PickUp::Start() { layerMask = ~layerMask; }

// Aim comes first: a press that shows a hint restarts the timer before HintTimer looks at it, so
// the time already used by an earlier hint cannot cut the new one short.
void PickUp::Update() {
    Aim();
    HintTimer();
}

// Clears playSound after Update has run, so the mark that UseHeldItem sets does not carry over
// into the next frame.
void PickUp::LateUpdate() { audio(); }

void PickUp::audio() { playSound = false; }

// Looked up anew on each call and null when the component is not found, so callers have to check
// the result before using it.
InventoryController* PickUp::Inventory() {
    return ComponentOf<InventoryController>(gameController, *this);
}

void PickUp::NoObjectText() {
    if (InventoryController* inventory = Inventory()) inventory->NoObjectText();
}

void PickUp::Aim() {
    // The previous row moves to a local and aimed_ is cleared at once, because the early returns
    // below must leave it null. Otherwise the next frame would compare names with a thing that is
    // no longer aimed at.
    const AimRow* last = aimed_;
    aimed_ = nullptr;
    // 1.
    if (playerTaken) {
        // No ray is cast while playerTaken is set. pickUp is not touched here, so a press already
        // made stays pending.
        SetActive(pickUpButton, false, *this);
        return;
    }
    // 2.
    GameObject* eye = Present(SeeRay, *this);
    if (!eye) return;
    RaycastHit hit;
    // Uses the mask that Start inverted and sees nothing beyond kReach.
    const bool any = Physics::Raycast(eye->transform().position(), eye->transform().forward(), hit, kReach, layerMask);
    // 3.
    if (!any || !hit.gameObject) {
        SetActive(pickUpButton, false, *this);
        SetActive(mittenRing, false, *this);
        NoObjectText();
        return;
    }
    // 4. The first row whose tag matches decides.
    const std::string& tag = hit.gameObject->tag();
    for (const AimRow& row : AimRowsInOrder())
        if (tag == row.tag) {
            aimed_ = &row;
            break;
        }
    // Tags without a row fall into three groups. "Untagged" is treated like a miss;
    // "smalldoorLocked" hides just the button and one name; the rest leave the hiding to
    // NoObjectText. None of them clears pickUp.
    if (!aimed_) {
        if (tag == "Untagged") {
            SetActive(pickUpButton, false, *this);
            SetActive(mittenRing, false, *this);
            NoObjectText();
        } else if (tag == "smalldoorLocked") {
            SetActive(pickUpButton, false, *this);
            SetActive(RemoteControlText, false, *this);
        } else {
            NoObjectText();  // floors ("golv", "grus"), the car and every other tag; a press waits
        }
        return;
    }
    // 5. Moving straight from one known thing to another shows only the new name.
    if (last && last->nameText != aimed_->nameText) NoObjectText();
    SetActive(pickUpButton, true, *this);
    SetActive(mittenRing, true, *this);
    if (aimed_->nameText) SetActive(this->*aimed_->nameText, true, *this);
    // A row may have an aim function that turns the press down for this frame by returning false.
    // pickUp is then still set, so the press waits.
    if (aimed_->aim && !aimed_->aim(*this, *hit.gameObject)) return;
    if (!pickUp) {
        playSound = false;
        return;
    }
    // Cleared before the press function runs, so one click gives one action even when that
    // function returns early, as TakeItem does without an inventory.
    pickUp = false;
    aimed_->press(*this, *hit.gameObject, *aimed_);
}

// Runs apart from Aim, so a hint still times out while playerTaken is set or when the ray hits
// nothing.
void PickUp::HintTimer() {
    // 6.
    if (!textTimerOnOff) return;
    textTimer += Time::deltaTime();
    // The hint goes in the first frame whose total passes kHintSeconds; a total exactly equal to
    // it keeps the hint for one more frame.
    if (textTimer > kHintSeconds) {
        textTimerOnOff = false;
        textTimer = 0;
        if (InventoryController* inventory = Inventory()) inventory->NoText();
    }
}

// NoText takes down the hint shown before and must run before SetActive, or it could hide the new
// one as well. Setting the timer to 0 gives the new hint its full time, however long the previous
// one had been up.
void PickUp::ShowHint(const Ref<GameObject>& hint) {
    if (InventoryController* inventory = Inventory()) inventory->NoText();
    SetActive(hint, true, *this);
    textTimer = 0;
    textTimerOnOff = true;
}

// Tells the caller whether to go on with using the held item. Without the item it shows the hint
// and returns false. With it, the first call in a frame sets playSound and returns true; a second
// call in that frame finds the flag set, clears it and returns false. LateUpdate clears the flag
// too, so the first call of the next frame can succeed again.
bool PickUp::UseHeldItem(bool haveItem, const Ref<GameObject>& hint) {
    pickUp = false;
    if (!haveItem) {
        ShowHint(hint);
        playSound = false;
        return false;
    }
    if (playSound) {
        playSound = false;
        return false;
    }
    playSound = true;
    return true;
}

// Uses an item up: no loose copy is made here. The have-flag has to go together with the hand
// model, because the flags are what a drop tests, and one left true would let a used item be
// dropped again.
void PickUp::Consume(Item item) {
    InventoryController* inventory = Inventory();
    if (!inventory) return;
    // The model is switched off through the inventory's reference, while TakeItem switches it on
    // through PickUp's own field, so both must point at the same object.
    SetActive(inventory->Hand(item), false, *inventory);
    inventory->Have(item) = false;
    SetActive(dropObjectButton, false, *this);
}

void PickUp::PlayClip(const Ref<AudioClip>& clip) {
    if (auto* source = gameObject().GetComponent<AudioSource>())
        source->PlayOneShot(clip.get(), 1.0f);
    else
        Log::WarnOnce("PickUp on \"" + gameObject().name() + "\" has no audio source for its sounds");
}

void PickUp::TakeItem(GameObject& hit, const AimRow& row) {
    InventoryController* inventory = Inventory();
    if (!inventory) return;
    // 1-2. Hands free first: the held item goes to the drop point.
    pickUp = false;
    // Must run before the new flag is set, or the drop would find the new item among those held.
    // Holding the vas and taking the hammer, for example, first drops the vas and only then sets
    // haveHammare.
    inventory->CheckInventory();
    // 3.
    inventory->Have(row.item) = true;
    // The hand model now stands for the item, so the object in the world goes; hit must not be
    // used below this line.
    Destroy(&hit);
    // The item's enum value is the index. Both the enum and kHands expand from
    // MORVA_CARRIED_ITEMS, so Item::vas is 2 and kHands[2] is &PickUp::vas, and an item added to
    // the list lands at the same place in both.
    SetActive(this->*kHands[static_cast<size_t>(row.item)], true, *this);
    SetActive(dropObjectButton, true, *this);
    // The ring here and the name below are hidden at once, without waiting for the next ray to
    // find the object gone.
    SetActive(mittenRing, false, *this);
    // 4.
    if (row.nameText) SetActive(this->*row.nameText, false, *this);
    if (row.sound) PlayClip(this->*row.sound);
    TakeExtraSteps(row.item);
}

// Called last by TakeItem, after the old item has been dropped, so the drop cannot undo the
// buttons and flags set here. Items without a case need nothing beyond the common steps.
void PickUp::TakeExtraSteps(Item item) {
    switch (item) {
        case Item::armborst:
            ShowCrossbow();
            break;
        case Item::melon:
            // Taking a melon restarts the time of a hint that is already up. The melon's own hint
            // comes only while haveSeenMelonText is false: the first pick-up shows it and sets the
            // flag, and a second only resets the timer.
            textTimer = 0;
            if (!haveSeenMelonText) {
                haveSeenMelonText = true;
                ShowHint(somethingInsideMelonText);
            }
            break;
        case Item::teddy:
            // The flag lives on another script. If that script is not found the step is skipped,
            // and the item still ends up in the hand.
            if (auto* enemy = ComponentOf<EnemyAIMorva>(Morva, *this)) enemy->playerHaveTeddy = true;
            break;
        case Item::oldShotgun:
            ShowShotgun();
            break;
        case Item::carKey:
            if (auto* car = ComponentOf<checkTheCar>(gameController, *this))
                car->playerHaveCarKey = true;
            break;
        case Item::pepperspray:
            // Spraying is switched off and its particles hidden before the button appears, so the
            // can comes into the hand idle.
            if (auto* spray = ComponentOf<sprayPepper>(sprayButton, *this)) spray->sprayTime = false;
            SetActive(sprayParticle, false, *this);
            SetActive(sprayButton, true, *this);
            break;
        case Item::remote:
            SetActive(useRemoteButton, true, *this);
            break;
        default:
            break;
    }
}

// A crossbow comes into the hand unloaded.
void PickUp::ShowCrossbow() {
    // The mirror image of LoadCrossbow, which shows the first three of these objects and hides the
    // last. A part added to one method belongs in the other too.
    SetActive(arrowButton, false, *this);
    SetActive(arrowArmborst, false, *this);
    SetActive(Armborstladdad, false, *this);
    SetActive(ArmborstOladdad, true, *this);
}

// The shotgun comes into the hand as it was left: loaded or empty.
void PickUp::ShowShotgun() {
    auto* anim = ComponentOf<Animation>(oldShotgunAnim, *this);
    auto* sounds = ComponentOf<soundEffects>(soundHolder, *this);
    // The loaded state is kept on PickUp and not on the gun object, so it outlasts a drop: load a
    // shell, drop the gun, take it again, and this branch brings back the shell and the shooting
    // controls.
    if (oldShotgunLoaded) {
        SetActive(ammo, true, *this);
        if (anim) anim->Play("Load");
        SetActive(shootButton, true, *this);
        SetActive(shootRay, true, *this);
        if (sounds) sounds->loadedPickup();
    } else {
        if (anim) anim->Play("OpenEmpty");
        SetActive(shootButton, false, *this);
        SetActive(shootRay, false, *this);
        SetActive(ammo, false, *this);
        if (sounds) sounds->emptyShotgun();
    }
}

void PickUp::LoadCrossbow(GameObject& hit) {
    InventoryController* inventory = Inventory();
    if (!inventory) return;
    // The check comes before Destroy, so without the crossbow the player gets a hint and the dart
    // stays in the world.
    if (!inventory->havearmborst) {
        ShowHint(NeedCrossbowText);
        return;
    }
    // Must be read before the next line sets haveArrow. Read after it, the value would be true
    // every time, and even the first dart would put a spare one at the drop point.
    const bool alreadyLoaded = inventory->haveArrow;
    inventory->haveArrow = true;
    Destroy(&hit);
    SetActive(arrowButton, true, *this);
    SetActive(shootArrowRay, true, *this);
    SetActive(arrowArmborst, true, *this);
    SetActive(Armborstladdad, true, *this);
    SetActive(ArmborstOladdad, false, *this);
    SetActive(mittenRing, false, *this);
    inventory->armborstArrowOK = true;
    SetActive(TranquilizerDartText, false, *this);
    if (alreadyLoaded) {
        // The crossbow holds one dart: the other goes to the drop point.
        GameObject* proto = Present(newArrow, *this);
        GameObject* at = Present(dropPoint, *this);
        // With a dart already loaded, the one aimed at was destroyed above and one copy appears
        // here, so the player still has one dart and one lies loose. The loading sound belongs to
        // the other branch and is not played for this swap.
        if (proto && at) Instantiate(*proto, DropPosition(*at), at->transform().rotation());
    } else if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) {
        sounds->CrossbowLoad();
    }
}

void PickUp::LoadShotgun(GameObject& hit) {
    InventoryController* inventory = Inventory();
    if (!inventory) return;
    if (!inventory->haveoldShotgun) {
        ShowHint(NeedShotgunText);
        return;
    }
    // A second shell is refused, unlike a second dart, which is swapped. Both refusals return
    // before Destroy, so the shell can still be taken later.
    if (oldShotgunLoaded) {
        ShowHint(ShotgunLoadedText);  // the shell stays where it lies
        return;
    }
    oldShotgunLoaded = true;
    Destroy(&hit);
    // The same three objects as in the loaded branch of ShowShotgun; the two places have to agree,
    // or the gun would behave differently after being dropped and taken again.
    SetActive(shootButton, true, *this);
    SetActive(shootRay, true, *this);
    SetActive(ammo, true, *this);
    if (auto* anim = ComponentOf<Animation>(oldShotgunAnim, *this)) anim->Play("Load");
    SetActive(mittenRing, false, *this);
    SetActive(AmmoText, false, *this);
    if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) sounds->loadShotgun();
}

// Each string is the name under which a member can be looked up, so changing one breaks whatever
// refers to it by that name.
void PickUp::Reflect(TypeBuilder<PickUp>& t) {
// Turns each catalogue entry into two fields, so a new item needs no line of its own here. X(vas,
// newvas, havevas) registers "vas" and "newvas"; the flag is left out because it belongs to the
// inventory.
#define MORVA_ITEM_REFLECT(hand, tmpl, flag) t.Field(#hand, &PickUp::hand).Field(#tmpl, &PickUp::tmpl);
    MORVA_CARRIED_ITEMS(MORVA_ITEM_REFLECT)
#undef MORVA_ITEM_REFLECT
#define MORVA_TEXT_REFLECT(text) t.Field(#text, &PickUp::text);
    MORVA_NAME_TEXTS(MORVA_TEXT_REFLECT)
    MORVA_HINT_TEXTS(MORVA_TEXT_REFLECT)
#undef MORVA_TEXT_REFLECT
    t
        .Field("klippKabel", &PickUp::klippKabel)
        .Field("taBortPlanka", &PickUp::taBortPlanka)
        .Field("doorLocked", &PickUp::doorLocked)
        .Field("safeDoordoorLocked", &PickUp::safeDoordoorLocked)
        .Field("safeDoorOpen", &PickUp::safeDoorOpen)
        .Field("vapenDoorOpen", &PickUp::vapenDoorOpen)
        .Field("hitCam", &PickUp::hitCam)
        .Field("placeBattery", &PickUp::placeBattery)
        .Field("placebrunnsvev", &PickUp::placebrunnsvev)
        .Field("placeMelon", &PickUp::placeMelon)
        .Field("drarIspak", &PickUp::drarIspak)
        .Field("meatPlate", &PickUp::meatPlate)
        .Field("vind2Lockopen", &PickUp::vind2Lockopen)
        .Field("vind2Dooropen", &PickUp::vind2Dooropen)
        .Field("fillSeed", &PickUp::fillSeed)
        .Field("fan", &PickUp::fan)
        .Field("fanCollider", &PickUp::fanCollider)
        .Field("KabelVind", &PickUp::KabelVind)
        .Field("avklipptKabelVind", &PickUp::avklipptKabelVind)
        .Field("kamera", &PickUp::kamera)
        .Field("kameraBroken", &PickUp::kameraBroken)
        .Field("kameraSeeTrigger", &PickUp::kameraSeeTrigger)
        .Field("galler", &PickUp::galler)
        .Field("gallerColliders", &PickUp::gallerColliders)
        .Field("skruvPlatta", &PickUp::skruvPlatta)
        .Field("skruvPlattaOutside", &PickUp::skruvPlattaOutside)
        .Field("giljoCutArea", &PickUp::giljoCutArea)
        .Field("melonInPlace", &PickUp::melonInPlace)
        .Field("giljotin", &PickUp::giljotin)
        .Field("kugg1inPlace", &PickUp::kugg1inPlace)
        .Field("kugg2inPlace", &PickUp::kugg2inPlace)
        .Field("playHouseLucka", &PickUp::playHouseLucka)
        .Field("brunnsvevInPlace", &PickUp::brunnsvevInPlace)
        .Field("brunnsvevsHolder", &PickUp::brunnsvevsHolder)
        .Field("specialkeyLock", &PickUp::specialkeyLock)
        .Field("specialkeyDoor", &PickUp::specialkeyDoor)
        .Field("specialkeyInPlace", &PickUp::specialkeyInPlace)
        .Field("secretWall", &PickUp::secretWall)
        .Field("bookInPlace", &PickUp::bookInPlace)
        .Field("spider", &PickUp::spider)
        .Field("meatOnPlate", &PickUp::meatOnPlate)
        .Field("spiderTrigger", &PickUp::spiderTrigger)
        .Field("crow", &PickUp::crow)
        .Field("prisonDoor", &PickUp::prisonDoor)
        .Field("playhouseDoor", &PickUp::playhouseDoor)
        .Field("doorRayHolder", &PickUp::doorRayHolder)
        .Field("batterySpak", &PickUp::batterySpak)
        .Field("Bom", &PickUp::Bom)
        .Field("LampaDoor1", &PickUp::LampaDoor1)
        .Field("LampaDoor2", &PickUp::LampaDoor2)
        .Field("avklipptKabel", &PickUp::avklipptKabel)
        .Field("avklipptKabelCellar", &PickUp::avklipptKabelCellar)
        .Field("DdoorLock", &PickUp::DdoorLock)
        .Field("batteryOnPlace", &PickUp::batteryOnPlace)
        .Field("extremeLockOn", &PickUp::extremeLockOn)
        .Field("extremeLockOff", &PickUp::extremeLockOff);
    // Running state such as pickUp, playSound and textTimer is registered along with the object
    // references. aimed_ is not: it is a plain pointer into the row table, and Aim works it out
    // again on each call.
    t.Field("gameController", &PickUp::gameController)
        .Field("Morva", &PickUp::Morva)
        .Field("MorvaStartPos", &PickUp::MorvaStartPos)
        .Field("SeeRay", &PickUp::SeeRay)
        .Field("layerMask", &PickUp::layerMask)
        .Field("playerTaken", &PickUp::playerTaken)
        .Field("pickUp", &PickUp::pickUp)
        .Field("dropObject", &PickUp::dropObject)
        .Field("pickUpButton", &PickUp::pickUpButton)
        .Field("dropObjectButton", &PickUp::dropObjectButton)
        .Field("mittenRing", &PickUp::mittenRing)
        .Field("dropPoint", &PickUp::dropPoint)
        .Field("soundHolder", &PickUp::soundHolder)
        .Field("playSound", &PickUp::playSound)
        .Field("plockaUppObject", &PickUp::plockaUppObject)
        .Field("plockaUppNyckel", &PickUp::plockaUppNyckel)
        .Field("plockaUppCrossbow", &PickUp::plockaUppCrossbow)
        .Field("pickUpTeddy", &PickUp::pickUpTeddy)
        .Field("pickUpGascan", &PickUp::pickUpGascan)
        .Field("oldShotgunLoaded", &PickUp::oldShotgunLoaded)
        .Field("oldShotgunAnim", &PickUp::oldShotgunAnim)
        .Field("ammo", &PickUp::ammo)
        .Field("shootButton", &PickUp::shootButton)
        .Field("shootRay", &PickUp::shootRay)
        .Field("arrowButton", &PickUp::arrowButton)
        .Field("shootArrowRay", &PickUp::shootArrowRay)
        .Field("arrowArmborst", &PickUp::arrowArmborst)
        .Field("Armborstladdad", &PickUp::Armborstladdad)
        .Field("ArmborstOladdad", &PickUp::ArmborstOladdad)
        .Field("newArrow", &PickUp::newArrow)
        .Field("sprayButton", &PickUp::sprayButton)
        .Field("sprayParticle", &PickUp::sprayParticle)
        .Field("useRemoteButton", &PickUp::useRemoteButton)
        .Field("kugg1OK", &PickUp::kugg1OK)
        .Field("kugg2OK", &PickUp::kugg2OK)
        .Field("haveSeenMelonText", &PickUp::haveSeenMelonText)
        .Field("playerInPrison", &PickUp::playerInPrison)
        .Field("textTimerOnOff", &PickUp::textTimerOnOff)
        .Field("textTimer", &PickUp::textTimer)
        .Field("placeObject", &PickUp::placeObject)
        .Field("placeObjectButton", &PickUp::placeObjectButton)
        .Field("dropPointPlanka", &PickUp::dropPointPlanka)
        .Field("SpraysoundHolder", &PickUp::SpraysoundHolder)
        .Field("plankaHole", &PickUp::plankaHole)
        .Field("highlightPlanka", &PickUp::highlightPlanka)
        .Method("audio", &PickUp::audio);
}

MORVA_REGISTER(PickUp, Behaviour)

}  // namespace morva
