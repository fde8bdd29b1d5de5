/*
 * Casts a ray from the view each frame, matches the tag of what it hits to a door, lever or other
 * prop, shows or hides the open button, and acts on a pending press. pressOpenDoor supplies that
 * press by setting openTheDoor and clearing playSound on openDoors. Plain doors act on openTheDoor
 * alone, while most other rows go through Press, which accepts each tap once. Tags double as
 * state: several props are retagged "Untagged" once used, so their row no longer matches on the
 * next frame.
 */
#include "game/escape/door_button.h"

#include <string_view>

#include "engine/anim/animation.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"
#include "game/common/scene_refs.h"
#include "game/enemy/animals.h"
#include "game/escape/car.h"
#include "game/player/crawl.h"
#include "game/player/hiding.h"
#include "game/player/window_jump.h"
#include "game/player/inventory.h"
#include "game/weapons/traps.h"

namespace morva {

namespace {

constexpr float kRayLength = 4.0f;     // metres from the view
constexpr float kHintSeconds = 3.0f;   // a hint text shows this long
constexpr float kCrowCalmsDown = 2.0f;  // seconds before the crow can be tried again

// Doors that only play a clip on the hit object while a press is pending.
struct PlainRow {
    const char* tag;
    const char* clip;
};
// Pairs of states, matched by exact tag: a hit tagged "kylClosed" plays "KylOpen". This code never
// retags these objects, so the "kylOpen" row takes over only after something else, such as the
// clip, changes the tag.
constexpr PlainRow kPlainRows[] = {
    {"innerdoorClosed", "InnerdoorOpen_d2"},
    {"innerdoorOpen", "InnerdoorClose_d2"},
    {"smalldoorClosed", "SmallDoorOpen_d1"},
    {"smalldoorOpen", "SmallDoorClose_d1"},
    {"vitrindoorRclosed", "VitrindoorHallOpen"},
    {"vitrindoorRopen", "VitrindoorHallClose"},
    {"vitrindoorLclosed", "VitrindoorHallLOpen"},
    {"vitrindoorLopen", "VitrindoorHallLClose"},
    {"vitrindoorVRLclosed", "VitrindoorVRLOpen"},
    {"vitrindoorVRLopen", "VitrindoorVRLClose"},
    {"vitrindoorVRRclosed", "VitrindoorVRROpen"},
    {"vitrindoorVRRopen", "VitrindoorVRRClose"},
    {"kylClosed", "KylOpen"},
    {"kylOpen", "KylClose"},
    {"kitchenDoor1Closed", "KitchenDoor1Open"},
    {"kitchenDoor1Open", "KitchenDoor1Close"},
    {"kitchenDoor2Closed", "KitchenDoor2Open"},
    {"kitchenDoor2Open", "KitchenDoor2Close"},
    {"loda1Closed", "Loda1Open"},
    {"loda1Open", "Loda1Close"},
    {"loda2Closed", "Loda2Open"},
    {"loda2Open", "Loda2Close"},
    {"garde1Closed", "Garde1Open_d1"},
    {"garde1Open", "Garde1Close_d1"},
    {"bakluckaClosed", "bakluckaOpen"},
    {"bakluckaOpen", "bakluckaClose"},
    {"motorhuvClosed", "motorhuvOpen"},
    {"motorhuvOpen", "motorhuvClose"},
};

// Locked doors: one rattle clip per press.
constexpr PlainRow kRattleRows[] = {
    {"innerdoorLocked", "InnerdoorLocked_d2"},
    {"steeldoorLocked", "InnerdoorLocked_d2"},
    {"innerdoorLockedRoof", "InnerdoorLocked_d2"},
    {"smalldoorLocked", "SmallDoorLocked"},
    // A player shut in the wardrobe opens it from inside (the wardrobe's own scripts open the other leaf).
    {"garderobDoorV", "VgarderobDoorOpen"},
    {"garderobDoorH", "HgarderobDoorOpen"},
};

// A leaf, handle or lid is part of its door: the door object, with the door's clips, carries the tag.
GameObject& DoorOf(GameObject& hit) {
    // Only an untagged hit without clips of its own is passed up to the nearest animated ancestor;
    // a tagged part is judged by its own tag. With no such ancestor the hit itself is returned
    // and, being "Untagged", hides the button.
    if (hit.CompareTag("Untagged") && !hit.GetComponent<Animation>())
        if (auto* clips = hit.GetComponentInParent<Animation>()) return clips->gameObject();
    return hit;
}

}  // namespace

void openDoors::Reflect(TypeBuilder<openDoors>& t) {
    t.Field("layerMask", &openDoors::layerMask)
        .Field("doorRay", &openDoors::doorRay)
        .Field("openDoorButton", &openDoors::openDoorButton)
        .Field("openTheDoor", &openDoors::openTheDoor)
        .Field("playSound", &openDoors::playSound)
        .Field("playerTaken", &openDoors::playerTaken)
        .Field("textTimerOnOff", &openDoors::textTimerOnOff)
        .Field("textTimer", &openDoors::textTimer)
        .Field("needCarkeyText", &openDoors::needCarkeyText)
        .Field("garageportLockedText", &openDoors::garageportLockedText)
        .Field("garageportLock", &openDoors::garageportLock)
        .Field("garageportAnimHolder", &openDoors::garageportAnimHolder)
        .Field("carSensorFront", &openDoors::carSensorFront)
        .Field("canJumpOut", &openDoors::canJumpOut)
        .Field("canJumpIn", &openDoors::canJumpIn)
        .Field("winController", &openDoors::winController)
        .Field("checkPcrouch", &openDoors::checkPcrouch)
        .Field("footstepScriptHolder", &openDoors::footstepScriptHolder)
        .Field("bloodScreenHolder", &openDoors::bloodScreenHolder)
        .Field("secretDoor", &openDoors::secretDoor)
        .Field("secretDoorTrigger", &openDoors::secretDoorTrigger)
        .Field("tavelspak", &openDoors::tavelspak)
        .Field("bokhylla", &openDoors::bokhylla)
        .Field("Crow", &openDoors::Crow)
        .Field("playerTrySteal", &openDoors::playerTrySteal)
        .Field("microSparks", &openDoors::microSparks)
        .Field("gameController", &openDoors::gameController)
        .Field("doorLockedLjud", &openDoors::doorLockedLjud)
        .Field("microDoor", &openDoors::microDoor)
        .Field("garagePortSound", &openDoors::garagePortSound)
        .Field("bakluckaLocked", &openDoors::bakluckaLocked)
        .Field("brokenCarDoor", &openDoors::brokenCarDoor)
        .Field("secretDoorButton", &openDoors::secretDoorButton)
        .Field("bokhyllaLjud", &openDoors::bokhyllaLjud)
        .Field("crowAttack", &openDoors::crowAttack)
        .Field("burDoor", &openDoors::burDoor)
        .Field("moveGaller", &openDoors::moveGaller);
}

// The stored mask names the layers to skip, so it is inverted once before the first ray. A second
// inversion would make the ray hit only those layers.
void openDoors::Start() { layerMask = ~layerMask; }

// HintTimer stands outside the branches, so a hint still expires while the player is taken or
// looks at nothing.
void openDoors::Update() {
    // 1. Caught or leaving: no ray.
    if (playerTaken) {
        Show(false);
    } else if (GameObject* ray = Present(doorRay, *this)) {
        // 2. What is in front of the view.
        RaycastHit hit;
        if (Physics::Raycast(ray->transform().position(), ray->transform().forward(), hit, kRayLength, layerMask)) {
            Aim(DoorOf(*hit.gameObject));
        } else {
            Show(false);
            // Looking at nothing within reach drops the pending press, so it cannot open the next
            // door the player turns to.
            openTheDoor = false;
        }
    }
    // 5. Hints go after a while.
    HintTimer();
}

// 3 and 4: the first row whose tag matches decides.
void openDoors::Aim(GameObject& hit) {
    const std::string& tag = hit.tag();
    for (const PlainRow& r : kPlainRows)
        if (tag == r.tag) {
            Show(true);
            // No guard: the press stays pending until the moving door reads "Untagged".
            if (openTheDoor) PlayOnHit(hit, r.clip);
            return;
        }
    for (const PlainRow& r : kRattleRows)
        if (tag == r.tag) {
            Show(true);
            if (Press()) PlayOnHit(hit, r.clip);
            return;
        }
    if (tag == "bakluckaLocked") {
        Show(true);
        if (Press()) BootLidLocked(hit);
    } else if (tag == "garageport") {
        GarageRow(hit);
    } else if (tag == "microdoor") {
        Show(true);
        // No Press here: the retagging below already keeps the clip and sound from starting again
        // on the next frame.
        if (!openTheDoor) return;
        // Playing comes before SetTag, so a warning about missing clips still names the original
        // tag.
        PlayOnHit(hit, "MicroDoorOpen");
        hit.SetTag("Untagged");
        PlayOneShot(microDoor);
        SetActive(microSparks, true, *this);
    } else if (tag == "prisondoorlocked") {
        Show(true);
        if (!Press()) return;
        PlayOnHit(hit, "prisondoorLocked");
        PlayOneShot(doorLockedLjud);
    } else if (tag == "window") {
        WindowRow();
    } else if (tag == "secretdoorbutton") {
        Show(true);
        if (!Press()) return;
        if (GameObject* door = Present(secretDoor, *this))
            if (auto* clips = door->GetComponent<Animation>()) clips->Play("SecretDoorOpenLittle");
        PlayOneShot(secretDoorButton);
        SetActive(secretDoorTrigger, true, *this);
        Show(false);
        hit.SetTag("Untagged");
    } else if (tag == "brokencardoor") {
        Show(true);
        if (!Press()) return;
        PlayOneShot(brokenCarDoor);
        // Ending the kinematic state hands the door over to physics, so it can drop from the car.
        if (auto* body = hit.GetComponent<Rigidbody>()) body->SetKinematic(false);
        hit.SetTag("Untagged");
        Show(false);
        // Cleared at once, because plain doors ignore playSound: a press left pending would open
        // one if the ray met it before anything cleared the flag.
        openTheDoor = false;
        // Starts the countdown in destroyCarDoor::Update, which removes this object after 20 s by
        // default.
        if (auto* loose = hit.GetComponent<destroyCarDoor>()) loose->destroyBrokenCardorr = true;
        else Log::WarnOnce("the loose car door \"" + hit.Path() + "\" has no destroyCarDoor");
    } else if (tag == "handskfack") {
        Show(true);
        if (!Press()) return;
        PlayOnHit(hit, "handskfackOpen");
        PlayOneShot(secretDoorButton);
        hit.SetTag("Untagged");
        Show(false);
        openTheDoor = false;
    } else if (tag == "playersteal") {
        CrowRow();
    } else if (tag == "tavelspak") {
        Show(true);
        if (!Press()) return;
        if (GameObject* lever = Present(tavelspak, *this))
            if (auto* clips = lever->GetComponent<Animation>()) clips->Play("Tavelspak");
        // Lever and shelf are looked up separately, so one missing does not stop the other. The
        // sound comes from the shelf's own AudioSource, not the one beside this script.
        if (GameObject* shelf = Present(bokhylla, *this)) {
            if (auto* clips = shelf->GetComponent<Animation>()) clips->Play("BookShelfMove");
            if (auto* source = shelf->GetComponent<AudioSource>()) source->PlayOneShot(bokhyllaLjud.get());
        }
        hit.SetTag("Untagged");
        Show(false);
        openTheDoor = false;
    } else if (tag == "burdoor") {
        Show(true);
        if (!Press()) return;
        PlayOnHit(hit, "BurDoorOpen");
        if (auto* crow = ComponentOf<CrowControl>(Crow, *this)) crow->burdoorIsOpen = true;
        PlayOneShot(burDoor);
        hit.SetTag("Untagged");
        Show(false);
        openTheDoor = false;
    } else if (tag == "gallerhole") {
        Show(true);
        if (!Press()) return;
        PlayOnHit(hit, "GallerHole");
        PlayOneShot(moveGaller);
        hit.SetTag("Untagged");
        Show(false);
        openTheDoor = false;
    } else if (tag == "golv" || tag == "Untagged" || tag == "remoteLock") {
        // These surfaces drop a pending press just as a miss does. A used prop that was retagged
        // above also ends up here if the ray still rests on it.
        Show(false);
        openTheDoor = false;
    }
    // Any other tag leaves the button as it is.
}

// Accepts each tap once. A tap sets openTheDoor true and playSound false; the first call then
// returns true and sets playSound, so later calls fail although openTheDoor may still be true.
// Aiming at a locked door for 60 frames after one tap gives one rattle, not 60. A true result
// spends the press, so call it only when ready to act.
bool openDoors::Press() {
    if (!openTheDoor || playSound) return false;
    playSound = true;
    return true;
}

// Called nearly every frame, so it touches the button only when its state has to change.
void openDoors::Show(bool on) {
    if (GameObject* button = Present(openDoorButton, *this))
        if (button->activeSelf() != on) button->SetActive(on);
}

// The clips must sit on the given object itself, which is why Update passes Aim the result of
// DoorOf instead of the raw hit. Without them it logs a warning and the caller carries on.
void openDoors::PlayOnHit(GameObject& hit, const char* clip) {
    if (auto* clips = hit.GetComponent<Animation>())
        clips->Play(clip);
    else
        Log::WarnOnce("\"" + hit.Path() + "\" is tagged \"" + hit.tag() + "\" but has no clips to play");
}

// Plays from the AudioSource beside this script, so the garage sound does not depend on the object
// GarageRow is about to destroy.
void openDoors::PlayOneShot(const Ref<AudioClip>& clip) {
    if (auto* source = gameObject().GetComponent<AudioSource>())
        source->PlayOneShot(clip.get());
    else
        Log::WarnOnce("openDoors on \"" + gameObject().Path() + "\" has no audio source for its sounds");
}

// Each call restarts the clock: a hint shown at 0 s and raised again at 2 s goes just after 5 s.
// Both hints share this one timer, so if the second appears while the first still shows, they
// disappear together.
void openDoors::ShowHint(const Ref<GameObject>& text) {
    textTimer = 0;
    SetActive(text, true, *this);
    textTimerOnOff = true;
}

// The caller has already spent the press, so this runs once per tap. A missing InventoryController
// counts as having no key.
void openDoors::BootLidLocked(GameObject& hit) {
    auto* items = ComponentOf<InventoryController>(gameController, *this);
    if (items && items->havecarKey) {
        PlayOnHit(hit, "bakluckaOpen");
        return;
    }
    ShowHint(needCarkeyText);
    PlayOneShot(bakluckaLocked);
}

void openDoors::GarageRow(GameObject& hit) {
    // True means unlocked here, and the door then opens as soon as the ray meets it, without a
    // press.
    if (garageportLock) {
        // The padlock is gone: the door rolls up and the button goes with it.
        if (GameObject* holder = Present(garageportAnimHolder, *this))
            if (auto* clips = holder->GetComponent<Animation>()) clips->Play("garageportOpen");
        PlayOneShot(garagePortSound);
        // With the tagged object gone, the ray cannot find it again and restart the clip and
        // sound.
        Destroy(&hit);
        if (auto* sensor = ComponentOf<carFrontSensor>(carSensorFront, *this))
            sensor->garagedoorOpen = true;
        return;
    }
    if (!Press()) return;
    ShowHint(garageportLockedText);
    PlayOneShot(brokenCarDoor);
}

void openDoors::WindowRow() {
    // A missing playerCrawl counts as standing. Crouching returns before Show and Press, so the
    // button keeps its last state and the press is not spent.
    if (auto* crawl = ComponentOf<playerCrawl>(checkPcrouch, *this); crawl && crawl->PlayerHukarSig)
        return;  // no jump while crouching
    // A reference, not a copy, so that clearing standsBy at the end clears the flag that allowed
    // this jump. When both flags are set canJumpOut wins, matching the choice of jump below.
    bool& standsBy = canJumpOut ? canJumpOut : canJumpIn;
    if (!canJumpOut && !canJumpIn) return Show(false);
    Show(true);
    if (!Press()) return;
    if (auto* window = ComponentOf<PlayerWindowController>(winController, *this)) {
        if (canJumpOut)
            window->jumpOut();
        else
            window->jumpIn();
    }
    Show(false);
    // Comes last because this object carries the playerCrawl read above. This code does not switch
    // it back on.
    SetActive(checkPcrouch, false, *this);
    standsBy = false;
}

void openDoors::CrowRow() {
    // From one grab until crowAttackPlayer clears the flag 2 s later, this row does nothing: the
    // button stays hidden and no press is spent.
    if (playerTrySteal) return;
    Show(true);
    if (!Press()) return;
    if (auto* crow = ComponentOf<CrowControl>(Crow, *this)) crow->playerSteal = true;
    if (GameObject* view = Present(footstepScriptHolder, *this))
        if (auto* clips = view->GetComponent<Animation>()) clips->Play("playerHurt");
    if (auto* blood = ComponentOf<playerInBeartrap>(bloodScreenHolder, *this))
        blood->playerStuck();
    // Set before the routine starts, since that routine is what clears it again.
    playerTrySteal = true;
    Show(false);
    PlayOneShot(crowAttack);
    StartRoutine(crowAttackPlayer());
}

Routine openDoors::crowAttackPlayer() {
    co_await Wait(kCrowCalmsDown);
    playerTrySteal = false;
}

// The hint goes on the first frame past 3 s; at exactly 3 s it still shows. Both texts are hidden
// because nothing records which one was raised.
void openDoors::HintTimer() {
    if (!textTimerOnOff) return;
    textTimer += Time::deltaTime();
    if (textTimer <= kHintSeconds) return;
    textTimerOnOff = false;
    textTimer = 0;
    SetActive(needCarkeyText, false, *this);
    SetActive(garageportLockedText, false, *this);
}

// ---------------------------------------------------------------- pressOpenDoor

void pressOpenDoor::Start() {
    if (auto* button = gameObject().GetComponent<Button>()) {
        // The click handler may outlive this script, so it holds a Ref and checks it on each click
        // instead of capturing a bare pointer.
        Ref<pressOpenDoor> self(this);
        button->AddClickHandler([self] {
            if (pressOpenDoor* s = self.get()) s->TaskOnClick();
        });
    }
}

// A second way to press: a touch that lifts inside the button's rectangle counts, wherever it
// began. The first match ends the loop, so several fingers lifted in one frame make one press.
// Without a RectTransform only the click handler remains.
void pressOpenDoor::Update() {
    auto* area = gameObject().GetComponent<RectTransform>();
    if (!area) return;
    for (const Touch& touch : world().GetModule<Input>().touches())
        if (touch.phase == TouchPhase::Ended && area->Contains(touch.position)) return TaskOnClick();
}

// Both flags have to change together. After an earlier press playSound is still true, so setting
// openTheDoor alone would move plain doors but leave Press refusing every other row.
void pressOpenDoor::TaskOnClick() {
    if (auto* doors = ComponentOf<openDoors>(doorScriptHolder, *this)) {
        doors->openTheDoor = true;
        doors->playSound = false;
    }
}

MORVA_REGISTER(openDoors, Behaviour)
MORVA_REGISTER(pressOpenDoor, Behaviour)

}  // namespace morva
