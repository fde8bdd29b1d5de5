/*
 * Runs the end of a day from the moment a capture sequence starts EndDay. EndDay waits through
 * three timed stages (ambience down, fade to black, camera snapped upright) and then calls
 * PutBack, which resets the player, Morva, the buttons and the hiding places in one go behind the
 * black screen. PutBack finally starts startNewDay::newDay, which counts the day up and plays the
 * next morning, and calls resetDay::resetDays to close the doors and drawers. The flag enDayStart
 * spans the whole run, so a second capture during it has no effect. Missing scene objects are
 * skipped one by one rather than stopping the sequence.
 */
#include "game/daycycle/day_end.h"

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/common/scene_refs.h"
#include "game/enemy/animals.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/music_faders.h"
#include "game/enemy/room_restoring.h"
#include "game/escape/car.h"
#include "game/escape/door_button.h"
#include "game/player/freeze.h"
#include "game/player/fps_controller.h"
#include "game/player/hide_buttons.h"
#include "game/player/pickup.h"
#include "game/player/sound_effects.h"
#include "game/daycycle/capture.h"

namespace morva {

// ---------------------------------------------------------------- shared pieces

void MoveTo(const Ref<GameObject>& object, const Ref<GameObject>& place, bool withRotation, const Behaviour& owner) {
    // Both references are looked up before the test, so when both are missing both get their
    // warning. Nothing moves unless object and place both exist.
    GameObject* o = Present(object, owner);
    GameObject* p = Present(place, owner);
    if (!o || !p) return;
    o->transform().SetPosition(p->transform().position());
    if (withRotation) o->transform().SetRotation(p->transform().rotation());
}

// Used while the screen is black, so the fast rewind is not seen.
void PlayBackToBed(const Ref<GameObject>& bedAnimation, const Behaviour& owner) {
    if (auto* anim = ComponentOf<Animation>(bedAnimation, owner)) {
        // A negative speed plays the clip backwards, and at 50 times the normal rate a 5 s clip is
        // through in 0.1 s. startNewDay::InBed sets the speed of "PlayerInBed" back to 1 before
        // the player gets up again.
        anim->SetSpeed("PlayerInBed", -50);
        anim->Play("PlayerInBed");
    }
}

// Finding and destroying are two passes, so the search is finished before the first trap goes.
void DestroyBearTraps(std::vector<Ref<GameObject>>& list) {
    // Clearing first means the list holds just the traps of this call, not those of earlier days.
    list.clear();
    for (GameObject* trap : FindAllWithTag("BearTrapActivated")) list.emplace_back(trap);
    for (Ref<GameObject>& trap : list) Destroy(trap.get());
}

// ---------------------------------------------------------------- endDay

void endDay::Start() {
    // The advertising manager is looked up once here, and EndDay hands the reference on when it
    // wants to show an advert.
    FindAdsManager(ads);
    // This reference serves the day check before the advert in EndDay. The next morning itself is
    // started through daysCountHolder.
    if (GameObject* controller = Find("GameController")) DayCounterFetcher = controller->GetComponent<startNewDay>();
}

void endDay::beartrapDestroy() { DestroyBearTraps(beartraps); }

// The fade to black after a capture, then the house put back and the next morning.
Routine endDay::EndDay() {
    // 1. One day end at a time.
    if (enDayStart) co_return;
    // Between the test of enDayStart and setting it there is no wait, so two captures in the same
    // frame cannot both get past the test.
    if (auto* ambience = ComponentOf<backgroundSound>(soundHolder2, *this)) ambience->fadeDown = true;
    enDayStart = true;
    // The day counter tested after this wait is still that of the day now ending, because newDay
    // adds one later. Day 5 ends with 5 and may show an advert; day 6 ends with 6 and shows none,
    // which fits newDay asking for no advert on day 6. Without a counter the advert is not held
    // back.
    co_await Wait(2.0f);

    // 2. The interstitial (not after day 6), the music, the controls, the fade to black.
    if (startNewDay* days = DayCounterFetcher.get(); !days || days->daysCounter != 6)
        if (ShowInterstitialIfLoaded(ads)) Log::Info("EndDay gameOver show");
    // The look script found here is kept in playerStopscript, because RestoreThePlayersView
    // switches it on again five seconds later. If no camera is found, the earlier reference stays
    // in use.
    if (GameObject* cam = Find("Main Camera")) {
        playerStop = cam;
        playerStopscript = cam->GetComponent<CameraFollowExample>();
    }
    // Both music faders are told of the catch through their own flag; the volume change is left to
    // them.
    if (auto* teddy = ComponentOf<fadeUpDownTeddyMusic>(teddyMusicHolder, *this)) teddy->playerCaught = true;
    if (auto* hunt = ComponentOf<fadeUpDownMorvaHunt>(morvaHuntMusicHolder, *this)) hunt->playerCaught = true;
    // Clears the angle the look script holds, so the view does not take up the tilt from the
    // moment of the catch when the script runs again.
    if (CameraFollowExample* look = playerStopscript.get()) look->rotationx = 0;
    // The two flags form a pair: the request to freeze is withdrawn as the request to release is
    // made, so they never contradict each other.
    if (auto* freeze = ComponentOf<PlayerFreeze>(gameController, *this)) {
        freeze->freezeON = false;
        freeze->freezeOFF = true;
    }
    // The images are made transparent as well as the object switched off, because ShowTheStick
    // switches the object on again in the morning and fades the stick in from 0.
    if (Image* stick = joystickTexture.get()) stick->SetAlpha(0);
    if (Image* ring = joystickRingTexture.get()) ring->SetAlpha(0);
    SetActive(joystick, false, *this);
    // The fade takes 0.8 s of the 2 s wait below, which leaves about 1.2 s of full black before
    // the camera jumps.
    if (Image* black = Present(blackScreenTexture, *this)) black->CrossFadeAlpha(1, 0.8f);
    co_await Wait(2.0f);

    // 3. The camera snaps back upright.
    if (auto* anim = ComponentOf<Animation>(playerCam, *this)) {
        // Rewinds the fall the same way PlayBackToBed rewinds the bed clip: backwards and 50 times
        // as fast, so it looks like a jump and not a movement.
        anim->SetSpeed("PlayerDie", -50);
        anim->Play("PlayerDie");
    }
    // With this wait PutBack runs 7 s after the start of EndDay: 2 + 2 + 3.
    co_await Wait(3.0f);

    // 4. Everything back in its place; the next morning starts.
    PutBack();
}

// Everything back in its place after a capture; the next morning starts.
void endDay::PutBack() {
    // The steps run in one go without a wait, so no frame shows a half-restored house. Order
    // matters in two places: StopMorva must come before OpenTheCellIfLockedIn, which uses its
    // result, and enDayStart falls last.
    RestoreThePlayersView();
    RestoreTheWalkAndHead();
    ReleaseTheCapture();
    PutPlayerAndMorvaAtTheirStarts();
    ResetTheButtons();
    EmptyTheHidingPlacesAndSetTheTrap();
    EnemyAIMorva* enemy = StopMorva();
    ResetMorvasSensesAndTheSpider();
    // The pointer may be null when Morva has no controller; the step then does nothing.
    OpenTheCellIfLockedIn(enemy);
    PutThePlayerBackInBed();
    StartTheRoomRestoringAndTheNextMorning();
    SwitchTheAmbience();
    beartrapDestroy();
    // From here a new capture can start a day end again. The morning started above is still
    // playing at this point, as it is not waited for.
    enDayStart = false;
}

// The bed camera on; the player's look back on, upright, at the default field of view.
void endDay::RestoreThePlayersView() {
    SetActive(playerInBedCam, true, *this);
    if (CameraFollowExample* look = playerStopscript.get()) look->SetEnabled(true);
    // Takes back the capture zoom, which would otherwise carry over into the new day.
    if (auto* cam = ComponentOf<Camera>(playerCam, *this)) cam->fieldOfView = 60;
    SetActive(swipe, true, *this);
    if (GameObject* cam = playerCam.get()) cam->transform().SetLocalRotation(Quat::Identity());
}

// The player's walk speeds and head as on a fresh morning.
void endDay::RestoreTheWalkAndHead() {
    // A player caught while moving at another pace would keep those speeds, so the standing set is
    // put back.
    if (auto* controller = ComponentOf<FPSControllerNEW>(Player, *this)) {
        controller->SetWalkSpeeds(FPSControllerNEW::kStandingSpeeds);
    }
    if (GameObject* head = playerHead.get()) head->transform().SetLocalRotation(Quat::Identity());
}

// Nothing holds the player any more: the doors, the pickup and the catch sound let go.
void endDay::ReleaseTheCapture() {
    // These flags were raised for the catch; left up, they would go on telling the door and pickup
    // scripts that the player is taken.
    if (auto* doors = ComponentOf<openDoors>(DoorHolder, *this)) doors->playerTaken = false;
    if (auto* pickup = ComponentOf<PickUp>(PickUpHolder, *this)) {
        pickup->playerTaken = false;
        pickup->dropObject = false;
    }
    // Lets the next capture play its sound, since the flag marks it as already played.
    if (auto* caught = ComponentOf<playerCaught>(Player, *this)) caught->soundPlaying = false;
}

// The player (switched off, in bed) and Morva back at their start places.
void endDay::PutPlayerAndMorvaAtTheirStarts() {
    // The player stays off until startNewDay::OutOfBed switches him on at his start place.
    SetActive(Player, false, *this);
    MoveTo(Player, PlayerStartPos, true, *this);
    SetActive(Morva, false, *this);
    // Morva is off while she is moved and keeps the rotation she had; the player takes over the
    // rotation of his start place too.
    MoveTo(Morva, MorvaStartPos, false, *this);
    SetActive(Morva, true, *this);
}

// The on-screen buttons as a morning starts them.
void endDay::ResetTheButtons() {
    // Crouch and options stay hidden while the player lies in bed; startNewDay::EnableBlock shows
    // them once he is up.
    SetActive(crouchButton, false, *this);
    SetActive(optionButton, false, *this);
    SetActive(brunnsvevButton, false, *this);
    SetActive(bedButton1, false, *this);
    SetActive(bedButton2, false, *this);
    SetActive(bedButton3, false, *this);
    // The holders of the drop and shoot buttons are switched on, not off, so those buttons can
    // appear again during the new day.
    SetActive(dropButtonHolder, true, *this);
    SetActive(shootButtonHolder, true, *this);
    SetActive(bastuSteamHolder, false, *this);
    SetActive(spraySoundHolder, false, *this);
    SetActive(sprayButton, false, *this);
    SetActive(remoteAndSprayButtonParent, true, *this);
    SetActive(remoteButton, false, *this);
}

// Nobody hides in the coffins or the car; the trap button and bar are back.
void endDay::EmptyTheHidingPlacesAndSetTheTrap() {
    // The hiding flag is cleared before its button goes, so no hiding place still counts the
    // player as inside when he wakes in bed.
    if (auto* coffin = ComponentOf<coffinButton>(coffinButton1, *this)) coffin->PlayerHiding = false;
    SetActive(coffinButton1, false, *this);
    if (auto* coffin = ComponentOf<coffinButtonBackyard>(coffinButton2, *this)) coffin->PlayerHiding = false;
    SetActive(coffinButton2, false, *this);
    if (auto* car = ComponentOf<insideCarButton>(carButton, *this)) car->PlayerHiding = false;
    SetActive(carButton, false, *this);
    SetActive(trapButton, true, *this);
    SetActive(trapBar, true, *this);
    if (Image* ui = trapButtonUI.get()) ui->SetEnabled(false);
}

// Morva's chase and reaction flags cleared and her script off; she is returned for the cell step.
EnemyAIMorva* endDay::StopMorva() {
    // Clearing happens through the component, so a missing controller leaves everything untouched
    // and returns null.
    auto* enemy = ComponentOf<EnemyAIMorva>(Morva, *this);
    if (enemy) {
        enemy->playerGetCaught = enemy->attackingPlayer = enemy->huntPlayer = false;
        // Her script stays off through the wake-up, and EnableBlock switches it on when the player
        // has the controls.
        enemy->SetEnabled(false);
        enemy->playerFallDeath = enemy->dontHitPlayer = enemy->playerInHole = enemy->spiderIsDead = false;
        enemy->hitByPepper = enemy->hitByPepperStart = enemy->morvaPepperReact = false;
        enemy->MorvaGonnaSmack = enemy->morvaStandBesideCar = false;
    }
    return enemy;
}

// Her eye lock and blind sensor off; a living spider forgets the catch.
void endDay::ResetMorvasSensesAndTheSpider() {
    SetActive(MorvaEyeLock, false, *this);
    SetActive(MorvaBlindSensor, false, *this);
    // A spider that is switched off or gone is left alone.
    if (GameObject* spider = Spider.get(); spider && spider->activeInHierarchy())
        if (auto* control = spider->GetComponent<spiderControll>()) control->morvaCaughtPlayerReset();
}

// Caught while locked in the cell: the cell opens again.
void endDay::OpenTheCellIfLockedIn(EnemyAIMorva* enemy) {
    // playerInPrison is read here for the last time before it is cleared, so StopMorva must leave
    // it alone.
    if (enemy && enemy->playerInPrison) {
        enemy->playerInPrison = false;
        enemy->prisondoorClosed = false;
        SetActive(cameraSee, false, *this);
        SetActive(prisonDoorTrigger, false, *this);
        // The collider of the bars comes back on while the separate set in prisonGallerColliders
        // goes off, so one replaces the other.
        if (auto* bars = ComponentOf<Collider>(prisonGaller, *this)) bars->SetEnabled(true);
        SetActive(prisonGallerColliders, false, *this);
        // The door loses its tag only if an object of that name is found in the world and the
        // reference is set.
        if (Find("prisonDoor"))
            if (GameObject* door = prisonDoor.get()) door->SetTag("Untagged");
    }
}

// The bed animation plays backwards, the player lying down again.
void endDay::PutThePlayerBackInBed() {
    // EnableBlock brings mittPrick back in the morning.
    SetActive(mittPrick, false, *this);
    PlayBackToBed(playerBedAnim, *this);
}

// The room restoring and the next morning run on as this script's own sequences.
void endDay::StartTheRoomRestoringAndTheNextMorning() {
    // Started on this script, not on the furniture's own, and not waited for, so it runs beside
    // the morning.
    if (auto* restoring = ComponentOf<furnitureControlls>(furnitureHolder, *this))
        StartRoutine(restoring->cleanUp());
    // newDay raises the day counter and decides between another morning and the end of the game.
    if (auto* days = ComponentOf<startNewDay>(daysCountHolder, *this)) StartRoutine(days->newDay());
    if (auto* reset = ComponentOf<resetDay>(daysCountHolder, *this)) reset->resetDays();
}

// The house's ambience (Sound1, Sound3) fades down and the wind outside (Sound2) fades up.
void endDay::SwitchTheAmbience() {
    // The flags just start the fades; each backgroundSound carries out its own.
    if (auto* a = ComponentOf<backgroundSound>(Sound1, *this)) a->fadeDown = true;
    if (auto* a = ComponentOf<backgroundSound>(Sound3, *this)) a->fadeDown = true;
    if (auto* a = ComponentOf<backgroundSound>(Sound2, *this)) a->fadeUp = true;
}

// The references that Start and EndDay look up themselves (ads, DayCounterFetcher, playerStop,
// playerStopscript) are not registered.
void endDay::Reflect(TypeBuilder<endDay>& t) {
    t.Field("gameController", &endDay::gameController)
        .Field("blackScreenTexture", &endDay::blackScreenTexture)
        .Field("daysCountHolder", &endDay::daysCountHolder)
        .Field("playerBedAnim", &endDay::playerBedAnim)
        .Field("playerInBedCam", &endDay::playerInBedCam)
        .Field("Morva", &endDay::Morva)
        .Field("Player", &endDay::Player)
        .Field("PlayerStartPos", &endDay::PlayerStartPos)
        .Field("MorvaStartPos", &endDay::MorvaStartPos)
        .Field("playerCam", &endDay::playerCam)
        .Field("playerHead", &endDay::playerHead)
        .Field("joystick", &endDay::joystick)
        .Field("joystickTexture", &endDay::joystickTexture)
        .Field("joystickRingTexture", &endDay::joystickRingTexture)
        .Field("crouchButton", &endDay::crouchButton)
        .Field("optionButton", &endDay::optionButton)
        .Field("mittPrick", &endDay::mittPrick)
        .Field("swipe", &endDay::swipe)
        .Field("furnitureHolder", &endDay::furnitureHolder)
        .Field("DoorHolder", &endDay::DoorHolder)
        .Field("PickUpHolder", &endDay::PickUpHolder)
        .Field("bedButton1", &endDay::bedButton1)
        .Field("bedButton2", &endDay::bedButton2)
        .Field("bedButton3", &endDay::bedButton3)
        .Field("dropButtonHolder", &endDay::dropButtonHolder)
        .Field("shootButtonHolder", &endDay::shootButtonHolder)
        .Field("coffinButton1", &endDay::coffinButton1)
        .Field("coffinButton2", &endDay::coffinButton2)
        .Field("carButton", &endDay::carButton)
        .Field("trapButtonUI", &endDay::trapButtonUI)
        .Field("trapButton", &endDay::trapButton)
        .Field("trapBar", &endDay::trapBar)
        .Field("soundHolder2", &endDay::soundHolder2)
        .Field("Sound1", &endDay::Sound1)
        .Field("Sound2", &endDay::Sound2)
        .Field("Sound3", &endDay::Sound3)
        .Field("cameraSee", &endDay::cameraSee)
        .Field("prisonDoorTrigger", &endDay::prisonDoorTrigger)
        .Field("prisonDoor", &endDay::prisonDoor)
        .Field("prisonGaller", &endDay::prisonGaller)
        .Field("prisonGallerColliders", &endDay::prisonGallerColliders)
        .Field("teddyMusicHolder", &endDay::teddyMusicHolder)
        .Field("morvaHuntMusicHolder", &endDay::morvaHuntMusicHolder)
        .Field("brunnsvevButton", &endDay::brunnsvevButton)
        .Field("bastuSteamHolder", &endDay::bastuSteamHolder)
        .Field("Spider", &endDay::Spider)
        .Field("MorvaEyeLock", &endDay::MorvaEyeLock)
        .Field("MorvaBlindSensor", &endDay::MorvaBlindSensor)
        .Field("spraySoundHolder", &endDay::spraySoundHolder)
        .Field("sprayButton", &endDay::sprayButton)
        .Field("remoteButton", &endDay::remoteButton)
        .Field("remoteAndSprayButtonParent", &endDay::remoteAndSprayButtonParent)
        .Field("enDayStart", &endDay::enDayStart)
        .Field("beartraps", &endDay::beartraps);
}

// ---------------------------------------------------------------- resetDay

namespace {
// Pairs a door field with its clip. The field is a pointer to member, so the table can be constant
// and is applied to whichever resetDay runs it.
struct ClosingClip {
    Ref<GameObject> resetDay::*door;
    const char* clip;
};
// Holds one row for each of the 33 door and drawer fields of resetDay. Rows are played from top to
// bottom, and a new door needs a row here as well as its field and its line in Reflect.
const ClosingClip kClosingClips[] = {
        {&resetDay::door1, "InnerdoorClose_d2"},
        {&resetDay::door2, "InnerdoorClose_d2"},
        {&resetDay::door3, "InnerdoorClose_d2"},
        {&resetDay::door4, "InnerdoorClose_d2"},
        {&resetDay::door5, "SmallDoorClose_d1"},
        {&resetDay::door6, "SmallDoorClose_d1"},
        {&resetDay::door7, "Garde1Close_d1"},
        {&resetDay::door8, "Garde1Close_d1"},
        {&resetDay::door9, "Garde1Close_d1"},
        {&resetDay::door10, "SmallDoorClose_d1"},
        {&resetDay::loda1, "Loda1Close"},
        {&resetDay::loda2, "Loda1Close"},
        {&resetDay::loda3, "Loda2Close"},
        {&resetDay::loda4, "Loda2Close"},
        {&resetDay::loda5, "Loda2Close"},
        {&resetDay::loda6, "Loda2Close"},
        {&resetDay::loda7, "Loda2Close"},
        {&resetDay::loda8, "Loda2Close"},
        {&resetDay::loda9, "Loda2Close"},
        {&resetDay::loda10, "Loda2Close"},
        {&resetDay::loda11, "Loda1Close"},
        {&resetDay::loda12, "Loda1Close"},
        {&resetDay::kylDoor, "KylClose"},
        {&resetDay::kitchenDoor1, "KitchenDoor1Close"},
        {&resetDay::kitchenDoor2, "KitchenDoor1Close"},
        {&resetDay::kitchenDoor3, "KitchenDoor1Close"},
        {&resetDay::kitchenDoor4, "KitchenDoor1Close"},
        {&resetDay::kitchenDoor5, "KitchenDoor2Close"},
        {&resetDay::kitchenDoor6, "KitchenDoor2Close"},
        {&resetDay::vitrinDoor1, "VitrindoorVRLClose"},
        {&resetDay::vitrinDoor2, "VitrindoorVRRClose"},
        {&resetDay::vitrinDoor3, "VitrindoorHallLClose"},
        {&resetDay::vitrinDoor4, "VitrindoorHallClose"}
};
}  // namespace

void resetDay::resetDays() {
    // A door without an Animation is passed over and the rest still close. The clip plays whether
    // the door stood open or not.
    for (const ClosingClip& c : kClosingClips)
        if (auto* anim = ComponentOf<Animation>(this->*c.door, *this)) anim->Play(c.clip);
}

void resetDay::Reflect(TypeBuilder<resetDay>& t) {
    t.Field("door1", &resetDay::door1)
        .Field("door2", &resetDay::door2)
        .Field("door3", &resetDay::door3)
        .Field("door4", &resetDay::door4)
        .Field("door5", &resetDay::door5)
        .Field("door6", &resetDay::door6)
        .Field("door7", &resetDay::door7)
        .Field("door8", &resetDay::door8)
        .Field("door9", &resetDay::door9)
        .Field("door10", &resetDay::door10)
        .Field("loda1", &resetDay::loda1)
        .Field("loda2", &resetDay::loda2)
        .Field("loda3", &resetDay::loda3)
        .Field("loda4", &resetDay::loda4)
        .Field("loda5", &resetDay::loda5)
        .Field("loda6", &resetDay::loda6)
        .Field("loda7", &resetDay::loda7)
        .Field("loda8", &resetDay::loda8)
        .Field("loda9", &resetDay::loda9)
        .Field("loda10", &resetDay::loda10)
        .Field("loda11", &resetDay::loda11)
        .Field("loda12", &resetDay::loda12)
        .Field("kylDoor", &resetDay::kylDoor)
        .Field("kitchenDoor1", &resetDay::kitchenDoor1)
        .Field("kitchenDoor2", &resetDay::kitchenDoor2)
        .Field("kitchenDoor3", &resetDay::kitchenDoor3)
        .Field("kitchenDoor4", &resetDay::kitchenDoor4)
        .Field("kitchenDoor5", &resetDay::kitchenDoor5)
        .Field("kitchenDoor6", &resetDay::kitchenDoor6)
        .Field("vitrinDoor1", &resetDay::vitrinDoor1)
        .Field("vitrinDoor2", &resetDay::vitrinDoor2)
        .Field("vitrinDoor3", &resetDay::vitrinDoor3)
        .Field("vitrinDoor4", &resetDay::vitrinDoor4);
}

MORVA_REGISTER(endDay, Behaviour)
MORVA_REGISTER(resetDay, Behaviour)

}  // namespace morva
