// The prison cell: the camera trapping the player and calling her with four
// noise makers 15 s apart, the blinking, beeping lamp, and the volume at the
// cell door where she finds the player locked in, or finds them gone.
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/prison_camera.h"
#include "game/escape/prison_door.h"
#include "game/player/pickup.h"
#include "game_fixture.h"

namespace morva {
namespace {

// The cell's camera volume at x 0..4; the door volume at x 6; Morva and the
// player wait outside at x -20 and are moved in by the tests.
const char* kPrisonScene = R"({
  "assets": {"sound": {"beep": {"synth": "tone", "seconds": 0.1, "frequency": 1800}},
             "texture": {"LampRed": {"generate": "metal", "size": 8, "tint": [1, 0, 0]},
                         "LampGrey": {"generate": "metal", "size": 8, "tint": [0.4, 0.4, 0.4]}},
             "clip": {"prisondoorClose": {"length": 1, "wrap": "once",
                                          "curves": [{"rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]}}},
  "objects": [
  {"name": "MorvaParent", "tag": "morva", "position": [-20, 1, 0], "components": [
    {"type": "EnemyAIMorva", "enabled": false}, {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}]},
  {"name": "Player", "tag": "Player", "position": [-20, 1.38, 10], "components": [
    {"type": "CharacterController", "height": 2.76, "radius": 0.4}, {"type": "PickUp"}]},
  {"name": "CameraVolume", "position": [2, 1.5, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 4]},
    {"type": "cameraSeeTrigger", "noiceObject1": "Noise/N1", "noiceObject2": "Noise/N2", "noiceObject3": "Noise/N3",
     "noiceObject4": "Noise/N4", "Morva": "MorvaParent", "player": "Player", "doorTrigger": "DoorVolume",
     "planka1": "Plank1", "planka2": "Plank2", "planka3": "Plank3", "cameraAlarm": "Lamp", "prisonDoor": "CellDoor"}]},
  {"name": "Noise", "children": [{"name": "N1", "active": false}, {"name": "N2", "active": false},
                                 {"name": "N3", "active": false}, {"name": "N4", "active": false}]},
  {"name": "Plank1"}, {"name": "Plank2"}, {"name": "Plank3"}, {"name": "PlankaVind2"},
  {"name": "Lamp", "components": [
    {"type": "MeshRenderer", "mesh": "sphere", "materials": [{"color": [1, 1, 1]}]}, {"type": "AudioSource"},
    {"type": "camLampBlink", "red": "LampRed", "grey": "LampGrey", "pipljud": "beep"}]},
  {"name": "CellDoor", "components": [{"type": "Animation", "clips": ["prisondoorClose"], "playOnEnable": false},
                                      {"type": "prisonDoorOpenClose"}]},
  {"name": "DoorVolume", "active": false, "position": [6, 1.5, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [1, 3, 2]},
    {"type": "morvaClosePrisondoor", "morva": "MorvaParent", "noiceObjects": "Noise", "camSound": "Lamp"}]}
  ]})";

// Morva's controller is loaded disabled, so these tests play her part by moving MorvaParent and
// setting her flags by hand. The camera, lamp and door volume run as in the game, and each test
// checks what they write to her and to each other. The pointers below are fetched once in SetUp
// and belong to the world.
class Prison : public testing::GameTest {
protected:
    // The player's item ray and the cell door's trigger are not built here.
    Prison() {
        // Both fields are left unset in the scene on purpose. The warnings must be announced here
        // because the constructor runs before SetUp loads the scene that raises them.
        ExpectWarnings({"PickUp.SeeRay on \"Player\": no object", "prisonDoorOpenClose.doorTrigger on \"CellDoor\": no object"});
    }
    // Loads first, then looks up the components, then steps one frame so that the scene has
    // settled with the player and Morva outside before a test moves either.
    void SetUp() override {
        Load(kPrisonScene);
        enemy = world.Find("MorvaParent")->GetComponent<EnemyAIMorva>();
        camera = world.Find("CameraVolume")->GetComponent<cameraSeeTrigger>();
        lamp = world.Find("Lamp")->GetComponent<camLampBlink>();
        // The door volume starts inactive and only the camera switches it on, so the plain Find
        // used for the others would not return it yet.
        door = world.FindIncludingInactive("DoorVolume")->GetComponent<morvaClosePrisondoor>();
        world.Step(0.02f);
    }
    // Walks the player into the camera's view and steps until the camera has caught them.
    void PlayerIntoTheCell() {
        // x 2 is the middle of the camera volume. The catch has at most five frames, 0.1 s, to
        // happen. A failed assertion here leaves only this helper, not the test that called it.
        Move("Player", {2, 1.38f, 0});
        for (int i = 0; i < 5 && !camera->camSee; ++i) world.Step(0.02f);
        ASSERT_TRUE(camera->camSee);
        // Taken after the frame of the catch, so it is the zero point for the noise and blink
        // times that the tests below work out.
        seenAt = world.time();
    }
    // Gives "none" for a lamp without a texture, so a comparison fails with a readable name and no
    // null is followed.
    std::string LampTexture() {
        Texture* t = world.Find("Lamp")->GetComponent<MeshRenderer>()->material().mainTexture.get();
        return t ? t->name() : "none";
    }
    // A running total since the world began, not a count since the last call.
    int Beeps() { return world.GetModule<AudioSystem>().CountPlays("beep"); }
    EnemyAIMorva* enemy = nullptr;
    cameraSeeTrigger* camera = nullptr;
    camLampBlink* lamp = nullptr;
    morvaClosePrisondoor* door = nullptr;
    double seenAt = 0;
};

TEST_F(Prison, TheCameraLocksThePlayerInAndSlamsTheDoor) {
    PlayerIntoTheCell();
    EXPECT_TRUE(enemy->playerInPrison);
    EXPECT_TRUE(enemy->playerHiding);
    EXPECT_TRUE(world.Find("Player")->GetComponent<PickUp>()->playerInPrison);
    // Find passes over inactive objects, so a non-null result means the camera has switched the
    // volume on.
    EXPECT_TRUE(world.Find("DoorVolume") != nullptr) << "the door volume is shown";
    EXPECT_TRUE(camera->camActivated);
    EXPECT_TRUE(camera->doorClosed);
    EXPECT_TRUE(world.Find("CellDoor")->GetComponent<Animation>()->IsPlaying("prisondoorClose"));
    EXPECT_TRUE(world.Find("CellDoor")->GetComponent<prisonDoorOpenClose>()->doorLocked);
    // Only the plank whose marker object exists is taken away.
    EXPECT_TRUE(Active("Plank1"));
    // The scene holds PlankaVind2 but neither PlankaVind1 nor PlankaVind3, which is why the middle
    // plank is the one to go.
    EXPECT_FALSE(Active("Plank2"));
    EXPECT_TRUE(Active("Plank3"));
}

// Samples both sides of each start. For the third maker, at 29.97 s N1 and N2 are on and N3 and N4
// off; at 30.01 s N3 has joined them. Makers already started must stay on.
TEST_F(Prison, TheNoiseMakersStartAtZeroFifteenThirtyAndFortyFiveSeconds) {
    PlayerIntoTheCell();
    const char* makers[] = {"N1", "N2", "N3", "N4"};
    for (int i = 0; i < 4; ++i) {
        double at = seenAt + 15.0 * i;
        // The first maker starts with the catch itself, so its "just before" would lie in the
        // past.
        if (i > 0) {
            // The margin of 0.03 s is longer than one 0.02 s frame, so the last frame before the
            // mark cannot already have crossed it.
            RunUntil(at - 0.03);
            for (int j = 0; j < 4; ++j) EXPECT_EQ(Active(makers[j]), j < i) << makers[j] << " just before " << at;
            EXPECT_FALSE(lamp->soundOff);
        }
        RunUntil(at + 0.01);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(Active(makers[j]), j <= i) << makers[j] << " just after " << at;
    }
    EXPECT_TRUE(lamp->soundOff) << "the lamp falls silent with the last noise maker";
}

TEST_F(Prison, TheCameraFiresOncePerGame) {
    PlayerIntoTheCell();
    // The player has to leave the volume first, so that coming back is a fresh entry.
    Move("Player", {-20, 1.38f, 10});
    RunFor(1);
    // Cleared by hand so that a second catch would show by setting them again.
    enemy->playerInPrison = enemy->playerHiding = false;
    // With this marker present a second firing would also take Plank3, which gives the test
    // another trace to look for.
    world.CreateObject("PlankaVind3");
    Move("Player", {2, 1.38f, 0});
    RunFor(1);
    EXPECT_FALSE(enemy->playerInPrison);
    EXPECT_FALSE(enemy->playerHiding);
    EXPECT_TRUE(Active("Plank3"));
}

// The player stays outside throughout, so the prison flag is set by hand and camSee must remain
// false: her entry drops the cover without counting as a catch.
TEST_F(Prison, SheWalkingIntoTheCameraViewEndsTheCellsCoverAtOnce) {
    enemy->playerInPrison = true;
    Move("MorvaParent", {2, 1, 0});
    RunFor(0.1);
    EXPECT_FALSE(enemy->playerInPrison);
    EXPECT_FALSE(camera->camSee);
}

// Each colour lasts half a second, starting with grey: red from 0.5 s, grey from 1.0 s. The beep
// comes with the change to red, so none is due at 0.48 s and one at 0.52 s.
TEST_F(Prison, TheLampBlinksGreyAndRedOnceASecondBeepingOnRedUntilSilenced) {
    PlayerIntoTheCell();
    EXPECT_EQ(LampTexture(), "LampGrey");
    RunUntil(seenAt + 0.48);
    EXPECT_EQ(LampTexture(), "LampGrey");
    EXPECT_EQ(Beeps(), 0);
    RunUntil(seenAt + 0.52);
    EXPECT_EQ(LampTexture(), "LampRed");
    EXPECT_EQ(Beeps(), 1);
    RunUntil(seenAt + 1.06);
    EXPECT_EQ(LampTexture(), "LampGrey");
    RunUntil(seenAt + 10.3);
    // Red begins at 0.5, 1.5 and so on to 9.5 s, which makes ten beeps. The eleventh is due at
    // 10.5 s, so 10.3 s leaves room for frame rounding on both sides.
    EXPECT_EQ(Beeps(), 10);
    lamp->soundOff = true;
    // Three more beeps would fall in these three seconds if the lamp were still running.
    RunFor(3);
    EXPECT_EQ(LampTexture(), "LampGrey");
    EXPECT_EQ(Beeps(), 10);
    EXPECT_FALSE(lamp->startBlink);
}

TEST_F(Prison, TheFirstTimeSheReachesTheCellDoorShesFoundThePlayerTrapped) {
    PlayerIntoTheCell();
    // Set beforehand so that its clearing at the door can be seen.
    enemy->morvaHearObject = true;
    // Twenty seconds lies between the second maker at 15 s and the third at 30 s, so she arrives
    // while the calls are still going on.
    RunFor(20);
    ASSERT_TRUE(Active("N2"));
    Move("MorvaParent", {6, 1, 0});
    RunFor(0.1);
    EXPECT_TRUE(door->firstTime);
    EXPECT_TRUE(enemy->prisondoorClosed);
    EXPECT_FALSE(enemy->morvaHearObject);
    EXPECT_TRUE(enemy->startTimerSearch);
    // The exact value after 0.1 s holds only while nothing counts the timer down; her controller
    // is loaded disabled.
    EXPECT_FLOAT_EQ(enemy->timerSearch, 4.0f);
    EXPECT_FALSE(Active("Noise")) << "the noise makers are hidden";
    EXPECT_TRUE(lamp->soundOff);
    // Any later arrival opens her view of the door again.
    Move("MorvaParent", {-20, 1, 0});
    // She must be out of the volume for some frames, or the next move would not be a new arrival.
    RunFor(0.1);
    Move("MorvaParent", {6, 1, 0});
    RunFor(0.1);
    EXPECT_FALSE(enemy->prisondoorClosed);
}

TEST_F(Prison, SheSeeingThePlayerAtTheDoorChangesNothing) {
    PlayerIntoTheCell();
    enemy->seePlayer = true;
    // Starts true so that the reset is visible. firstTime staying false means this visit does not
    // use up her first discovery.
    door->doorClosed = true;
    Move("MorvaParent", {6, 1, 0});
    RunFor(0.1);
    EXPECT_FALSE(door->firstTime);
    EXPECT_FALSE(enemy->prisondoorClosed);
    EXPECT_FALSE(door->doorClosed) << "while she stands there seeing the player";
}

TEST_F(Prison, OnceThePlayerWalkedOutThroughTheDoorHerArrivalThereChangesNothing) {
    // The catch has to come first, because it is what switches the door volume on and sets the
    // flags that the escape then clears.
    PlayerIntoTheCell();
    Move("Player", {6, 1.38f, 0});
    RunFor(0.1);
    EXPECT_TRUE(door->playerEscaped);
    EXPECT_FALSE(enemy->playerInPrison);
    EXPECT_FALSE(enemy->playerHiding);
    // The player is taken away before she comes, so her arrival is judged on playerEscaped alone
    // and not on both standing in the volume.
    Move("Player", {-20, 1.38f, 10});
    Move("MorvaParent", {6, 1, 0});
    RunFor(0.1);
    EXPECT_FALSE(door->firstTime);
    EXPECT_FALSE(enemy->prisondoorClosed);
    EXPECT_TRUE(Active("Noise"));
}

}  // namespace
}  // namespace morva
