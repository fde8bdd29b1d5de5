// Capture and the end of a day: the capture sequences, the day end's timings
// and what it puts back, the under-bed variant, and one day end at a time.
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "game/daycycle/capture.h"
#include "game/daycycle/day_end.h"
#include "game/daycycle/day_start.h"
#include "game/enemy/enemy_recovery.h"
#include "game/enemy/morva_controller.h"
#include "game/escape/car.h"
#include "game/escape/door_button.h"
#include "game/player/fps_controller.h"
#include "game/player/hide_buttons.h"
#include "game/player/inventory.h"
#include "game/player/pickup.h"
#include "game/weapons/traps.h"
#include "game_fixture.h"

namespace morva {
namespace {

// A closing clip for each kind of door, so the reset can play them.
std::string DoorClips() {
    std::string out;
    // Each name becomes one member of a JSON object, with a comma before all but the first. The
    // clips are alike: one second long, turning from 0 to 90 degrees about the second axis. The
    // last two are for the cameras, not for doors.
    for (const char* clip : {"InnerdoorClose_d2", "SmallDoorClose_d1", "Garde1Close_d1", "Loda1Close", "Loda2Close",
                             "KylClose", "KitchenDoor1Close", "KitchenDoor2Close", "VitrindoorVRLClose",
                             "VitrindoorVRRClose", "VitrindoorHallLClose", "VitrindoorHallClose", "PlayerDie",
                             "PlayerInBed"})
        out += std::string(out.empty() ? "" : ", ") + "\"" + clip +
               R"(": {"length": 1, "curves": [{"rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})";
    return out;
}

// Each name serves twice in the scene: as the name of a door object and as the field of resetDay
// that refers to it. A name that is not also a field there would leave its door out of the reset.
const char* kDoorNames[] = {"door1", "door2", "door3", "door4", "door5", "door6", "door7", "door8", "door9", "door10",
                            "loda1", "loda2", "loda3", "loda4", "loda5", "loda6", "loda7", "loda8", "loda9", "loda10",
                            "loda11", "loda12", "kylDoor", "kitchenDoor1", "kitchenDoor2", "kitchenDoor3",
                            "kitchenDoor4", "kitchenDoor5", "kitchenDoor6", "vitrinDoor1", "vitrinDoor2",
                            "vitrinDoor3", "vitrinDoor4"};

std::string CaptureScene() {
    std::string doors, doorFields;
    // Every door carries all the closing clips, so a test of the reset sees which clip was chosen,
    // not merely which one the door happened to have.
    for (const char* d : kDoorNames) {
        doors += std::string(R"({"name": ")") + d + R"(", "components": [{"type": "Animation", "clips": [)" +
                 R"("InnerdoorClose_d2", "SmallDoorClose_d1", "Garde1Close_d1", "Loda1Close", "Loda2Close", "KylClose",
                 "KitchenDoor1Close", "KitchenDoor2Close", "VitrindoorVRLClose", "VitrindoorVRRClose",
                 "VitrindoorHallLClose", "VitrindoorHallClose"]}]},)";
        doorFields += std::string("\"") + d + "\": \"" + d + "\", ";
    }
    // Drops the last ", " of the field list, because a closing brace follows it in the scene. The
    // door list keeps its last comma: the doorsEnd object comes after it.
    doorFields.pop_back();
    doorFields.pop_back();
    // Many values start away from what a day end should leave, so that a change can be seen: the
    // player and Morva stand off their start positions, RemoveBar is filled to 0.6, the cell's
    // collider is off and its door has the locked tag. The black screen starts with alpha 0, so
    // its alpha measures the fade directly.
    return std::string(R"({"assets": {"clip": {)") + DoorClips() + R"(},
      "sound": {"PCaught": {"synth": "noise", "seconds": 0.2}, "PCaughtNM": {"synth": "tone", "seconds": 0.2}}},
    "objects": [
      {"name": "Canvas", "children": [
        {"name": "BlackScreen", "components": [{"type": "Image", "color": [0, 0, 0, 0]}]},
        {"name": "joystick", "children": [{"name": "Stick", "components": [{"type": "Image"}]},
                                          {"name": "Ring", "components": [{"type": "Image"}]}]},
        {"name": "swipe"}, {"name": "crouchButton"}, {"name": "optionButton"}, {"name": "mittPrick"},
        {"name": "trapButton"}, {"name": "trapBar"}, {"name": "RemoveBar", "components": [{"type": "Image", "fillAmount": 0.6}]},
        {"name": "bedButton1", "components": [{"type": "bedButton"}]}, {"name": "bedButton2", "components": [{"type": "bedButton2"}]},
        {"name": "bedButton3", "components": [{"type": "bedButton3"}]},
        {"name": "CoffinButton1", "components": [{"type": "coffinButton"}]},
        {"name": "CoffinButton2", "components": [{"type": "coffinButtonBackyard"}]},
        {"name": "CarButton", "components": [{"type": "insideCarButton"}]},
        {"name": "allBedButtons", "active": false}
      ]},
      {"name": "PlayerCamInBed", "active": false, "components": [{"type": "Animation", "clips": ["PlayerInBed"]}]},
      {"name": "PlayerStartPos", "position": [2, 4.9, 2], "rotation": [0, 90, 0]},
      {"name": "MorvaStartPos", "position": [8, 0, 8]},
      {"name": "Player", "position": [5, 1.4, 5], "components": [
         {"type": "FPSControllerNEW"},
         {"type": "playerCaught", "morva": "Morva", "morvaEye": "Morva/Eye", "playerEye": "Player/Main Camera",
          "speed": 2, "joystick": "Canvas/joystick", "swipe": "Canvas/swipe", "duckaKnapp": "Canvas/crouchButton",
          "optionButton": "Canvas/optionButton", "player": "Player", "dooropener": "Player",
          "seeHolder": "Player", "removeBar": "Canvas/RemoveBar", "trapButton": "Canvas/trapButton",
          "trapBar": "Canvas/trapBar", "MainCam": "Player/Main Camera", "soundHolder": "Sounds",
          "gameController": "GameController", "bedButton1": "Canvas/bedButton1", "bedButton2": "Canvas/bedButton2",
          "bedButton3": "Canvas/bedButton3", "CoffinButton1": "Canvas/CoffinButton1",
          "CoffinButton2": "Canvas/CoffinButton2", "CarButton": "Canvas/CarButton"},
         {"type": "openDoors"}, {"type": "PickUp"}],
       "children": [{"name": "Main Camera", "components": [{"type": "Camera"},
                     {"type": "Animation", "clips": ["PlayerDie"]}],
                     "children": [{"name": "hammare", "active": false}]},
                    {"name": "dropPoint", "position": [0, 0, 0.7]}]},
      {"name": "Morva", "position": [5, 0, 9], "components": [{"type": "EnemyAIMorva", "enabled": false}],
       "children": [{"name": "Eye", "position": [0, 1.8, 0]}]},
      {"name": "Sounds", "components": [{"type": "soundEffects", "PCaught": "PCaught", "PCaughtNightmare": "PCaughtNM"}]},
      {"name": "Ambience", "components": [{"type": "backgroundSound"}]},
      {"name": "Doors", "children": [)" + doors + R"({"name": "doorsEnd"}]},
      {"name": "cameraSee"}, {"name": "prisonDoorTrigger"}, {"name": "prisonDoor", "tag": "prisondoorLocked"},
      {"name": "prisonGaller", "components": [{"type": "BoxCollider", "enabled": false}]},
      {"name": "prisonGallerColliders"},
      {"name": "GameController", "components": [
         {"type": "startNewDay", "daysCounter": 0},
         {"type": "InventoryController", "hammare": "Player/Main Camera/hammare", "newHammare": "template:Hammer",
          "dropPoint": "Player/dropPoint"}, {"type": "playerInBeartrap"}, {"type": "morvaRestart"},
         {"type": "resetDay", )" + doorFields + R"(},
         {"type": "endDay", "gameController": "GameController", "blackScreenTexture": "Canvas/BlackScreen",
          "daysCountHolder": "GameController", "playerBedAnim": "PlayerCamInBed", "playerInBedCam": "PlayerCamInBed",
          "Morva": "Morva", "Player": "Player", "PlayerStartPos": "PlayerStartPos", "MorvaStartPos": "MorvaStartPos",
          "playerCam": "Player/Main Camera", "joystick": "Canvas/joystick", "joystickTexture": "Canvas/joystick/Stick",
          "joystickRingTexture": "Canvas/joystick/Ring", "crouchButton": "Canvas/crouchButton",
          "optionButton": "Canvas/optionButton", "mittPrick": "Canvas/mittPrick", "swipe": "Canvas/swipe",
          "DoorHolder": "Player", "PickUpHolder": "Player", "coffinButton1": "Canvas/CoffinButton1",
          "coffinButton2": "Canvas/CoffinButton2", "carButton": "Canvas/CarButton", "soundHolder2": "Ambience",
          "cameraSee": "cameraSee", "prisonDoorTrigger": "prisonDoorTrigger", "prisonDoor": "prisonDoor",
          "prisonGaller": "prisonGaller", "prisonGallerColliders": "prisonGallerColliders"},
         {"type": "playerCaughtUnderBed", "blackScreenTexture": "Canvas/BlackScreen", "daysCountHolder": "GameController",
          "playerBedAnim": "PlayerCamInBed", "playerInBedCam": "PlayerCamInBed", "Morva": "Morva", "Player": "Player",
          "PlayerStartPos": "PlayerStartPos", "MorvaStartPos": "MorvaStartPos", "playerCam": "Player/Main Camera",
          "joystick": "Canvas/joystick", "mittPrick": "Canvas/mittPrick", "allBedButtons": "Canvas/allBedButtons",
          "bedButton1": "Canvas/bedButton1", "DoorHolder": "Player", "PickUpHolder": "Player",
          "soundHolder2": "Ambience"}]},
      {"name": "AdsManager", "components": [{"type": "AdsManager", "isInterstLoaded": true}]}
    ],
    "templates": [{"name": "Hammer", "tag": "hammer"}]})";
}

// Tests raise a cause on the capture script, let game time run, and then read the outcome from the
// day end's flag and the day counter. The pointers are looked up anew for every test and belong to
// the world's objects.
class Capture : public testing::GameTest {
protected:
    // The room holds what the capture and the day end work on; the morning
    // they start, the player's walk and rays, the hiding buttons' own buttons
    // and the rest of the house they tidy are not built here.
    Capture() {
        // An entry that ends in a dot covers a script with all its fields; one that ends in "on"
        // covers a single field. A new unset field on a script of the second kind therefore needs
        // its own entry.
        ExpectWarnings({"startNewDay.", "endDay.", "playerCaughtUnderBed.", "InventoryController.",
                        "playerCaught.footstepScriptHolder on", "playerCaught.playerHukaKnapp on",
                        "FPSControllerNEW.character on", "PickUp.SeeRay on", "PickUp.pickUpButton on", "openDoors.doorRay on",
                        "openDoors.openDoorButton on", "bedButton.btn1 on", "bedButton2.btn1 on", "bedButton3.btn1 on",
                        "coffinButton.btn1 on", "coffinButtonBackyard.btn1 on"});
    }
    void SetUp() override {
        Load(CaptureScene());
        // Lets the scripts have their first frame before the tests touch them. The day is set to 1
        // after it, so a single day end reads as 2 and a doubled one as 3.
        world.Step(0.02f);
        caught = world.Find("Player")->GetComponent<playerCaught>();
        end = world.Find("GameController")->GetComponent<endDay>();
        days = world.Find("GameController")->GetComponent<startNewDay>();
        enemy = world.Find("Morva")->GetComponent<EnemyAIMorva>();
        // A fatal failure in SetUp keeps the test body from running, so the bodies use these
        // pointers without checking them.
        ASSERT_TRUE(caught && end && days && enemy);
        days->daysCounter = 1;
    }
    int Plays(const char* clip) { return world.GetModule<AudioSystem>().CountPlays(clip); }
    float BlackAlpha() { return world.Find("Canvas/BlackScreen")->GetComponent<Image>()->alpha(); }
    playerCaught* caught = nullptr;
    endDay* end = nullptr;
    startNewDay* days = nullptr;
    EnemyAIMorva* enemy = nullptr;
};

TEST_F(Capture, MorvaCatchingThePlayerEndsTheDayOnceAndPutsTheHouseBack) {
    LogCapture log;
    // Hunting, the cell, both hiding places and the held hammer are all set before one catch, so a
    // single run goes through each part of the cleanup.
    enemy->huntPlayer = true;
    enemy->playerInPrison = true;
    world.Find("Canvas/CoffinButton1")->GetComponent<coffinButton>()->PlayerHiding = true;
    world.Find("Canvas/CarButton")->GetComponent<insideCarButton>()->PlayerHiding = true;
    auto* inventory = world.Find("GameController")->GetComponent<InventoryController>();
    inventory->haveHammare = true;
    // The hammer in the hand starts switched off in the scene, so the plain lookup is not used for
    // it.
    world.FindIncludingInactive("hammare")->SetActive(true);
    caught->morvaTakePlayer = true;
    world.Step(0.02f);
    // The capture: controls gone, the player stopped and blocked, the sound once.
    auto* controller = world.Find("Player")->GetComponent<FPSControllerNEW>();
    EXPECT_EQ(controller->forwardSpeed, 0);
    EXPECT_FALSE(Active("joystick"));
    EXPECT_FALSE(Active("CoffinButton1"));
    // It was 0.6 in the scene, so zero is the capture's doing.
    EXPECT_FLOAT_EQ(world.Find("Canvas/RemoveBar")->GetComponent<Image>()->fillAmount(), 0);
    EXPECT_TRUE(world.Find("Player")->GetComponent<openDoors>()->playerTaken);
    // The held hammer is dropped where the player was caught.
    EXPECT_FALSE(inventory->haveHammare);
    EXPECT_FALSE(Active("hammare"));
    // The dropped hammer is a new object made from the template, with the template's tag; the one
    // in the hand is just switched off.
    GameObject* dropped = world.Find("Hammer(Clone)");
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(dropped->CompareTag("hammer"));
    EXPECT_LT(Distance(dropped->transform().position(), world.FindIncludingInactive("dropPoint")->transform().position()), 1e-3f);
    RunFor(0.3);  // every frame starts another copy until the first one clears the flag
    EXPECT_FALSE(caught->morvaTakePlayer);
    EXPECT_EQ(Plays("PCaught"), 1);
    // This flag stands for a day end in progress. It is up from here until the house has been put
    // back, and the later copies must find it taken.
    EXPECT_TRUE(end->enDayStart);

    // 2 s in: the fade to black starts.
    RunFor(1.8);
    // About 2.12 s since the catch (0.02 + 0.3 + 1.8). The day end began near 0.2 s and waits 2 s,
    // so the fade is due at about 2.2 s and the screen is still clear.
    EXPECT_LT(BlackAlpha(), 0.01f);
    RunFor(0.5);
    // At about 2.62 s the fade has run for some 0.4 s.
    EXPECT_GT(BlackAlpha(), 0.3f);
    EXPECT_EQ(log.Count("EndDay gameOver show"), 1);
    // 7 s after the capture's 0.2 s: the house is put back and the next morning starts, once.
    RunFor(4.7);
    // At about 7.32 s, just past the 7.2 s that the 0.2 s capture and the 7 s day end take
    // together.
    EXPECT_FALSE(end->enDayStart);
    EXPECT_EQ(days->daysCounter, 2);
    EXPECT_FALSE(Active("Player"));
    EXPECT_EQ(world.FindIncludingInactive("Player")->transform().position(), Vec3(2, 4.9f, 2));
    EXPECT_EQ(world.Find("Morva")->transform().position(), Vec3(8, 0, 8));
    EXPECT_FALSE(enemy->enabled());
    EXPECT_FALSE(enemy->huntPlayer);
    // The capture had set the speed to 0; the walking speeds must come back before the next
    // morning, or the player could not move.
    EXPECT_EQ(controller->forwardSpeed, 5);
    EXPECT_EQ(controller->backwardSpeed, 4);
    EXPECT_FALSE(caught->soundPlaying);
    EXPECT_TRUE(Active("PlayerCamInBed"));
    // Caught in the cell: the cell opens again.
    EXPECT_FALSE(enemy->playerInPrison);
    EXPECT_FALSE(Active("cameraSee"));
    // The collider was off in the scene, and the door had the tag "prisondoorLocked".
    EXPECT_TRUE(world.Find("prisonGaller")->GetComponent<Collider>()->enabled());
    EXPECT_EQ(world.Find("prisonDoor")->tag(), "Untagged");
    // Hiding in the coffin or the car is over.
    EXPECT_FALSE(world.FindIncludingInactive("CoffinButton1")->GetComponent<coffinButton>()->PlayerHiding);
    EXPECT_FALSE(world.FindIncludingInactive("CarButton")->GetComponent<insideCarButton>()->PlayerHiding);
    // Long enough for a second 7 s day end to run to its finish, which would raise the counter to
    // 3.
    RunFor(20);
    EXPECT_EQ(days->daysCounter, 2) << "only the first copy's day end gets through";
}

TEST_F(Capture, TheDayEndClosesEveryDoorWithItsOwnClip) {
    // Called directly, without a capture. No frame runs before the checks, so the clips must start
    // within this call.
    world.Find("GameController")->GetComponent<resetDay>()->resetDays();
    struct Case {
        const char* door;
        const char* clip;
    };
    // The clip does not follow from the order of the numbers: loda2 and loda12 close with
    // Loda1Close, but loda10 with Loda2Close. Doors 1, 6 and 9 likewise stand for three different
    // clips.
    for (Case c : {Case{"door1", "InnerdoorClose_d2"}, Case{"door6", "SmallDoorClose_d1"}, Case{"door9", "Garde1Close_d1"},
                   Case{"loda2", "Loda1Close"}, Case{"loda10", "Loda2Close"}, Case{"loda12", "Loda1Close"},
                   Case{"kylDoor", "KylClose"}, Case{"kitchenDoor4", "KitchenDoor1Close"},
                   Case{"kitchenDoor5", "KitchenDoor2Close"}, Case{"vitrinDoor1", "VitrindoorVRLClose"},
                   Case{"vitrinDoor4", "VitrindoorHallClose"}})
        EXPECT_TRUE(world.Find(c.door)->GetComponent<Animation>()->IsPlaying(c.clip)) << c.door << " " << c.clip;
}

TEST_F(Capture, TwoCausesAtOnceTakeTheEnemyFirstAndClearBoth) {
    // Both flags are up before the next frame, so the capture script meets them together and has
    // to choose.
    caught->morvaTakePlayer = true;
    caught->spiderBitePlayer = true;
    RunFor(0.5);
    EXPECT_FALSE(caught->morvaTakePlayer);
    // The cause that was passed over is cleared as well; left up, it would start a capture of its
    // own later.
    EXPECT_FALSE(caught->spiderBitePlayer);
    EXPECT_TRUE(end->enDayStart);
    EXPECT_FALSE(enemy->dontHitPlayer);  // the spider's rule did not run
    // 8.5 s in all, past the 7.2 s of a capture with its day end.
    RunFor(8);
    EXPECT_EQ(days->daysCounter, 2);
}

TEST_F(Capture, ALastCatchHoldsASecondAndTheViewFallsOver) {
    // This flag lengthens the hold before the day end from 0.2 s to 1 s. The checks sit around
    // that second: at 0.72 s the cause is still up, at 0.92 s the fall is playing, and at 1.17 s
    // the cause is cleared.
    enemy->playerCaughtLastTime = true;
    caught->morvaTakePlayer = true;
    world.Step(0.02f);
    RunFor(0.7);
    EXPECT_TRUE(caught->morvaTakePlayer);
    RunFor(0.2);
    auto* die = world.Find("Player/Main Camera")->GetComponent<Animation>();
    EXPECT_TRUE(die->IsPlaying("PlayerDie"));
    EXPECT_FLOAT_EQ(world.Find("Player/Main Camera")->GetComponent<Camera>()->fieldOfView, 60);
    RunFor(0.25);
    EXPECT_FALSE(caught->morvaTakePlayer);
}

TEST_F(Capture, TheZoomRunsAtTheFirstCaptureOnly) {
    auto* cam = world.Find("Player/Main Camera")->GetComponent<Camera>();
    cam->fieldOfView = 60;
    LogCapture log;
    // The zoom is started by its own flag, with no capture, so nothing else moves the camera.
    // After 0.2 s at 100 degrees a second, 20 of the 60 degrees are gone.
    caught->startFOV = true;
    RunFor(0.2);
    EXPECT_NEAR(cam->fieldOfView, 40, 1.0f);  // 100 degrees a second
    RunFor(0.2);
    // The zoom has ended by 0.4 s: it takes its start flag down and leaves stopFOV up. That second
    // flag stays up and is what tells a later capture from the first.
    EXPECT_TRUE(caught->stopFOV);
    EXPECT_FALSE(caught->startFOV);
    EXPECT_EQ(log.Count("StopFov True in PlayerCaught in Player"), 1);
    // Put back by hand, so that a second zoom would show as a value below 60.
    cam->fieldOfView = 60;
    caught->startFOV = true;  // a later capture
    RunFor(0.5);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
}

TEST_F(Capture, ADeadlyFallWhileHerCopyLiesInTheHouseEndsHerCountdown) {
    enemy->ragdollSpawn = true;
    // The two checks that follow come before any frame: the routine runs up to its first wait
    // inside this call, and the countdown has to be ended in that part.
    caught->StartRoutine(caught->fallingDead());
    EXPECT_TRUE(world.Find("GameController")->GetComponent<morvaRestart>()->playerFallDead);
    EXPECT_EQ(world.Find("GameController")->GetComponent<playerInBeartrap>()->playerStuckCalls, 1);
    // Enough for the short hold to pass and the day end to begin.
    RunFor(0.3);
    EXPECT_TRUE(end->enDayStart);
}

TEST_F(Capture, NoInterstitialWhenTheDayThatEndsIsTheSixth) {
    // The scene's AdsManager says an interstitial is loaded, so its absence here comes from the
    // day number alone.
    days->daysCounter = 6;
    LogCapture log;
    caught->morvaTakePlayer = true;
    // In an ordinary day end the line has been logged by about 2.6 s, so at 3 s a missing line
    // means it was skipped and is not merely late.
    RunFor(3);
    EXPECT_EQ(log.Count("EndDay gameOver show"), 0);
}

TEST_F(Capture, UnderTheBedTheDayEndsOnItsOwnTimingsAndOnlyOnce) {
    auto* underBed = world.Find("GameController")->GetComponent<playerCaughtUnderBed>();
    LogCapture log;
    // The first start takes the day end. The second start and the capture must both find it taken;
    // otherwise each could add a day.
    underBed->StartRoutine(underBed->EndDayUnderBed());
    underBed->StartRoutine(underBed->EndDayUnderBed());  // started twice
    caught->morvaTakePlayer = true;                      // and a capture's day end meanwhile
    RunFor(1.6);
    EXPECT_LT(BlackAlpha(), 0.01f);
    RunFor(0.4);
    // At 2.0 s the fade, which runs from 1.7 s to 1.9 s, is over. At 1.6 s it had not begun.
    EXPECT_GT(BlackAlpha(), 0.9f);  // 0.2 s fade after 1.7 s
    RunFor(3.2);
    // 5.2 s in, and one line although the routine was started twice: the second start did not get
    // this far.
    EXPECT_EQ(log.Count("Under Bed"), 1);
    RunFor(1.7);  // 6.8 s in all
    EXPECT_EQ(days->daysCounter, 2);
    // The flag is shared with the ordinary day end and must be released here too, or no later day
    // could end.
    EXPECT_FALSE(end->enDayStart);
    RunFor(15);
    EXPECT_EQ(days->daysCounter, 2) << "one day end, one new day";
    // The capture's cause must not stay up after it was turned away, since it would be acted on
    // the next day.
    EXPECT_FALSE(caught->morvaTakePlayer);
}

TEST_F(Capture, ACaptureRaisedWhileThePlayerHidesUnderTheBedDoesNotEndTheNextDayToo) {
    auto* underBed = world.Find("GameController")->GetComponent<playerCaughtUnderBed>();
    // The capture script sits on the player and gets no frames while that object is off. The
    // under-bed routine runs on GameController, which stays active, so the day end goes on without
    // the player.
    world.Find("Player")->SetActive(false);  // hidden under the bed: the capture script sleeps
    underBed->StartRoutine(underBed->EndDayUnderBed());
    RunFor(2.0);
    caught->morvaTakePlayer = true;  // raised meanwhile, pending until the player is switched on
    caught->startFOV = true;
    // 6.85 s in all, just past the 6.8 s of this day end. Both flags must be down by now, because
    // the capture script would act on them as soon as the player is switched on.
    RunFor(4.85);  // the player is back at the start, in bed
    EXPECT_EQ(days->daysCounter, 2);
    EXPECT_FALSE(caught->morvaTakePlayer);
    EXPECT_FALSE(caught->startFOV);
    // Covers the player's return and a full capture with its 7 s day end, had the cause survived.
    RunFor(20);
    EXPECT_EQ(days->daysCounter, 2) << "the pending capture ran a second day end";
    EXPECT_FALSE(end->enDayStart);
    // No sound means that the capture never began, which is stronger than its day end having been
    // turned away.
    EXPECT_EQ(Plays("PCaught"), 0);
}

}  // namespace
}  // namespace morva
