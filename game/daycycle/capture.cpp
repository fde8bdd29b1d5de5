/*
 * Plays out a capture or a death and ends the day. playerCaught::Update polls the three cause
 * flags each frame and starts the matching routine, which stops the player, hides the controls,
 * blocks doors and pick-ups and goes through Finish; that clears the flags and starts endDay's
 * EndDay. fallingDead has no flag of its own and also serves the explosion. For a player under a
 * bed, EndDayUnderBed does the reset itself, step by step; it holds endDay's enDayStart as its
 * guard and drops playerCaught's flags, so one capture does not end two days.
 */
#include "game/daycycle/capture.h"

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/day_end.h"
#include "game/daycycle/day_start.h"
#include "game/enemy/animals.h"
#include "game/enemy/enemy_recovery.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/music_faders.h"
#include "game/enemy/room_restoring.h"
#include "game/escape/door_button.h"
#include "game/player/crawl.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/hiding.h"
#include "game/player/hide_buttons.h"
#include "game/player/inventory.h"
#include "game/player/pickup.h"
#include "game/player/sound_effects.h"
#include "game/weapons/traps.h"

namespace morva {

namespace {

// The capture zoom narrows the stopped camera's field of view at this rate in
// degrees per second (raising it zooms in faster) until it reaches the end
// field of view in degrees (raising it ends the zoom wider, sooner).
constexpr float kCaptureZoomEndFov = 30.0f;
// From a 60 degree view the zoom takes (60 - 30) / 100 = 0.3 seconds.
constexpr float kCaptureZoomRate = 100.0f;

}  // namespace

// ---------------------------------------------------------------- playerCaught

void playerCaught::Start() {
    // ZoomStep and faceMorva change the view through playerStop, and HideControls switches off
    // playerStopscript. With no object of that name both keep the values they had.
    if (GameObject* cam = Find("Main Camera")) {
        playerStop = cam;
        playerStopscript = cam->GetComponent<CameraFollowExample>();
    }
}

void playerCaught::Update() {
    // 1. While the player walks, none of the enemy's hiding flags holds.
    if (GameObject* p = player.get(); p && p->activeInHierarchy())
        if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) {
            enemy->playerHidingUnderBed = enemy->playerHidingInCoffin = enemy->playerHidingInCoffinBackyard = false;
            enemy->playerHidingInCar = false;
            enemy->hidingUnderBed1 = enemy->hidingUnderBed2 = enemy->hidingUnderBed3 = false;
            enemy->hidingInCoffin4 = enemy->hidingInCoffinBY = enemy->hidingInCar = false;
        }
    // 2-4. A capture flag starts its sequence (again every frame until the
    // sequence clears it). When two causes come at once the first in this
    // order wins; otherwise neither would start and the day would never end.
    if (morvaTakePlayer) {
        // Restarting is what turns the view: each start adds one frame's step of TurnTowards,
        // about 12 of them in Finish's 0.2 seconds at 60 frames a second.
        StartRoutine(faceMorva());
    } else if (spiderBitePlayer) {
        StartRoutine(faceSpider());
        if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) enemy->dontHitPlayer = true;
    } else if (explodingPlayer) {
        StartRoutine(playerExplode());
        if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) enemy->dontHitPlayer = true;
    }
    // 5. The capture zoom.
    if (startFOV) ZoomStep();
}

// Runs one frame of the zoom. It needs stopFOV false at the start: while stopFOV is true and the
// view is wider than the end value, the angle does not change and startFOV stays on.
void playerCaught::ZoomStep() {
    auto* cam = ComponentOf<Camera>(playerStop, *this);
    if (!cam) return;
    // Tested before the step, so the zoom closes one frame after the last narrowing and may end a
    // little under 30: from 30.5 a 0.02 second frame takes off 2 and leaves 28.5.
    if (cam->fieldOfView <= kCaptureZoomEndFov) {
        Log::Info("StopFov True in PlayerCaught in Player");
        stopFOV = true;
        startFOV = false;
    } else if (!stopFOV) {
        cam->fieldOfView -= kCaptureZoomRate * Time::deltaTime();
    }
}

// Turns the eye by at most one frame's share towards the target, so a wide turn needs repeated
// calls. A missing eye or target skips the turn without a warning.
void playerCaught::TurnTowards(const Ref<GameObject>& target) {
    GameObject* eye = playerEye.get();
    GameObject* at = target.get();
    if (!eye || !at) return;
    Vec3 look = at->transform().position() - eye->transform().position();
    // Two points in the same place give no direction to look along. The limit is on the squared
    // length, so 1e-8 means a distance of 0.0001.
    if (look.SqrLength() < 1e-8f) return;
    // speed is in radians per second: 5 over a 0.02 second frame is 0.1 radians, about 5.7
    // degrees.
    float maxDegrees = speed * Time::deltaTime() * kRadToDeg;
    eye->transform().SetRotation(RotateTowards(eye->transform().rotation(), Quat::LookRotation(look), maxDegrees));
}

void playerCaught::StopPlayer() {
    if (auto* steps = ComponentOf<Footsteps>(footstepScriptHolder, *this)) steps->stopwalk();
    if (auto* controller = ComponentOf<FPSControllerNEW>(player, *this)) {
        controller->SetWalkSpeeds(FPSControllerNEW::kStoppedSpeeds);
    }
}

// The restarted sequences call this every frame, so each step sets a fixed state and adds nothing
// up. The coffin and car buttons go only when hidingButtonsToo is true; fallingDead leaves them as
// they are.
void playerCaught::HideControls(bool hidingButtonsToo) {
    SetActive(joystick, false, *this);
    SetActive(swipe, false, *this);
    SetActive(duckaKnapp, false, *this);
    SetActive(optionButton, false, *this);
    if (CameraFollowExample* look = playerStopscript.get()) look->SetEnabled(false);
    SetActive(trapButton, false, *this);
    if (Image* bar = removeBar.get()) bar->SetFillAmount(0);
    SetActive(trapBar, false, *this);
    SetActive(bedButton1, false, *this);
    SetActive(bedButton2, false, *this);
    SetActive(bedButton3, false, *this);
    if (hidingButtonsToo) {
        SetActive(CoffinButton1, false, *this);
        SetActive(CoffinButton2, false, *this);
        SetActive(CarButton, false, *this);
    }
}

// Raises playerTaken on the doors and the pick-up script. No routine of playerCaught lowers it
// again; EndDayUnderBed raises and lowers it itself.
void playerCaught::BlockInteraction() {
    if (auto* doors = ComponentOf<openDoors>(dooropener, *this)) doors->playerTaken = true;
    if (auto* pickup = ComponentOf<PickUp>(seeHolder, *this)) pickup->playerTaken = true;
    if (auto* inventory = ComponentOf<InventoryController>(gameController, *this))
        inventory->CheckInventory();
}

void playerCaught::FallOver() {
    if (auto* anim = ComponentOf<Animation>(MainCam, *this)) {
        // The speed is set before the clip starts, so one left on it by earlier use does not carry
        // into the fall.
        anim->SetSpeed("PlayerDie", 1);
        anim->CrossFade("PlayerDie");
    }
}

// Counts as false when the enemy or its script is missing, so the sequence then takes its short
// form.
bool playerCaught::LastCatch() {
    auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this);
    return enemy && enemy->playerCaughtLastTime;
}

// The common end of the sequences in this class. The cause flag stays up during the 0.2 seconds,
// so Update keeps restarting the sequence until then.
Routine playerCaught::Finish() {
    co_await Wait(0.2f);
    // All three go together: a second cause raised meanwhile would otherwise start its own
    // sequence after this one.
    morvaTakePlayer = false;
    spiderBitePlayer = false;
    explodingPlayer = false;
    if (auto* end = ComponentOf<endDay>(gameController, *this)) StartRoutine(end->EndDay());
}

// The view turns to her, the controls go, her blow lands.
Routine playerCaught::faceMorva() {
    TurnTowards(morvaEye);
    StopPlayer();
    if (auto* blood = ComponentOf<playerInBeartrap>(gameController, *this)) blood->playerHit();
    HideControls(true);
    BlockInteraction();
    // The sequence restarts every frame, so this flag keeps the sound to one playing. It is not
    // lowered at the end of the sequence.
    if (!soundPlaying) {
        soundPlaying = true;
        if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) {
            if (NightmareOn())
                sounds->playerCaughtNightmare();
            else
                sounds->playerCaught();
        }
    }
    // The last catch takes 0.8 + 0.2 = 1 second instead of 0.2. A zoom from 60 degrees needs only
    // 0.3 of it, and the view is set back to 60 before the fall.
    if (LastCatch()) {
        co_await Wait(0.8f);
        if (auto* cam = ComponentOf<Camera>(playerStop, *this)) cam->fieldOfView = 60;
        FallOver();
    }
    co_await Finish();
}

// A deadly fall: the player goes down where they landed.
Routine playerCaught::fallingDead() {
    // Unlike the two facing sequences, this one leaves the view's direction alone and plays the
    // fall every time, not just on the last catch.
    StopPlayer();
    if (auto* blood = ComponentOf<playerInBeartrap>(gameController, *this)) blood->playerStuck();
    if (auto* crawl = ComponentOf<playerCrawl>(playerHukaKnapp, *this)) crawl->standUp();
    HideControls(false);
    BlockInteraction();
    FallOver();
    if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this); enemy && enemy->ragdollSpawn)
        if (auto* restart = ComponentOf<morvaRestart>(gameController, *this))
            restart->playerFallDead = true;
    co_await Finish();
}

Routine playerCaught::playerExplode() { return fallingDead(); }

// The spider's bite: the view turns to it; no sound.
Routine playerCaught::faceSpider() {
    TurnTowards(spiderPos);
    StopPlayer();
    HideControls(true);
    BlockInteraction();
    // Also keeps faceMorva silent if she catches the player afterwards, since it tests the same
    // flag.
    soundPlaying = true;
    if (LastCatch()) FallOver();
    co_await Finish();
}

// FieldName looks up a warning's field name among these entries, so a reference left out here is
// logged as "?".
void playerCaught::Reflect(TypeBuilder<playerCaught>& t) {
    t.Field("morvaTakePlayer", &playerCaught::morvaTakePlayer)
        .Field("spiderBitePlayer", &playerCaught::spiderBitePlayer)
        .Field("explodingPlayer", &playerCaught::explodingPlayer)
        .Field("startFOV", &playerCaught::startFOV)
        .Field("stopFOV", &playerCaught::stopFOV)
        .Field("soundPlaying", &playerCaught::soundPlaying)
        .Field("morva", &playerCaught::morva)
        .Field("morvaEye", &playerCaught::morvaEye)
        .Field("spiderPos", &playerCaught::spiderPos)
        .Field("playerEye", &playerCaught::playerEye)
        .Field("speed", &playerCaught::speed)
        .Field("joystick", &playerCaught::joystick)
        .Field("swipe", &playerCaught::swipe)
        .Field("duckaKnapp", &playerCaught::duckaKnapp)
        .Field("playerHukaKnapp", &playerCaught::playerHukaKnapp)
        .Field("optionButton", &playerCaught::optionButton)
        .Field("footstepScriptHolder", &playerCaught::footstepScriptHolder)
        .Field("player", &playerCaught::player)
        .Field("dooropener", &playerCaught::dooropener)
        .Field("seeHolder", &playerCaught::seeHolder)
        .Field("removeBar", &playerCaught::removeBar)
        .Field("trapButton", &playerCaught::trapButton)
        .Field("trapBar", &playerCaught::trapBar)
        .Field("MainCam", &playerCaught::MainCam)
        .Field("soundHolder", &playerCaught::soundHolder)
        .Field("gameController", &playerCaught::gameController)
        .Field("bedButton1", &playerCaught::bedButton1)
        .Field("bedButton2", &playerCaught::bedButton2)
        .Field("bedButton3", &playerCaught::bedButton3)
        .Field("CoffinButton1", &playerCaught::CoffinButton1)
        .Field("CoffinButton2", &playerCaught::CoffinButton2)
        .Field("CarButton", &playerCaught::CarButton)
        .Field("playerStop", &playerCaught::playerStop)
        .Field("playerStopscript", &playerCaught::playerStopscript);
}

// ---------------------------------------------------------------- under the bed

void playerCaughtUnderBed::Start() {
    // EndDayUnderBed later shows an interstitial through this reference, if one is loaded.
    FindAdsManager(ads);
}

void playerCaughtUnderBed::beartrapDestroy() { DestroyBearTraps(beartraps); }

// Puts back each bed whose camera holder is on and each hiding button that is on, skipping the
// rest. What one call has switched off the next one passes over, so EndDayUnderBed can call it
// twice.
void playerCaughtUnderBed::LetOutOfBeds() {
    struct Bed {
        Ref<GameObject>& holder;
        Ref<GameObject>& cam;
        float yaw;
    };
    // Each yaw is the direction the bed camera is returned to, in local degrees; 270 and -90 are
    // the same heading.
    Bed beds[] = {{bedCam1Holder, bedCam1, -90}, {bedCam2Holder, bedCam2, 90}, {bedCam3Holder, bedCam3, 270}};
    for (Bed& bed : beds) {
        GameObject* holder = bed.holder.get();
        if (!holder || !holder->activeSelf()) continue;
        if (GameObject* cam = bed.cam.get()) {
            if (auto* eyes = cam->GetComponent<bedEyes>()) {
                eyes->lookAtMorva = false;
                if (CameraFollowExample* look = eyes->playerStopscript.get()) look->SetEnabled(true);
            }
            cam->transform().SetLocalRotation(Quat::Euler(0, bed.yaw, 0));
        }
        holder->SetActive(false);
    }
    for (Ref<GameObject>* button : {&bedButton1, &bedButton2, &bedButton3}) {
        GameObject* b = button->get();
        // activeSelf reads the button's own switch, so a button counts even while its parent is
        // off.
        if (!b || !b->activeSelf()) continue;
        if (auto* hide = b->GetComponent<bedButton>()) hide->PlayerHiding = false;
        b->SetActive(false);
    }
}

// A capture raised while the player lay hidden (its script sleeps on the
// inactive player) would fire as soon as the player is switched on again and
// end the next day too: this day end is the capture, so the flags go.
void playerCaughtUnderBed::DropPendingCapture() {
    auto* capture = ComponentOf<playerCaught>(Player, *this);
    if (!capture) return;
    capture->morvaTakePlayer = capture->spiderBitePlayer = capture->explodingPlayer = false;
    capture->startFOV = false;
}

// Pulled from under a bed: black at once, the house reset, the next morning.
Routine playerCaughtUnderBed::EndDayUnderBed() {
    // A day end already running (this one started twice, or a capture's) would
    // run a second newDay and skip a day: share the day end's guard.
    endDay* guard = gameObject().GetComponent<endDay>();
    if (guard && guard->enDayStart) co_return;
    // Raised before the first wait, so a second start finds it. It comes down only in the last
    // step, so a new early exit in between would have to lower it too.
    if (guard) guard->enDayStart = true;

    // 1.
    SetActive(mittPrick, false, *this);
    // The waits add up to 1.7 + 2 + 3 + 0.1 = 6.8 seconds; the black begins after the first and is
    // full 0.2 seconds later.
    co_await Wait(1.7f);
    // 2.
    if (auto* teddy = ComponentOf<fadeUpDownTeddyMusic>(teddyMusicHolder, *this)) teddy->playerCaught = true;
    if (auto* hunt = ComponentOf<fadeUpDownMorvaHunt>(morvaHuntMusicHolder, *this)) hunt->playerCaught = true;
    if (Image* black = Present(blackScreenTexture, *this)) black->CrossFadeAlpha(1, 0.2f);
    if (Image* stick = joystickTexture.get()) stick->SetAlpha(0);
    if (Image* ring = joystickRingTexture.get()) ring->SetAlpha(0);
    SetActive(joystick, false, *this);
    co_await Wait(2.0f);
    // 3.
    if (ShowInterstitialIfLoaded(ads)) Log::Info("Under Bed");
    if (auto* ambience = ComponentOf<backgroundSound>(soundHolder2, *this)) ambience->fadeDown = true;
    co_await Wait(3.0f);
    // 4.
    SetActive(allBedButtons, true, *this);
    LetOutOfBeds();
    // Has to come before the player is switched on, since playerCaught::Update acts on the flags
    // as soon as it runs.
    DropPendingCapture();
    SetActive(Player, true, *this);
    auto* doors = ComponentOf<openDoors>(DoorHolder, *this);
    auto* pickup = ComponentOf<PickUp>(PickUpHolder, *this);
    if (doors) doors->playerTaken = true;
    if (pickup) pickup->playerTaken = true;
    if (GameObject* cam = Find("Main Camera"))
        if (auto* look = cam->GetComponent<CameraFollowExample>()) look->rotationx = 0;
    if (GameObject* cam = playerCam.get()) cam->transform().SetLocalRotation(Quat::Identity());
    // dropObject is only a flag: the 0.1 second wait, about 6 frames at 60 a second, leaves PickUp
    // time to act on it before the player goes off again.
    if (pickup) pickup->dropObject = true;
    co_await Wait(0.1f);
    // 5.
    if (doors) doors->playerTaken = false;
    if (pickup) pickup->playerTaken = false;
    SetActive(Player, false, *this);
    // Done again because a cause may have been raised while the player was on.
    DropPendingCapture();
    SetActive(dropButtonHolder, true, *this);
    SetActive(shootButtonHolder, true, *this);
    SetActive(dropButton, false, *this);
    SetActive(playerInBedCam, true, *this);
    MoveTo(Player, PlayerStartPos, true, *this);
    SetActive(Morva, false, *this);
    MoveTo(Morva, MorvaStartPos, false, *this);
    SetActive(Morva, true, *this);
    SetActive(crouchButton, false, *this);
    SetActive(optionButton, false, *this);
    SetActive(spraySoundholder, false, *this);
    SetActive(remoteAndSprayButtonParent, true, *this);
    SetActive(allBedButtons, true, *this);
    SetActive(bastuSteamHolder, false, *this);
    LetOutOfBeds();
    // Her object is on but her script is left disabled, with the hunt and hiding flags cleared so
    // they do not carry into the new day.
    if (auto* enemy = ComponentOf<EnemyAIMorva>(Morva, *this)) {
        enemy->playerGetCaught = enemy->attackingPlayer = enemy->huntPlayer = false;
        enemy->SetEnabled(false);
        enemy->morvaLookUnderBed = false;
        enemy->hidingUnderBed1 = enemy->hidingUnderBed2 = enemy->hidingUnderBed3 = false;
        enemy->playerHidingUnderBed = enemy->playerInHole = enemy->spiderIsDead = false;
    }
    SetActive(mittPrick, false, *this);
    PlayBackToBed(playerBedAnim, *this);
    if (auto* restoring = ComponentOf<furnitureControlls>(furnitureHolder, *this))
        StartRoutine(restoring->cleanUp());
    // cleanUp and newDay are started, not awaited: resetDays, the traps and the guard's release
    // follow without waiting for them to finish.
    if (auto* days = ComponentOf<startNewDay>(daysCountHolder, *this)) StartRoutine(days->newDay());
    if (auto* reset = ComponentOf<resetDay>(daysCountHolder, *this)) reset->resetDays();
    beartrapDestroy();
    if (guard) guard->enDayStart = false;
}

// ads is not among the fields, because Start looks it up.
void playerCaughtUnderBed::Reflect(TypeBuilder<playerCaughtUnderBed>& t) {
    t.Field("blackScreenTexture", &playerCaughtUnderBed::blackScreenTexture)
        .Field("daysCountHolder", &playerCaughtUnderBed::daysCountHolder)
        .Field("playerBedAnim", &playerCaughtUnderBed::playerBedAnim)
        .Field("playerInBedCam", &playerCaughtUnderBed::playerInBedCam)
        .Field("Morva", &playerCaughtUnderBed::Morva)
        .Field("Player", &playerCaughtUnderBed::Player)
        .Field("PlayerStartPos", &playerCaughtUnderBed::PlayerStartPos)
        .Field("MorvaStartPos", &playerCaughtUnderBed::MorvaStartPos)
        .Field("playerCam", &playerCaughtUnderBed::playerCam)
        .Field("joystick", &playerCaughtUnderBed::joystick)
        .Field("joystickTexture", &playerCaughtUnderBed::joystickTexture)
        .Field("joystickRingTexture", &playerCaughtUnderBed::joystickRingTexture)
        .Field("crouchButton", &playerCaughtUnderBed::crouchButton)
        .Field("optionButton", &playerCaughtUnderBed::optionButton)
        .Field("mittPrick", &playerCaughtUnderBed::mittPrick)
        .Field("furnitureHolder", &playerCaughtUnderBed::furnitureHolder)
        .Field("allBedButtons", &playerCaughtUnderBed::allBedButtons)
        .Field("bedCam1Holder", &playerCaughtUnderBed::bedCam1Holder)
        .Field("bedCam2Holder", &playerCaughtUnderBed::bedCam2Holder)
        .Field("bedCam3Holder", &playerCaughtUnderBed::bedCam3Holder)
        .Field("bedCam1", &playerCaughtUnderBed::bedCam1)
        .Field("bedCam2", &playerCaughtUnderBed::bedCam2)
        .Field("bedCam3", &playerCaughtUnderBed::bedCam3)
        .Field("bedButton1", &playerCaughtUnderBed::bedButton1)
        .Field("bedButton2", &playerCaughtUnderBed::bedButton2)
        .Field("bedButton3", &playerCaughtUnderBed::bedButton3)
        .Field("DoorHolder", &playerCaughtUnderBed::DoorHolder)
        .Field("PickUpHolder", &playerCaughtUnderBed::PickUpHolder)
        .Field("dropButtonHolder", &playerCaughtUnderBed::dropButtonHolder)
        .Field("shootButtonHolder", &playerCaughtUnderBed::shootButtonHolder)
        .Field("dropButton", &playerCaughtUnderBed::dropButton)
        .Field("soundHolder2", &playerCaughtUnderBed::soundHolder2)
        .Field("teddyMusicHolder", &playerCaughtUnderBed::teddyMusicHolder)
        .Field("morvaHuntMusicHolder", &playerCaughtUnderBed::morvaHuntMusicHolder)
        .Field("bastuSteamHolder", &playerCaughtUnderBed::bastuSteamHolder)
        .Field("spraySoundholder", &playerCaughtUnderBed::spraySoundholder)
        .Field("remoteAndSprayButtonParent", &playerCaughtUnderBed::remoteAndSprayButtonParent)
        .Field("beartraps", &playerCaughtUnderBed::beartraps);
}

MORVA_REGISTER(playerCaught, Behaviour)
MORVA_REGISTER(playerCaughtUnderBed, Behaviour)

}  // namespace morva
