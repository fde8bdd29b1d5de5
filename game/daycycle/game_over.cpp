/*
 * Plays the endings of a lost game as timed sequences: the four scenes switch a set on, clear the
 * black screen, run the action and go black again, then come title, ad and menu. playerDead runs
 * the basement, guillotine, car and Practice endings itself; for the bear trap it switches on a
 * set piece whose GameOverScene4 script keeps the time. Both classes build on the steps of
 * GameOverSteps, which skip a missing object so that the sequence still reaches its end. Fades and
 * animations are started and not waited for, so an ending lasts as long as the sum of its waits.
 */
#include "game/daycycle/game_over.h"

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/back_to_menu.h"
#include "game/daycycle/day_end.h"
#include "game/frontend/ads_schedule.h"
#include "game/weapons/traps.h"

namespace morva {

// ------------------------------------------------------------ shared steps

void GameOverSteps::FindAds() {
    // A manager that is already referenced is kept; the search runs only while the reference is
    // empty.
    if (ads) return;
    FindAdsManager(ads);
}

// Has to run some seconds before AdShow, because AdShow shows only an ad that has finished
// loading. Without a manager nothing is requested and the ending goes on without an ad.
void GameOverSteps::AdRequest() {
    if (AdsManager* manager = ads.get()) manager->RequestInterstitial();
}

// `line` is log text only and has no say in which ad is shown; it is written only when an ad was
// really shown.
void GameOverSteps::AdShow(const char* line) {
    if (ShowInterstitialIfLoaded(ads)) Log::Info(line);
}

// Alpha 1 is full black and 0 clears the view. The call returns at once, so a caller that needs
// the screen fully black must wait at least `seconds` itself.
void GameOverSteps::FadeBlack(float alpha, float seconds) {
    if (Image* black = Present(blackScreenTexture, *this)) black->CrossFadeAlpha(alpha, seconds);
}

void GameOverSteps::FadeOutTitle() {
    // The 2.2 s fit inside the 3 s wait that follows each call, which leaves 0.8 s of plain black
    // before the menu. Lengthen that wait together with this fade.
    if (Image* title = Present(gameOverTexture, *this)) title->CrossFadeAlpha(0, 2.2f);
}

// Looks the copy up by its exact name, including the "(Clone)" that instantiating adds, so
// renaming the prefab would leave the body lying in the scene. One call removes one copy.
void GameOverSteps::RemoveRagdoll() {
    if (GameObject* ragdoll = Find("MorvaRagdoll(Clone)")) Destroy(ragdoll);
}

// The last step of an ending. If the controller has no FetchAds, nothing happens here and the
// player stays on the black screen.
void GameOverSteps::BackToMenu() {
    if (FetchAds* fetch = ComponentOf<FetchAds>(gameController, *this)) fetch->toMainMenu();
}

// Disables just the listener component and leaves its object switched on. The object is found by
// name, so no reference has to be set for it.
void GameOverSteps::MuteBedListener() {
    if (GameObject* rig = Find("PlayerCamInBed")) {
        if (auto* listener = rig->GetComponent<AudioListener>()) listener->SetEnabled(false);
    }
}

// The strings are the names under which the fields are known outside the code; renaming one breaks
// whatever data was stored under the old name.
void GameOverSteps::Reflect(TypeBuilder<GameOverSteps>& t) {
    t.Field("gameController", &GameOverSteps::gameController)
        .Field("blackScreenTexture", &GameOverSteps::blackScreenTexture)
        .Field("gameOverText", &GameOverSteps::gameOverText)
        .Field("gameOverTexture", &GameOverSteps::gameOverTexture)
        .Field("ads", &GameOverSteps::ads);
}

// ------------------------------------------------------------ playerDead

void playerDead::Start() { FindAds(); }

// Switches both music holders off without asking which mode is on. BGnoiceHolder is separate, and
// only the guillotine scene switches it off.
void playerDead::MusicOff() {
    SetActive(musicHolder, false, *this);
    SetActive(musicHolderNM, false, *this);
}

// The black screen is expected to be up at the start, as the first fade clears it. Everything
// before the first wait happens in one go, so the set is complete before the picture appears.
Routine playerDead::startEndScene() {
    // 1. The basement: the player on the floor, Morva standing over them.
    Log::Info("startEndScene1");
    RemoveRagdoll();
    // Set before the first wait, so other scripts can tell at once that the ending has begun. This
    // class does not clear it again.
    endSceneRunning = true;
    SetActive(playerInBed, false, *this);
    SetActive(bloodscreenEnd, true, *this);
    SetActive(endscene1, true, *this);
    SetActive(cam1, true, *this);
    SetActive(cellarDoor, false, *this);
    // She is moved while switched off, so whatever runs when she is enabled already finds her at
    // MorvaEndPos.
    if (GameObject* her = Present(morva, *this)) {
        her->SetActive(false);
        her->transform().SetPositionAndRotation(MorvaEndPos.position, MorvaEndPos.rotation);
        her->SetActive(true);
    }
    MusicOff();
    FadeBlack(0, 2);
    // The blow falls 0.9 s into the 2 s fade, while the picture is still clearing.
    co_await Wait(0.9f);
    // 2. Her blow.
    if (auto* blood = ComponentOf<playerInBeartrap>(gameController, *this)) blood->playerHit();
    co_await Wait(4);
    // 3.-5. Black, then the second camera.
    FadeBlack(1, 0.5f);
    // The black is complete after 0.5 s, so the change of cameras below has 1.5 s of black before
    // it and 1 s after it. Shortening this wait below the fade would show the cut.
    co_await Wait(2);
    SetActive(player, false, *this);
    SetActive(cam1, false, *this);
    SetActive(cam2, true, *this);
    co_await Wait(1);
    FadeBlack(0, 3.5f);
    // Together with the next wait this makes 7.3 s from the start of the 3.5 s fade, so the second
    // camera shows a clear, still view for 3.8 s before she appears.
    co_await Wait(3.2f);
    // 6.-7. She bends over the player.
    co_await Wait(4.1f);
    SetActive(morvaOverPlayer, true, *this);
    if (auto* anim = ComponentOf<Animation>(morvaOverPlayerAnim, *this)) {
        // At triple speed, 0.7 s of waiting covers 2.1 s of the clip before the screen goes black.
        // Changing the speed means changing that wait as well.
        anim->SetSpeed("GameOverBasement", 3);
    }
    co_await Wait(0.7f);
    // 8.-11. Black, the title, the ad, the menu.
    FadeBlack(1, 0.2f);
    // Requested 7 s before AdShow (3 s of black and 4 s of title), which is the time the ad has to
    // load.
    AdRequest();
    co_await Wait(3);
    SetActive(gameOverText, true, *this);
    co_await Wait(4);
    AdShow("interstitial in gameOver show EndScene");
    FadeOutTitle();
    co_await Wait(3);
    BackToMenu();
}

// Follows the same plan as the basement scene but stays on one view, so there is no black cut in
// the middle.
Routine playerDead::startEndScene2() {
    // 1. The guillotine in the dark.
    Log::Info("startEndScene2");
    MuteBedListener();
    RemoveRagdoll();
    endSceneRunning2 = true;
    SetActive(playerInBed, false, *this);
    SetActive(bloodscreenEnd, true, *this);
    SetActive(BGnoiceHolder, false, *this);
    SetActive(endScene2, true, *this);
    SetActive(cellarDoor, false, *this);
    // The Morva of the house goes off, because the one acting here is the separate figure in
    // morvaAnimHolder.
    SetActive(morva, false, *this);
    MusicOff();
    FadeBlack(0, 6);
    // The fade takes 6 s of this wait, so the scene stands in clear view for 3.5 s before she
    // moves.
    co_await Wait(9.5f);
    // 2.-3. She takes the knife, then pulls the lever.
    if (auto* anim = ComponentOf<Animation>(morvaAnimHolder, *this)) anim->CrossFade("Idle_Knife");
    co_await Wait(2.1f);
    // The sound, the blade and her pull start together with no wait between them. The screen goes
    // black 0.9 s later, so that is how much of the fall is seen.
    SetActive(giljoSoundHolder, true, *this);
    if (auto* blade = ComponentOf<Animation>(giljoAnimHolder, *this)) blade->Play("giljotinOn");
    if (auto* anim = ComponentOf<Animation>(morvaAnimHolder, *this)) {
        anim->CrossFade("VurnePullGiljotin");
    }
    co_await Wait(0.9f);
    // 4.-7. Black, the title, the ad, the menu.
    FadeBlack(1, 0.1f);
    AdRequest();
    co_await Wait(3);
    SetActive(gameOverText, true, *this);
    co_await Wait(4);
    AdShow("interstitial in gameOver EndScene 2");
    FadeOutTitle();
    co_await Wait(3);
    BackToMenu();
}

// Timed by the car's clips and sounds: a change to the length of CarReverse or CarForward needs
// the waits around it changed too.
Routine playerDead::startEndScene3() {
    // 1. The player tied in the garage, the car's engine starting.
    Log::Info("startEndScene3");
    // The car is moved while it is off, so it comes on already at CarStartPos, wherever the player
    // had left it.
    if (GameObject* car = Present(Car, *this)) {
        car->SetActive(false);
        car->transform().SetPosition(CarStartPos.position);
        car->SetActive(true);
    }
    RemoveRagdoll();
    endSceneRunning3 = true;
    SetActive(playerInBed, false, *this);
    SetActive(bloodscreenEnd, true, *this);
    SetActive(PlayerendScene3, true, *this);
    SetActive(cellarDoor, false, *this);
    SetActive(morva, false, *this);
    MusicOff();
    SetActive(carSensors, false, *this);
    // The search by name is only a test whether the part is in the scene; the object acted on is
    // the one in the field. The bonnet below is handled in the same way.
    if (Find("CarBumper")) SetActive(carBumper, false, *this);
    if (Find("MotorhuvCar")) {
        if (auto* bonnet = ComponentOf<Animation>(Motorhuv, *this)) bonnet->Play("motorhuvClose");
    }
    SetActive(carEngineStart, true, *this);
    SetActive(carEngineSound, true, *this);
    FadeBlack(0, 6);
    co_await Wait(7.5f);
    // 2.-5. Morva gets in, backs up and drives at the player.
    SetActive(morvaInCar, true, *this);
    co_await Wait(7);
    if (auto* anim = ComponentOf<Animation>(Car, *this)) anim->Play("CarReverse");
    SetActive(carReverseSound, true, *this);
    co_await Wait(5);
    SetActive(carForwardSound, true, *this);
    // The engine sound leads the movement by 0.3 s.
    co_await Wait(0.3f);
    if (auto* anim = ComponentOf<Animation>(Car, *this)) anim->Play("CarForward");
    // Black falls 0.7 s after the car starts forward, and the crash is only heard, never seen.
    co_await Wait(0.7f);
    // 6.-9. The crash in the dark, her laugh, the title, the ad, the menu.
    FadeBlack(1, 0.1f);
    SetActive(carCrashSound, true, *this);
    AdRequest();
    co_await Wait(3);
    SetActive(morvaLaughSound, true, *this);
    SetActive(gameOverText, true, *this);
    co_await Wait(4);
    AdShow("interstitial in gameOver EndScene3");
    FadeOutTitle();
    co_await Wait(3);
    BackToMenu();
}

// Starts no routine and sets no running flag: switching the set piece on triggers its OnEnable,
// which runs the timeline. Inside this class the name GameOverScene4 means the field, not the
// script class.
void playerDead::startEndScene4() {
    Log::Info("startEndScene4");
    RemoveRagdoll();
    MusicOff();
    SetActive(GameOverScene4, true, *this);
    FadeBlack(0, 6);
}

// Needs the screen to be black already, since it does no fading of its own. Here the ad has only
// the 4 s of the title to load in, against 7 s in the scenes above.
Routine playerDead::gameOverNoMorva() {
    // The screen is still black from the day end.
    Log::Info("gameOverNoMorva");
    AdRequest();
    SetActive(gameOverText, true, *this);
    co_await Wait(4);
    AdShow("GameOverNoMorva");
    FadeOutTitle();
    co_await Wait(3);
    // Written whether or not an ad was shown, so only the line passed to AdShow proves that one
    // was.
    Log::Info("here shoulda ppear interstitial");
    BackToMenu();
}

// Lists just the fields playerDead adds; the shared ones are listed by GameOverSteps::Reflect.
void playerDead::Reflect(TypeBuilder<playerDead>& t) {
    t.Field("cam1", &playerDead::cam1)
        .Field("cam2", &playerDead::cam2)
        .Field("endscene1", &playerDead::endscene1)
        .Field("endScene2", &playerDead::endScene2)
        .Field("PlayerendScene3", &playerDead::PlayerendScene3)
        .Field("GameOverScene4", &playerDead::GameOverScene4)
        .Field("player", &playerDead::player)
        .Field("morva", &playerDead::morva)
        .Field("playerInBed", &playerDead::playerInBed)
        .Field("morvaOverPlayer", &playerDead::morvaOverPlayer)
        .Field("morvaOverPlayerAnim", &playerDead::morvaOverPlayerAnim)
        .Field("MorvaEndPos", &playerDead::MorvaEndPos)
        .Field("cellarDoor", &playerDead::cellarDoor)
        .Field("bloodscreenEnd", &playerDead::bloodscreenEnd)
        .Field("musicHolder", &playerDead::musicHolder)
        .Field("musicHolderNM", &playerDead::musicHolderNM)
        .Field("BGnoiceHolder", &playerDead::BGnoiceHolder)
        .Field("carEngineSound", &playerDead::carEngineSound)
        .Field("carEngineStart", &playerDead::carEngineStart)
        .Field("carCrashSound", &playerDead::carCrashSound)
        .Field("carReverseSound", &playerDead::carReverseSound)
        .Field("carForwardSound", &playerDead::carForwardSound)
        .Field("morvaLaughSound", &playerDead::morvaLaughSound)
        .Field("endSceneRunning", &playerDead::endSceneRunning)
        .Field("endSceneRunning2", &playerDead::endSceneRunning2)
        .Field("endSceneRunning3", &playerDead::endSceneRunning3)
        .Field("giljoAnimHolder", &playerDead::giljoAnimHolder)
        .Field("giljoSoundHolder", &playerDead::giljoSoundHolder)
        .Field("morvaAnimHolder", &playerDead::morvaAnimHolder)
        .Field("morvaInCar", &playerDead::morvaInCar)
        .Field("Motorhuv", &playerDead::Motorhuv)
        .Field("Car", &playerDead::Car)
        .Field("carSensors", &playerDead::carSensors)
        .Field("carBumper", &playerDead::carBumper)
        .Field("CarStartPos", &playerDead::CarStartPos);
}

// ------------------------------------------------------------ scene 4

void GameOverScene4::OnEnable() { StartRoutine(Play()); }

// Plays the clip at the place where the set piece stands at the moment of the call.
void GameOverScene4::PlayHere(const Ref<AudioClip>& clip) {
    world().GetModule<AudioSystem>().PlayAtPoint(clip.get(), transform().position());
}

Routine GameOverScene4::Play() {
    // 1. Morva drags the player out to the trap.
    MuteBedListener();
    // Switches one trap on and does not touch the other, so both should be off in the scene
    // beforehand.
    SetActive(NightmareOn() ? BeartrapNM : Beartrap, true, *this);
    // This class has no Start that finds the ads, so it happens here, before the AdRequest below.
    FindAds();
    if (auto* anim = ComponentOf<Animation>(Morva, *this)) anim->CrossFade("GameOverScene4");
    co_await Wait(15);
    // 2.-4. Her voice, the blow, the landing in the dark.
    AdRequest();
    PlayHere(MorvaSound);
    co_await Wait(10.7f);
    PlayHere(smack);
    co_await Wait(2.5f);
    // At 0.02 s this is a cut rather than a fade. The title comes up in the same moment, without
    // the 3 s of plain black the other scenes hold first.
    FadeBlack(1, 0.02f);
    SetActive(gameOverText, true, *this);
    SetActive(vindSound, false, *this);
    PlayHere(playerLand);
    co_await Wait(4);
    // 5.-6. The ad and the menu.
    AdShow("GameOver Scene4");
    FadeOutTitle();
    co_await Wait(3);
    BackToMenu();
}

void GameOverScene4::Reflect(TypeBuilder<GameOverScene4>& t) {
    t.Field("Morva", &GameOverScene4::Morva)
        .Field("vindSound", &GameOverScene4::vindSound)
        .Field("smack", &GameOverScene4::smack)
        .Field("MorvaSound", &GameOverScene4::MorvaSound)
        .Field("playerLand", &GameOverScene4::playerLand)
        .Field("Beartrap", &GameOverScene4::Beartrap)
        .Field("BeartrapNM", &GameOverScene4::BeartrapNM);
}

// The second argument is the direct base class and has to match the class declaration.
MORVA_REGISTER(GameOverSteps, Behaviour)
MORVA_REGISTER(playerDead, GameOverSteps)
MORVA_REGISTER(GameOverScene4, GameOverSteps)

}  // namespace morva
