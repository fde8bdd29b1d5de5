// The cell door on a hand-driven clock: slammed by the camera's clip, its
// pins become targets and sparkle after 30 s, one pin frees nothing, both
// make it fall 2.0 s later and vanish 15.0 s after; Morva opens it once. The
// cell's hiding volume. The sliding door holding each end and following the
// plate, the player and the weight on it.
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/prison_camera.h"
#include "game/escape/prison_door.h"
#include "game/escape/sliding_door.h"
#include "game/player/inventory.h"
#include "game_fixture.h"

namespace morva {
namespace {

// Both doors' tests walk the player's capsule through their volumes.
class PlayerWalkTest : public testing::GameTest {
protected:
    // Walks the player's capsule out (a teleport out of a volume sends no exit).
    void WalkTo(Vec3 at) {
        auto* cc = world.Find("Player")->GetComponent<CharacterController>();
        // Move takes a displacement, not a place, so the target is turned into an offset from
        // where the capsule stands now: from z = -3 to z = -10 it is one move of 7 m along -z. The
        // scene must hold a Player with a CharacterController, since neither lookup is checked.
        cc->Move(at - cc->transform().position());
    }
};

// The door's trigger covers x 0 to 1.4 and z -1 to 1, so {0.7, 1, 0} is inside it. The hiding
// volume covers z -4.5 to -1.5 and does not touch it. Morva's own script is disabled and she is
// parked at x = -20, so she is where a test puts her. The sparkles and DoorVolume start inactive
// and the Bars collider disabled, so that switching them on can be seen.
const char* kCellScene = R"({
  "assets": {"sound": {"open": {"synth": "thump", "seconds": 0.1}, "close": {"synth": "thump", "seconds": 0.1}},
             "clip": {"prisondoorClose": {"length": 0.6, "wrap": "once", "curves": [{"rotation": [[0, 0, 90, 0], [0.6, 0, 0, 0]]}]},
                      "prisondoorOpen": {"length": 0.6, "wrap": "once", "curves": [{"rotation": [[0, 0, 0, 0], [0.6, 0, 90, 0]]}]},
                      "sprintAnim": {"length": 0.5, "wrap": "once", "curves": [{"position": [[0, 0, 1, 0], [0.5, 0, 1.3, 0]]}]}}},
  "objects": [
  {"name": "MorvaParent", "tag": "morva", "position": [-20, 1, 0], "components": [
    {"type": "EnemyAIMorva", "enabled": false}, {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}]},
  {"name": "Player", "tag": "Player", "position": [-20, 1.38, 10], "components": [
    {"type": "CharacterController", "height": 2.76, "radius": 0.4}]},
  {"name": "prisonDoor", "position": [0, 0, 0], "components": [
    {"type": "Animation", "clips": ["prisondoorClose", "prisondoorOpen"], "playOnEnable": false},
    {"type": "AudioSource"},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "MeshCollider", "mesh": "box", "size": [1.4, 3, 0.1], "center": [0.7, 1.5, 0]},
    {"type": "BoxCollider", "isTrigger": true, "size": [1.4, 3, 2], "center": [0.7, 1.5, 0]},
    {"type": "prisonDoorOpenClose", "doorOpen": "open", "doorClose": "close", "sprint1": "Sprint1", "sprint2": "Sprint2",
     "sparcle1": "Sparkle1", "sparcle2": "Sparkle2", "galler": "Bars", "gallerColliders": "BarColliders",
     "doorTrigger": "DoorVolume", "camSeeTrigger": "CameraVolume", "camSound": "Lamp", "morva": "MorvaParent"}]},
  {"name": "Sprint1", "position": [0, 1, 0.1], "components": [
    {"type": "BoxCollider", "size": [0.1, 0.2, 0.1]}, {"type": "Rigidbody", "isKinematic": true},
    {"type": "Animation", "clips": ["sprintAnim"], "playOnEnable": false}, {"type": "sprintScript", "sparcle1": "Sparkle1"}]},
  {"name": "Sprint2", "position": [0, 2, 0.1], "components": [
    {"type": "BoxCollider", "size": [0.1, 0.2, 0.1]}, {"type": "Rigidbody", "isKinematic": true},
    {"type": "Animation", "clips": ["sprintAnim"], "playOnEnable": false}, {"type": "sprintScript", "sparcle1": "Sparkle2"}]},
  {"name": "Sparkle1", "active": false}, {"name": "Sparkle2", "active": false},
  {"name": "Bars", "components": [{"type": "BoxCollider", "size": [1.4, 3, 0.1], "enabled": false}]},
  {"name": "BarColliders"},
  {"name": "DoorVolume", "active": false},
  {"name": "CameraVolume"},
  {"name": "Kameralampa"},
  {"name": "Lamp", "components": [{"type": "camLampBlink"}]},
  {"name": "CellHide", "position": [0, 1.5, -3], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]}, {"type": "closePrisonDoorSimple", "morva": "MorvaParent"}]}
  ]})";

// Drives the door by setting the script's public fields and stepping the world. The pointers are
// fetched once per test; the fall test looks the door up by name at its end, because the object
// behind the pointer is gone by then.
class CellDoor : public PlayerWalkTest {
protected:
    void SetUp() override {
        Load(kCellScene);
        door = Obj("prisonDoor");
        script = door->GetComponent<prisonDoorOpenClose>();
        enemy = Obj("MorvaParent")->GetComponent<EnemyAIMorva>();
        // One frame passes before the test body, so the scripts have had a chance to start before
        // a test changes their fields.
        world.Step(0.02f);
    }
    // The camera slams the door; returns when it is locked.
    void Slam() {
        door->GetComponent<Animation>()->Play("prisondoorClose");
        // The request flag goes up together with the clip, before the step, so the script sees
        // both in the same frame. The script takes the flag down again by the time the door is
        // locked.
        script->doorLocked = true;
        world.Step(0.02f);
        // Only 0.02 s of the 0.6 s clip has run, and a swinging door must carry no tag that the
        // door button could act on. A failing ASSERT here leaves Slam only; the calling test still
        // goes on.
        ASSERT_EQ(door->tag(), "Untagged");
        // The clip needs 0.6 s, which leaves 0.4 s for the script to notice the end and set the
        // locked tag.
        RunFor(1.0);
        ASSERT_EQ(door->tag(), "prisondoorlocked");
    }
    GameObject* door = nullptr;
    prisonDoorOpenClose* script = nullptr;
    EnemyAIMorva* enemy = nullptr;
};

TEST_F(CellDoor, StartsOpenAndClosingTurnsThePinsIntoTargetsThatSparkleAfterThirtySeconds) {
    EXPECT_TRUE(script->DoorOpen);
    Slam();
    EXPECT_FALSE(script->DoorOpen);
    EXPECT_FALSE(script->doorLocked);
    EXPECT_TRUE(Active("DoorVolume"));
    EXPECT_EQ(Obj("Sprint1")->tag(), "sprint1");
    EXPECT_EQ(Obj("Sprint2")->tag(), "sprint2");
    EXPECT_EQ(world.GetModule<AudioSystem>().CountPlays("close"), 1);
    // Slam returns 1.02 s after the clip began, so the sparkles must come between 30.92 s and
    // 31.12 s after that start. Counting the 30 s from the start of the clip, or from its end at
    // 0.6 s, would light them too early for the first check.
    RunFor(29.9);
    EXPECT_FALSE(Active("Sparkle1"));
    RunFor(0.2);
    EXPECT_TRUE(Active("Sparkle1"));
    EXPECT_TRUE(Active("Sparkle2"));
}

TEST_F(CellDoor, OnePinFreesNothingBothMakeTheDoorFallAndGo) {
    Slam();
    Obj("Sprint1")->GetComponent<Animation>()->Play("sprintAnim");
    world.Step(0.02f);
    // This flag is what tells the door that the pin is out. It is set after the pin's clip has
    // started, and the 1.1 s that follow outlast that 0.5 s clip.
    script->sprint1Bort = true;
    RunFor(1.1);
    EXPECT_FALSE(Obj("Sprint1")->GetComponent<Rigidbody>()->isKinematic) << "the pulled pin drops";
    EXPECT_FALSE(script->doorFree);
    EXPECT_EQ(door->tag(), "prisondoorlocked");
    RunFor(5.0);
    // The lookup includes inactive objects, so a null result means the pin was destroyed and not
    // merely hidden.
    EXPECT_EQ(world.FindIncludingInactive("Sprint1"), nullptr) << "the dropped pin is cleared away";

    // Set by hand so that the check after the fall can see the door clear it.
    enemy->playerInPrison = true;
    // The second pin's clip is not played at all: the flag alone must be enough to free the door.
    script->sprint2Bort = true;
    world.Step(0.02f);
    EXPECT_TRUE(script->doorFree);
    EXPECT_TRUE(Obj("Bars")->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(Active("BarColliders"));
    EXPECT_FALSE(Active("CameraVolume"));
    // The freed door still hangs at 0.02 + 1.95 = 1.97 s and must have let go at 2.07 s, which
    // brackets the 2.0 s delay.
    RunFor(1.95);
    EXPECT_TRUE(door->GetComponent<Rigidbody>()->isKinematic);
    RunFor(0.1);
    EXPECT_FALSE(door->GetComponent<Rigidbody>()->isKinematic) << "it falls 2.0 s after the second pin";
    EXPECT_TRUE(door->GetComponent<MeshCollider>()->convex);
    EXPECT_EQ(door->tag(), "Untagged");
    EXPECT_FALSE(enemy->playerInPrison);
    EXPECT_FALSE(Active("DoorVolume"));
    EXPECT_TRUE(Obj("Lamp")->GetComponent<camLampBlink>()->soundOff);
    // Counted from the second pin, the door is still there at 2.07 + 14.9 = 16.97 s and gone at
    // 17.17 s. That brackets 17.0 s, the 2.0 s delay plus 15.0 s lying on the floor.
    RunFor(14.9);
    EXPECT_NE(world.FindIncludingInactive("prisonDoor"), nullptr);
    RunFor(0.2);
    EXPECT_EQ(world.FindIncludingInactive("prisonDoor"), nullptr);
}

TEST_F(CellDoor, SheOpensItOnceWhenSheComesForThePlayer) {
    Slam();
    enemy->playerInPrison = true;
    Move("MorvaParent", {0.7f, 1, 0});  // in the door's volume, but not after the player
    RunFor(0.1);
    EXPECT_FALSE(script->doorOpenAgain);
    // She is put back outside before the flag is set, so the next meeting begins with her coming
    // into the volume.
    Move("MorvaParent", {-20, 1, 0});
    RunFor(0.1);
    enemy->morvaHearObject = true;
    Move("MorvaParent", {0.7f, 1, 0});
    RunFor(0.1);
    EXPECT_TRUE(script->doorOpenAgain);
    EXPECT_TRUE(script->DoorOpen);
    EXPECT_FALSE(enemy->playerInPrison);
    EXPECT_FALSE(Active("CameraVolume"));
    // Long enough for the 0.6 s opening clip to finish, so the pins are checked with the door
    // standing open and not in mid-swing.
    RunFor(1.0);
    EXPECT_FALSE(Active("Sparkle1"));
    EXPECT_EQ(Obj("Sprint1")->tag(), "Untagged") << "the pins are no targets while it stands open";
    // Slammed again and met again: she does not open it a second time.
    Slam();
    Move("MorvaParent", {-20, 1, 0});
    RunFor(0.1);
    Move("MorvaParent", {0.7f, 1, 0});
    RunFor(0.1);
    EXPECT_EQ(door->tag(), "prisondoorlocked");
    // The count covers the whole test, so a second opening would have made it 2.
    EXPECT_EQ(world.GetModule<AudioSystem>().CountPlays("open"), 1);
}

TEST_F(CellDoor, ThePlayerHidesInsideTheCellVolume) {
    // The middle of the hiding volume. Getting in may be a teleport, but getting out has to be a
    // walk, or the flag would never be cleared.
    Move("Player", {0, 1.38f, -3});
    RunFor(0.1);
    EXPECT_TRUE(enemy->playerHiding);
    WalkTo({0, 1.38f, -10});
    RunFor(0.1);
    EXPECT_FALSE(enemy->playerHiding);
}

// The door is placed at x = 5, which is neither end, so finding it at closedX shows that the
// script put it there. Its sound loops, so silence at the end of the track has to come from a
// stop. The plate's trigger reaches from the floor to 1.2 m, where the capsule's feet are.
const char* kSlideScene = R"({
  "assets": {"sound": {"slide": {"synth": "noise", "seconds": 1.0}, "click": {"synth": "thump", "seconds": 0.1}}},
  "objects": [
  {"name": "Player", "tag": "Player", "position": [-20, 1.38, 0], "components": [
    {"type": "CharacterController", "height": 2.76, "radius": 0.4}]},
  {"name": "SlideDoor", "position": [5, 1.5, 3], "components": [
    {"type": "BoxCollider", "size": [1.2, 3, 0.1]}, {"type": "AudioSource", "clip": "slide", "loop": true},
    {"type": "doorSlide", "closedX": 20.60735, "openX": 16.31}]},
  {"name": "Plate", "position": [18, 0.6, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [1, 1.2, 1]},
    {"type": "tryckplatta", "slideDoor": "SlideDoor", "soundHolder": "SlideDoor", "standOnPlatta": "Hints",
     "tryckplattaLjud": "click"}]},
  {"name": "Hints", "components": [{"type": "haveObjects"}]}
  ]})";

class SlidingDoor : public PlayerWalkTest {
protected:
    // The plate's hint pictures are not built here.
    SlidingDoor() { ExpectWarnings({"haveObjects.ironKlumpBild on", "haveObjects.handleBild on"}); }
    // The expected warnings are announced in the constructor, which runs before SetUp and so
    // before the scene that raises them is loaded.
    void SetUp() override {
        Load(kSlideScene);
        door = Obj("SlideDoor")->GetComponent<doorSlide>();
        plate = Obj("Plate")->GetComponent<tryckplatta>();
        world.Step(0.02f);
    }
    // Shut is the larger x and open the smaller, so opening runs towards -x.
    float X() { return door->transform().position().x; }
    doorSlide* door = nullptr;
    tryckplatta* plate = nullptr;
};

TEST_F(SlidingDoor, StartsShutAndHoldsEachEnd) {
    EXPECT_FLOAT_EQ(X(), 20.60735f);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(X(), 20.60735f);
    // maxV marks the shut end and maxH the open one; both names say little, and the tests rely on
    // this reading.
    EXPECT_TRUE(door->maxV);
    // The player steps on the plate: it slides open at 3 m/s and stops at the open end.
    Move("Player", {18, 1.38f, 0});
    RunFor(0.1);
    EXPECT_TRUE(door->plattaTryck);
    EXPECT_TRUE(Obj("Hints")->GetComponent<haveObjects>()->playerStandOnPlatta);
    EXPECT_TRUE(Obj("SlideDoor")->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_EQ(world.GetModule<AudioSystem>().CountPlays("click"), 1);
    EXPECT_FALSE(door->maxV);
    RunFor(1.5);  // 4.3 m at 3 m/s
    // The script has to set the end position itself: a 0.02 s step covers 0.06 m, and the 4.29735
    // m of track is about 71.6 such steps, so plain stepping would overshoot.
    EXPECT_FLOAT_EQ(X(), 16.31f);
    EXPECT_TRUE(door->maxH);
    EXPECT_FALSE(Obj("SlideDoor")->GetComponent<AudioSource>()->IsPlaying()) << "the sound stops at the end";
    RunFor(1.0);
    EXPECT_FLOAT_EQ(X(), 16.31f);
    // Off the plate: it slides back and stops shut.
    WalkTo({-20, 1.38f, 0});
    // Half a second at 3 m/s is about 1.5 m, so the door is near x = 17.8, clear of both ends.
    RunFor(0.5);
    EXPECT_FALSE(door->plattaTryck);
    EXPECT_FALSE(Obj("Hints")->GetComponent<haveObjects>()->playerStandOnPlatta);
    EXPECT_GT(X(), 16.31f);
    EXPECT_LT(X(), 20.60735f);
    RunFor(1.5);
    EXPECT_FLOAT_EQ(X(), 20.60735f);
    EXPECT_TRUE(door->maxV);
}

TEST_F(SlidingDoor, AWeightOnThePlateKeepsItOpen) {
    plate->ironKlumpOnPlace = true;
    RunFor(2.0);
    EXPECT_FLOAT_EQ(X(), 16.31f);
    // The player stepping on and off changes nothing while the weight lies there.
    Move("Player", {18, 1.38f, 0});
    RunFor(0.2);
    WalkTo({-20, 1.38f, 0});
    // Were the door closing, it would have moved about 3 m by now.
    RunFor(1.0);
    EXPECT_FLOAT_EQ(X(), 16.31f);
    EXPECT_EQ(world.GetModule<AudioSystem>().CountPlays("click"), 0);
}

}  // namespace
}  // namespace morva
