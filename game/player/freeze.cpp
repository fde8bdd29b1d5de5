/*
 * Holds the player for a fixed time and then lets go, using a countdown and an overlay fade that
 * Update runs side by side. playerFreezeStuck starts both, takes the controls away and alerts the
 * enemy. When the time is up, CountDown switches the overlay to fading out and calls
 * playerFreezeFree. The enemy's caught flag, which other scripts set too, decides how much the
 * player gets back.
 */
#include "game/player/freeze.h"

#include "engine/physics/character_controller.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/perception.h"
#include "game/player/crawl.h"
#include "game/player/footsteps.h"
#include "game/player/fps_controller.h"
#include "game/player/sound_effects.h"

namespace morva {

void PlayerFreeze::Start() {
    if (Image* overlay = Present(FreezeScreen, *this)) overlay->SetAlpha(0);
    // Replaces whatever value the registered field held, so the first freeze lasts the full time.
    timerCount = kFreezeSeconds;
}

void PlayerFreeze::playerFreezeStuck() {
    playerStuckTimer = true;
    auto* enemy = ComponentOf<EnemyAIMorva>(Morva, *this);
    if (enemy) enemy->timerSearch = 0;
    if (auto* steps = ComponentOf<Footsteps>(footstepScriptHolder, *this)) steps->stopwalk();
    // A frozen player is seen from anywhere, unless she is knocked out.
    const bool knockedOut =
        enemy && (enemy->hitByArrow || enemy->hitByGun || enemy->hitByCar || enemy->bastuKilled || enemy->freeze);
    // A missing enemy counts as not knocked out, so the eye's range is still widened then. An
    // inactive eye is left alone.
    GameObject* eyeObject = MorvaEye.get();
    if (!knockedOut && eyeObject && eyeObject->activeInHierarchy())
        if (auto* eye = eyeObject->GetComponent<EnemyEye>()) eye->seeRange = kFrozenSeeRange;
    if (auto* controller = ComponentOf<FPSControllerNEW>(player, *this)) {
        controller->SetWalkSpeeds(FPSControllerNEW::kStoppedSpeeds);
    }
    // The search flags are cleared along with timerSearch above, so no earlier search state is
    // left over when morvaHearObject goes up.
    if (enemy) {
        enemy->morvaHearObject = true;
        enemy->startTimerSearch = false;
        enemy->MorvaSearching = false;
    }
    SetActive(joystick, false, *this);
    SetActive(crawlButtonParent, false, *this);
    SetActive(allBedButtons, false, *this);
    SetActive(doorRay, false, *this);
    SetActive(pickUpRay, false, *this);
    // timerCount is not touched in this method, so a second call during a freeze does not lengthen
    // it.
    freezeON = true;
}

void PlayerFreeze::Update() {
    CountDown(Time::deltaTime());
    FadeOverlay();
}

void PlayerFreeze::CountDown(float dt) {
    if (!playerStuckTimer) return;
    timerCount -= dt;
    if (timerCount > 0) return;
    // Cleared before the release so that it runs once per freeze; otherwise the next frame would
    // go on counting from the reloaded time.
    playerStuckTimer = false;
    freezeOFF = true;
    // Reloaded here for the next freeze, because playerFreezeStuck relies on finding the full
    // time.
    timerCount = kFreezeSeconds;
    playerFreezeFree();
}

void PlayerFreeze::FadeOverlay() {
    if (!FreezeScreen && !freezeON && !freezeOFF) return;  // nothing to fade, nothing to say
    Image* overlay = Present(FreezeScreen, *this);
    if (!overlay) return;
    // Restarted every frame, the cross-fade closes in on its target.
    if (freezeON) {
        overlay->CrossFadeAlpha(1.0f, kFadeInSeconds);
        // The threshold ends the restarts short of the target, since waiting for exactly 1 could
        // take very long.
        if (overlay->alpha() > 0.9f) freezeON = false;
    }
    if (freezeOFF) {
        overlay->CrossFadeAlpha(0.0f, kFadeOutSeconds);
        if (overlay->alpha() < 0.1f) {
            freezeOFF = false;
            // Removes the remainder below 0.1, so no faint ice stays on the screen.
            overlay->SetAlpha(0);
        }
    }
}

// Once the player is caught, the joystick, the crawl and bed buttons and the walk speeds stay as
// the freeze left them, while both rays come back either way. A missing enemy counts as not
// caught.
void PlayerFreeze::playerFreezeFree() {
    auto* enemy = ComponentOf<EnemyAIMorva>(Morva, *this);
    if (!(enemy && enemy->playerGetCaught)) {
        SetActive(joystick, true, *this);
        SetActive(crawlButtonParent, true, *this);
        SetActive(allBedButtons, true, *this);
        if (auto* ice = ComponentOf<IceBreakSound>(iceBreakSoundHolder, *this)) ice->playIceBreak();
        auto* cc = ComponentOf<CharacterController>(player, *this);
        auto* controller = ComponentOf<FPSControllerNEW>(player, *this);
        // The speeds that go with the capsule: standing, crouched, or none for any other height.
        if (cc && controller) {
            // The comparison is exact, so it matches only a height assigned from these same
            // constants. At a height between the two, the speeds stay at the zero set by
            // playerFreezeStuck.
            if (cc->height == playerCrawl::kStandHeight) {
                controller->SetWalkSpeeds(FPSControllerNEW::kStandingSpeeds);
            } else if (cc->height == playerCrawl::kCrouchHeight) {
                controller->SetWalkSpeeds(FPSControllerNEW::kCrouchedSpeeds);
            }
        }
    }
    SetActive(doorRay, true, *this);
    SetActive(pickUpRay, true, *this);
}

void PlayerFreeze::Reflect(TypeBuilder<PlayerFreeze>& t) {
    t.Field("FreezeScreen", &PlayerFreeze::FreezeScreen)
        .Field("FreezeScreenTexture", &PlayerFreeze::FreezeScreenTexture)
        .Field("freezeON", &PlayerFreeze::freezeON)
        .Field("freezeOFF", &PlayerFreeze::freezeOFF)
        .Field("Morva", &PlayerFreeze::Morva)
        .Field("footstepScriptHolder", &PlayerFreeze::footstepScriptHolder)
        .Field("player", &PlayerFreeze::player)
        .Field("playerHead", &PlayerFreeze::playerHead)
        .Field("MorvaEye", &PlayerFreeze::MorvaEye)
        .Field("crawlButtonParent", &PlayerFreeze::crawlButtonParent)
        .Field("joystick", &PlayerFreeze::joystick)
        .Field("allBedButtons", &PlayerFreeze::allBedButtons)
        .Field("doorRay", &PlayerFreeze::doorRay)
        .Field("pickUpRay", &PlayerFreeze::pickUpRay)
        .Field("iceBreakSoundHolder", &PlayerFreeze::iceBreakSoundHolder)
        .Field("playerStuckTimer", &PlayerFreeze::playerStuckTimer)
        .Field("timerCount", &PlayerFreeze::timerCount)
        .Method("playerFreezeStuck", &PlayerFreeze::playerFreezeStuck)
        .Method("playerFreezeFree", &PlayerFreeze::playerFreezeFree);
}

MORVA_REGISTER(PlayerFreeze, Behaviour)

}  // namespace morva
