// Morva's hiding-place inspection (a step of her physics step) and her timed
// sequences: the catch, the bear trap and the cleaning.
#include "game/enemy/catch.h"

#include "engine/core/world.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/capture.h"
#include "game/enemy/music_faders.h"
#include "game/enemy/room_restoring.h"
#include "game/escape/car.h"
#include "game/player/hiding.h"
#include "game/weapons/traps.h"
#include "game/enemy/animals.h"

namespace morva {

namespace {

constexpr float kInspectDistance = 4.0f;  // metres from the look-at point
constexpr float kInspectTime = 3.0f;      // seconds in front of the hiding place

}  // namespace

// Runs once per physics step of length `dt`. `inspected` records that she stopped at a hiding
// place in this step, so the chase order at the end is not given on top of the stop.
void EnemyAIMorva::StepHidingPlaceInspection(float dt) {
    bool inspected = false;
    if (distanceWaypoint < kInspectDistance && morvaIsFollow) {
        if (playerHidingUnderBed) {
            inspected = true;
            if (!morvaLookUnderBed && Moving()) Play("idle");
            SetAgentSpeed(0);
            facePlayerBed();
            // Counts up only until the look begins; with steps of 0.02 s that takes about 150 of
            // them. Afterwards morvaLookUnderBed holds the timer at zero, which keeps the capture
            // below from starting again on every step.
            if (!morvaLookUnderBed) timerBed += dt;
            if (timerBed >= kInspectTime && playerHidingUnderBed) {
                SetActive(optionButton, false, *this);
                Play("lookBed");
                morvaLookUnderBed = true;
                timerBed = 0;
                safeTimer = 0;
                SetActive(allBedButtons, false, *this);
                // Pairs each bed's flag with pointers to its own camera and sound holder, so one
                // loop serves all three.
                const std::pair<bool, std::pair<Ref<GameObject>*, Ref<GameObject>*>> beds[] = {
                    {hidingUnderBed1, {&bedCam1, &soundHolder1}},
                    {hidingUnderBed2, {&bedCam2, &soundHolder2}},
                    {hidingUnderBed3, {&bedCam3, &soundHolder3}}};
                for (const auto& [occupied, refs] : beds) {
                    if (!occupied) continue;
                    if (auto* eyes = ComponentOf<bedEyes>(*refs.first, *this)) eyes->lookAtMorva = true;
                    // Only the first occupied bed plays the sound, even if more than one flag is
                    // set.
                    if (!soundPlaying) {
                        soundPlaying = true;
                        if (auto* sound = ComponentOf<soundEffectsBeds>(*refs.second, *this))
                            sound->playerCaught();
                    }
                }
                // The routine is started on the capture component, not on Morva, so it runs as
                // that component's own.
                if (auto* capture = ComponentOf<playerCaughtUnderBed>(gameController, *this))
                    capture->StartRoutine(capture->EndDayUnderBed());
                soundPlaying = false;
            }
        } else if (playerHidingInCoffin || playerHidingInCoffinBackyard) {
            inspected = true;
            InspectCoffinOrCar(dt, false);
        } else if (playerHidingInCar && morvaStandBesideCar) {
            auto* car = ComponentOf<checkTheCar>(gameController, *this);
            // A moving car is not inspected; without a checkTheCar component the car counts as
            // standing. While it moves she is not sent after the player either, because
            // playerHidingInCar still counts as hiding below.
            if (!car || !car->carMoving) {
                inspected = true;
                InspectCoffinOrCar(dt, true);
            }
        }
    }
    const bool anyHiding = playerHidingUnderBed || playerHidingInCoffin || playerHidingInCoffinBackyard || playerHidingInCar;
    // Keeps the chase pointed at the player every step.
    if (!inspected && !anyHiding && morvaIsFollow) followPlayer();
}

// Shares timerBed with the bed inspection. `car` chooses which hiding flags are tested and whether
// the driving buttons are hidden too. Until the time is up she just stands and faces the place.
void EnemyAIMorva::InspectCoffinOrCar(float dt, bool car) {
    SetAgentSpeed(0);
    facePlayerBed();
    if (Moving()) Play("idle");
    if (!morvaLookUnderBed) timerBed += dt;
    if (timerBed < kInspectTime) return;
    const bool stillInside = car ? playerHidingInCar : (playerHidingInCoffin || playerHidingInCoffinBackyard);
    if (!stillInside) return;
    SetActive(optionButton, false, *this);
    timerBed = 0;
    safeTimer = 0;
    SetActive(allBedButtons, false, *this);
    if (car) {
        SetActive(startCarButton, false, *this);
        SetActive(forwardButton, false, *this);
        SetActive(reverseButton, false, *this);
    }
    StartRoutine(Playercaught());
}

// The catch: the player-side capture takes over; with `playerCaughtLastTime`
// she first pulls the player out of the coffin or car and strikes.
Routine EnemyAIMorva::Playercaught() {
    // No catch while she is knocked out or the player is in the hole; the flags stay as they were.
    if (KnockedOut() || playerInHole) co_return;
    if (playerHidingUnderBed) {
        SetAgentSpeed(0);  // the under-bed capture belongs to the bed inspection
        co_return;
    }
    auto* capture = ComponentOf<playerCaught>(player ? player : Player, *this);
    // The ordinary catch ends here without a blow: the player stands up and the two capture flags
    // hand over to playerCaught. Everything below is for the last catch.
    if (!playerCaughtLastTime) {
        CallScript(playerHukaKnapp, "playerCrawl", "standUp");
        SetActive(playerHukaKnappParent, false, *this);
        if (!Moving()) Play("idle");
        if (capture) capture->startFOV = capture->morvaTakePlayer = true;
        MorvaGonnaSmack = false;
        SetAgentSpeed(0);
        co_return;
    }

    enum class Where { HouseCoffin, BackyardCoffin, Car, Open };
    // Decided once, before anything is moved. The steps after the waits test `where`, so hiding
    // flags that change in the meantime cannot switch the sequence to another branch. If several
    // flags are set, the first in this order wins.
    const Where where = playerHidingInCoffin           ? Where::HouseCoffin
                        : playerHidingInCoffinBackyard ? Where::BackyardCoffin
                        : playerHidingInCar            ? Where::Car
                                                       : Where::Open;
    // Moves the player before switching them on, so they appear at the new place, then turns the
    // hiding view off. Without a target position the player is still switched on, but where they
    // were.
    auto pullOut = [&](const Ref<GameObject>& at, const Ref<GameObject>& view) {
        if (Player && at) Player->transform().SetPosition(at->transform().position());
        SetActive(Player, true, *this);
        SetActive(view, false, *this);
    };
    switch (where) {
        case Where::HouseCoffin:
            pullOut(PlayerCoffinPos, coffinHead1);
            if (coffinLock) coffinLock->transform().SetLocalEulerAngles({-153.846f, 0, 0});  // lid open
            break;
        case Where::BackyardCoffin:
            pullOut(PlayerCoffinBYPos, coffinHead2);
            if (coffinLockBY) coffinLockBY->transform().SetLocalEulerAngles({165.669f, 0, 0});
            break;
        case Where::Car:
            pullOut(PlayerCarPos, carHead);
            break;
        case Where::Open:
            // In the open MorvaGonnaSmack is cleared before the blow; for the hiding places it
            // stays set until the blow has landed.
            playerNearMorva = MorvaGonnaSmack = false;
            break;
    }
    SetAgentSpeed(0);
    // Comes after the pull-out on purpose of order: the player is out of the coffin or car by now,
    // but is neither struck nor handed to the capture.
    if (dontHitPlayer) {
        Play("idle");
        SetAgentSpeed(0);
        co_return;
    }

    const bool open = where == Where::Open;
    // Component and method are given as strings, so the compiler does not notice when either is
    // renamed.
    CallScript(playerHukaKnapp, "playerCrawl", "standUp");
    SetActive(playerHukaKnappParent, false, *this);
    Play(open ? "Hit_d1" : "Hit");
    if (capture) capture->startFOV = capture->morvaTakePlayer = true;
    if (where == Where::Car) CallScript(playerSounds, "soundEffects", "CarOut");
    if (NightmareOn()) {
        if (auto* music = ComponentOf<fadeUpDownMorvaHunt>(MorvaHuntMusicHolder, *this))
            music->morvaSmackPlayer = music->playerCaught = true;
    }
    // Ends the drive: the engine sounds change over and ObjectHolder comes back on. The engine-off
    // sound is switched off again after the blow, 0.9 s later.
    if (where == Where::Car) {
        playerStartCar = false;
        SetActive(engineOnSound, false, *this);
        SetActive(engineOffSound, true, *this);
        SetActive(engineStartSound, false, *this);
        morvaStandBesideCar = false;
        SetActive(ObjectHolder, true, *this);
    }
    // The spider is told only of a catch in the open, and only while it is active in the scene.
    if (open && Spider && Spider->activeInHierarchy()) {
        if (auto* spider = ComponentOf<spiderControll>(Spider, *this)) spider->morvaCaughtPlayer();
    }

    // The waits follow the strike: the hit sound comes at 0.6 s, and the blood at 0.9 s through
    // the same playerHit the basement game over uses.
    co_await Wait(0.6f);
    if (open) CallScript(playerSounds, "soundEffects", "playerGetHit");
    co_await Wait(0.3f);

    if (auto* blood = ComponentOf<playerInBeartrap>(gameController, *this)) blood->playerHit();
    if (!open) MorvaGonnaSmack = false;
    if (where == Where::Car) SetActive(engineOffSound, false, *this);
    SetAgentSpeed(0);
}

// After a search: she stops and leaves a bear trap behind her.
Routine EnemyAIMorva::dropBearTrap() {
    co_await Wait(10.0f);
    // Tested once, when the ten seconds are over: a chase, a hit or a freeze at that moment calls
    // the drop off before anything has changed.
    if (morvaIsFollow || hitByArrow || hitByGun || morvaInBastu || bastuKilled || hitByCar || hitByPepperStart || freeze)
        co_return;
    SetAgentSpeed(0);
    droppingBeartrap = true;
    co_await Wait(1.0f);

    // Any stored value except 0 picks bearTrapOrganic, while NightmareOn accepts only 1.
    GameObject* trap = Present(GetSetting(keys::NightMareOnOff) != 0 ? bearTrapOrganic : bearTrap, *this);
    GameObject* at = Present(bearTrapSP, *this);
    // If the trap or its spawn point is missing, nothing is placed, but the sequence still runs on
    // and gives her back her speed.
    if (trap && at) Instantiate(*trap, at->transform().position(), at->transform().rotation());
    co_await Wait(1.0f);

    // Undoes the stop: the flag and the speed of 0 set above would otherwise stay after the drop.
    droppingBeartrap = false;
    SetAgentSpeed(1.2f);
    Play(Moving() ? "Walk" : "idle");
}

// 15 s after a patrol order or a noise marker, the fallen things are put back.
Routine EnemyAIMorva::cleaning() {
    co_await Wait(15.0f);
    // The cleanup is started on furnitureControlls, so it runs as that component's routine and
    // this one ends at once.
    if (auto* rooms = ComponentOf<furnitureControlls>(gameController, *this))
        rooms->StartRoutine(rooms->cleanUp());
}

}  // namespace morva
