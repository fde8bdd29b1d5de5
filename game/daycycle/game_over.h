// The game over after the last day: four game-over scenes played in the house
// in turn from one lost game to the next (the basement, the guillotine, the
// car, the bear trap), and the short one of Practice mode. Each ends on the
// game-over title and goes back to the main menu.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "engine/ui/graphics.h"

namespace morva {

class AdsManager;

// The steps every game over shares: the ad request and show, fades of the
// black screen, removing a lying Morva, and the way back to the menu.
class GameOverSteps : public Behaviour {
public:
    Ref<GameObject> gameController;
    Ref<Image> blackScreenTexture;
    Ref<GameObject> gameOverText;
    Ref<Image> gameOverTexture;
    Ref<AdsManager> ads;

    static void Reflect(TypeBuilder<GameOverSteps>& t);

protected:
    void FindAds();
    void AdRequest();
    // Shows the interstitial when one has loaded, then writes `line`.
    void AdShow(const char* line);
    void FadeBlack(float alpha, float seconds);
    // The game-over title's picture fades away before the menu loads.
    void FadeOutTitle();
    // Destroys the lifeless copy of Morva a weapon may have left lying.
    static void RemoveRagdoll();
    // The FetchAds of the game controller takes the player to the menu.
    void BackToMenu();
    // Switches off the audio listener of the object named "PlayerCamInBed".
    static void MuteBedListener();
};

class playerDead : public GameOverSteps {
public:
    Ref<GameObject> cam1, cam2, endscene1, endScene2, PlayerendScene3, GameOverScene4;
    Ref<GameObject> player, morva, playerInBed, morvaOverPlayer, morvaOverPlayerAnim;
    Pose MorvaEndPos;
    Ref<GameObject> cellarDoor, bloodscreenEnd;
    Ref<GameObject> musicHolder, musicHolderNM, BGnoiceHolder;
    Ref<GameObject> carEngineSound, carEngineStart, carCrashSound, carReverseSound, carForwardSound, morvaLaughSound;
    bool endSceneRunning = false, endSceneRunning2 = false, endSceneRunning3 = false;
    Ref<GameObject> giljoAnimHolder, giljoSoundHolder, morvaAnimHolder;
    Ref<GameObject> morvaInCar, Motorhuv, Car, carSensors, carBumper;
    Pose CarStartPos;

    void Start() override;

    // Game-over scene 1: Morva finds the player in the basement (25.9 s to the menu).
    Routine startEndScene();
    // Game-over scene 2: the guillotine (22.5 s).
    Routine startEndScene2();
    // Game-over scene 3: the car (30.5 s).
    Routine startEndScene3();
    // Game-over scene 4: switches its set piece on, whose own script plays it (35.2 s).
    void startEndScene4();
    // Practice: only the game-over title (7 s).
    Routine gameOverNoMorva();

    static void Reflect(TypeBuilder<playerDead>& t);

private:
    void MusicOff();
};

// Game-over scene 4, on its set piece: the bear trap in the yard.
class GameOverScene4 : public GameOverSteps {
public:
    Ref<GameObject> Morva, vindSound, Beartrap, BeartrapNM;
    Ref<AudioClip> smack, MorvaSound, playerLand;

    void OnEnable() override;

    static void Reflect(TypeBuilder<GameOverScene4>& t);

private:
    Routine Play();
    void PlayHere(const Ref<AudioClip>& clip);
};

}  // namespace morva
