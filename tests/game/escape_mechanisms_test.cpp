// The mechanisms that finish a lock on their own, on the fixed clock: the well
// crank turning while held, the picture frame taking the carried pieces, the
// tunnel lock, the steel door's slide bolt and the plank's hit spot.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/daycycle/day_start.h"
#include "game/escape/picture_frame.h"
#include "game/escape/small_locks.h"
#include "game/escape/well_crank.h"
#include "game/player/inventory.h"
#include "game_fixture.h"

namespace morva::testing {
namespace {

// The well: the crank's ray at the origin looking along +z at the crank 2 m
// off, the winch, the rope hanging down the shaft (its forward points down)
// with the bucket 1.0 m under the "stoprope" marker.
const char* kWell = R"({"assets": {"sound": {"Creak": {"synth": "noise", "seconds": 0.3, "seed": 1}}},
 "objects": [
  {"name": "doorRay", "position": [0, 1.6, 0]},
  {"name": "vev", "tag": "brunnsvev", "position": [0, 1.6, 2], "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.2]}]},
  {"name": "Post", "tag": "grus", "active": false, "position": [0, 1.6, 1], "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.2]}]},
  {"name": "winch", "position": [3, 1.0, 2]},
  {"name": "rope", "position": [10, 0, 0], "rotation": [90, 0, 0], "children": [
    {"name": "bucket", "tag": "stoprope", "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
      {"type": "Rigidbody", "isKinematic": true, "mass": 1}]}]},
  {"name": "stopRope", "position": [10, 1.3, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 0.2, 1]},
    {"type": "stopRopeTrigger", "vevaHolder": "holder", "vev": "vev", "vevButton": "vevButton", "brunnsLjud": "sound"}]},
  {"name": "sound", "components": [{"type": "AudioSource", "spatial": false}, {"type": "vevarBrunnLjud", "vevLjud": "Creak"}]},
  {"name": "vevButton", "active": false, "components": [{"type": "vevaBrunnsVev", "vevHolder": "holder", "brunnsLjud": "sound", "key": ""}]},
  {"name": "holder", "components": [{"type": "playerVevar", "vevInPlace": true, "doorRay": "doorRay",
    "brunnsVevButton": "vevButton", "winch": "winch", "rope": "rope", "brunnsLjud": "sound"}]}]})";

// Loads the well scene afresh for each test and keeps the three scripts the tests drive and read:
// the crank logic on "holder", the on-screen button and the sound switch. A test calls the
// button's Down and Up itself, then lets the clock run and compares angles and rope height.
class Well : public GameTest {
protected:
    void SetUp() override {
        Load(kWell);
        // The scene leaves "vevButton" inactive. This one step lets the ray along +z find the
        // crank, so the button already shows when a test body begins; the first test checks that
        // before it advances the clock.
        world.Step(0.02f);
        crank = Obj("holder")->GetComponent<playerVevar>();
        button = Obj("vevButton")->GetComponent<vevaBrunnsVev>();
        sound = Obj("sound")->GetComponent<vevarBrunnLjud>();
    }
    // The rope starts at height 0 and rises as it winds. The bucket is its child with no offset of
    // its own, so this is also the height of the bucket's centre.
    float RopeY() { return Obj("rope")->transform().position().y; }
    // Turn about the object's own z axis, in degrees. The tests compare it near 50, far from a
    // full circle, so wrapping at 360 plays no part.
    float Angle(const char* n) { return Obj(n)->transform().localEulerAngles().z; }
    bool Creaking() { return Obj("sound")->GetComponent<AudioSource>()->IsPlaying(); }
    playerVevar* crank = nullptr;
    vevaBrunnsVev* button = nullptr;
    vevarBrunnLjud* sound = nullptr;
};

TEST_F(Well, HeldTheCrankAndWinchTurnAHundredDegreesASecondAndTheRopeWindsHalfAMetre) {
    EXPECT_TRUE(Active("vevButton")) << "aimed at the crank, the button shows";
    EXPECT_FLOAT_EQ(RopeY(), 0);
    button->Down();
    // Half a second at 100 degrees a second is 50 degrees, and at 0.5 m a second it is 0.25 m of
    // rope. The allowed errors are small in time: 1.5 degrees is 0.015 s of turning, 0.015 m is
    // 0.03 s of winding.
    RunFor(0.5);
    EXPECT_NEAR(Angle("vev"), 50, 1.5);
    EXPECT_NEAR(Angle("winch"), 50, 1.5);
    EXPECT_NEAR(RopeY(), 0.25f, 0.015f);
    EXPECT_TRUE(sound->PlayerVevar);
    EXPECT_TRUE(Creaking());
    // Let go: everything stops where it is and the creak ends.
    button->Up();
    // Counted after the release, so a creak that started again during the next half second would
    // raise the number even if it had ended by the time IsPlaying is asked.
    const int creaks = world.GetModule<AudioSystem>().CountPlays("Creak");
    // Both values are read straight after Up, with no step in between. Letting go must therefore
    // stop the motion at once; one more step of turning would already break the equality below.
    const float rope = RopeY(), angle = Angle("vev");
    RunFor(0.5);
    EXPECT_FLOAT_EQ(RopeY(), rope);
    EXPECT_FLOAT_EQ(Angle("vev"), angle);
    EXPECT_FALSE(Creaking());
    EXPECT_EQ(world.GetModule<AudioSystem>().CountPlays("Creak"), creaks);
}

TEST_F(Well, TheRayLeavingTheCrankHidesTheButtonAndLetsGo) {
    // Up is never called in this test, so the hold can only end because the ray loses the crank.
    button->Down();
    RunFor(0.2);
    Obj("Post")->SetActive(true);  // gravel between the eye and the crank
    // Post stands at z = 1 on the ray's line and the crank at z = 2, so the ray meets the post
    // first. This single step has to hide the button, drop the hold and switch the sound off.
    world.Step(0.02f);
    EXPECT_FALSE(Active("vevButton"));
    EXPECT_FALSE(crank->playerHoldButton);
    EXPECT_FALSE(sound->PlayerVevar);
    // Read after the step that let go, so any turning within that step is not counted against the
    // rope.
    const float rope = RopeY();
    RunFor(0.3);
    EXPECT_FLOAT_EQ(RopeY(), rope);
    EXPECT_FALSE(Creaking());
}

TEST_F(Well, TheBucketAtTheMarkerEndsTheWellForGood) {
    button->Down();
    // At that speed 1.05 m takes 2.1 s. The remaining 0.9 s run with the button still not
    // released, which shows that the stop comes from the marker and holds.
    RunFor(3.0);  // the bucket meets the marker 1.05 m up, at 0.5 m/s
    EXPECT_TRUE(crank->noMoreVev);
    EXPECT_FALSE(crank->playerHoldButton);
    // The crank loses the "brunnsvev" tag it had in the scene, and the ray still points at it, yet
    // the button stays hidden.
    EXPECT_EQ(Obj("vev")->tag(), "Untagged");
    EXPECT_FALSE(Active("vevButton"));
    EXPECT_FALSE(sound->PlayerVevar);
    // Marker centre 1.3, less half its height of 0.2, less half the bucket's height of 0.3, gives
    // 1.05. The 0.03 m allowed is 0.06 s of travel.
    EXPECT_NEAR(RopeY(), 1.3f - 0.1f - 0.15f, 0.03f) << "stopped where the bucket met the marker";
    const float rope = RopeY();
    // The button's object is inactive by now, but its script can still be called directly. A
    // finished well has to ignore that as well.
    button->Down();
    RunFor(0.5);
    EXPECT_FLOAT_EQ(RopeY(), rope);
}

TEST_F(Well, NothingTurnsBeforeTheHandleIsFitted) {
    crank->vevInPlace = false;
    // The step in SetUp ran with the handle in place and has already shown the button. It is
    // hidden by hand here so that the next step proves the ray does not bring it back.
    Obj("vevButton")->SetActive(false);
    world.Step(0.02f);
    EXPECT_FALSE(Active("vevButton"));
    // Sets the hold on the crank script itself, past the hidden button, so the check for the
    // fitted handle must also stand where the turning is done.
    crank->playerHoldButton = true;
    RunFor(0.5);
    EXPECT_FLOAT_EQ(RopeY(), 0);
}

// The frame: the player stands in its volume carrying pieces; the day start
// rides on the game controller.
const char* kFrame = R"({"assets": {"sound": {"Piece": {"synth": "noise", "seconds": 0.05, "seed": 2}}},
 "objects": [
  {"name": "GameController", "components": [{"type": "InventoryController"}, {"type": "startNewDay", "enabled": false}]},
  {"name": "soundHolder", "components": [{"type": "soundEffects", "tavelbit": "Piece"}]},
  {"name": "tb1Ram", "active": false}, {"name": "tb2Ram", "active": false}, {"name": "tb3Ram", "active": false},
  {"name": "tb4Ram", "active": false},
  {"name": "tb1Hand", "active": false}, {"name": "tb2Hand", "active": false}, {"name": "tb3Hand", "active": false},
  {"name": "tb4Hand", "active": false}, {"name": "dropObjectButton"}, {"name": "mittenRing"},
  {"name": "Frame", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "tavelbitTrigger", "gameController": "GameController", "tb1Ram": "tb1Ram", "tb2Ram": "tb2Ram",
     "tb3Ram": "tb3Ram", "tb4Ram": "tb4Ram", "tb1Hand": "tb1Hand", "tb2Hand": "tb2Hand", "tb3Hand": "tb3Hand",
     "tb4Hand": "tb4Hand", "dropObjectButton": "dropObjectButton", "mittenRing": "mittenRing", "soundHolder": "soundHolder"}]},
  {"name": "Player", "tag": "Player", "position": [5, 1, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
    {"type": "Rigidbody", "isKinematic": true, "mass": 1}]}]})";

// Loads the frame scene with the player 5 m to the side of the volume. The tests set the carried
// pieces on the inventory and read the result from the day script, whose four flags record which
// pieces are in.
class Frame : public GameTest {
protected:
    void SetUp() override {
        Load(kFrame);
        world.Step(0.02f);
        inventory = Obj("GameController")->GetComponent<InventoryController>();
        // The day script is disabled in the scene, so it does not run a day of its own here; the
        // frame can still set its flags and the test can read them.
        day = Obj("GameController")->GetComponent<startNewDay>();
    }
    InventoryController* inventory = nullptr;
    startNewDay* day = nullptr;
};

TEST_F(Frame, OnePieceGoesInPerPhysicsStepInOrderAndOnlyWhileThePlayerStandsThere) {
    // The inventory holds one item at a time in play; the frame still takes them in its order.
    inventory->havetb3 = inventory->havetb1 = true;
    Obj("tb1Hand")->SetActive(true);
    // The volume is 2 m wide around x = 0 and the player stands at x = 5. A step with pieces in
    // the inventory but nobody inside must leave them there.
    world.Step(0.02f);
    EXPECT_TRUE(inventory->havetb1) << "nothing goes in from outside the volume";
    Obj("Player")->transform().SetPosition({0, 1, 0});
    // Two steps after the player is moved in, exactly one piece has been placed, and the third
    // step places the next. Piece 1 goes before piece 3 although both are carried from the start.
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_TRUE(day->tavelbit1 && !day->tavelbit3);
    EXPECT_TRUE(Active("tb1Ram"));
    EXPECT_FALSE(Active("tb1Hand"));
    // Taking a piece also clears the hand: the drop button and "mittenRing" start active in the
    // scene and are both off now.
    EXPECT_FALSE(Active("dropObjectButton"));
    EXPECT_FALSE(Active("mittenRing"));
    world.Step(0.02f);
    EXPECT_TRUE(day->tavelbit3);
    EXPECT_TRUE(Active("tb3Ram"));
    // One sound for each piece that went in: two here, and four once the frame is full.
    EXPECT_EQ(world.GetModule<AudioSystem>().CountPlays("Piece"), 2);
    // The player has not left the volume, so the pieces added now must be taken without a new
    // entry.
    inventory->havetb2 = inventory->havetb4 = true;
    RunFor(0.1);
    EXPECT_TRUE(day->tavelbit1 && day->tavelbit2 && day->tavelbit3 && day->tavelbit4);
    EXPECT_FALSE(inventory->havetb2 || inventory->havetb4);
    EXPECT_EQ(world.GetModule<AudioSystem>().CountPlays("Piece"), 4);
}

// The tunnel lock and the steel door's bolt.
const char* kLocks = R"({"assets": {"sound": {"Lock": {"synth": "noise", "seconds": 0.05, "seed": 3},
                                       "Bolt": {"synth": "noise", "seconds": 0.05, "seed": 4}},
   "clip": {"TunnelLock": {"length": 2, "curves": [{"rotation": [[0, 0, 0, 0], [2, 0, 90, 0]]}]},
            "skjutPlatta": {"length": 1, "curves": [{"position": [[0, 0, 0, 0], [1, 0.2, 0, 0]]}]},
            "skjutPlattaDel1": {"length": 1, "curves": [{"position": [[0, 0, 0, 0], [1, 0.1, 0, 0]]}]}}},
 "objects": [
  {"name": "TunnelLock", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "AudioSource", "spatial": false},
    {"type": "Animation", "clips": ["TunnelLock"]}, {"type": "moveTunnellock", "ObjectLjud": "Lock"}]},
  {"name": "steelDoor", "tag": "innerdoorLocked", "position": [20, 1, 0]},
  {"name": "lockDel1", "position": [20, 1, 1], "components": [{"type": "Animation", "clips": ["skjutPlatta"]}]},
  {"name": "lockDel2", "position": [20, 1, 1], "components": [{"type": "Animation", "clips": ["skjutPlattaDel1"]}]},
  {"name": "Bolt", "position": [20, 1, 3], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
    {"type": "AudioSource", "spatial": false},
    {"type": "SkjutplattaDoor", "steelDoor": "steelDoor", "lockDel1": "lockDel1", "lockDel2": "lockDel2", "unlockLjud": "Bolt"}]},
  {"name": "Dart", "tag": "arrow", "position": [20, 1, 8], "components": [{"type": "BoxCollider", "size": [0.1, 0.1, 0.3]},
    {"type": "Rigidbody", "isKinematic": true, "mass": 0.1}]},
  {"name": "Player", "tag": "Player", "position": [8, 1, 0], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
    {"type": "Rigidbody", "isKinematic": true, "mass": 1}]}]})";

// Loads the tunnel lock, the bolt with its steel door, a dart and the player, set far enough apart
// that nothing touches. Each test starts a mechanism by moving a body into its volume or by
// setting a flag.
class SmallLocks : public GameTest {
protected:
    void SetUp() override {
        Load(kLocks);
        world.Step(0.02f);
    }
    int Plays(const char* clip) { return world.GetModule<AudioSystem>().CountPlays(clip); }
    // True when the object is not found or is marked for destruction, so it does not matter
    // whether removal has been carried out yet. Inactive objects are searched too, so one merely
    // switched off does not count as gone. A misspelt name would, which is why the tests check for
    // false before they check for true.
    bool Gone(const char* n) {
        GameObject* o = world.FindIncludingInactive(n);
        return !o || o->markedForDestroy();
    }
};

TEST_F(SmallLocks, TheTunnelLockMovesOnceLetsThePlayerThroughAndGoesAfterTwentySeconds) {
    GameObject* lock = Obj("TunnelLock");
    auto* script = lock->GetComponent<moveTunnellock>();
    Obj("Player")->transform().SetPosition({0, 1, 0});
    world.Step(0.02f);
    // Taken after the step in which the lock moved. The twenty seconds are then bracketed by
    // checks at 19.9 and 20.1 s.
    const double moved = world.time();
    EXPECT_TRUE(script->LockMoved);
    EXPECT_TRUE(lock->GetComponent<Animation>()->IsPlaying("TunnelLock"));
    EXPECT_EQ(Plays("Lock"), 1);
    // The lock has two box colliders, the 2 m trigger and the solid 0.5 m block. Both pairs with
    // the player must be ignored; with the solid one left in, the player would still be blocked.
    for (Collider* c : lock->GetComponents<Collider>())
        EXPECT_TRUE(Physics::GetIgnoreCollision(*c, *Obj("Player")->GetComponent<Collider>()));
    // Out of the volume and back in, to show that a second visit does not play the lock sound
    // again.
    Obj("Player")->transform().SetPosition({8, 1, 0});
    RunFor(0.1);
    Obj("Player")->transform().SetPosition({0, 1, 0});
    RunFor(0.1);
    EXPECT_EQ(Plays("Lock"), 1) << "once";
    RunUntil(moved + 19.9);
    EXPECT_FALSE(Gone("TunnelLock"));
    RunUntil(moved + 20.1);
    EXPECT_TRUE(Gone("TunnelLock"));
}

TEST_F(SmallLocks, TheBoltDrawnByItsFlagMakesTheSteelDoorOrdinaryAndGoesASecondLater) {
    auto* bolt = Obj("Bolt")->GetComponent<SkjutplattaDoor>();
    // The script finds this flag on its next step, so no body needs to touch the volume.
    bolt->doorUnlocked = true;
    world.Step(0.02f);
    // Start of the one second the bolt has left, bracketed below at 0.9 and 1.1 s.
    const double drawn = world.time();
    EXPECT_FALSE(bolt->doorUnlocked) << "cleared when found";
    EXPECT_EQ(Obj("steelDoor")->tag(), "innerdoorClosed");
    EXPECT_TRUE(Obj("lockDel1")->GetComponent<Animation>()->IsPlaying("skjutPlatta"));
    EXPECT_TRUE(Obj("lockDel2")->GetComponent<Animation>()->IsPlaying("skjutPlattaDel1"));
    EXPECT_EQ(Plays("Bolt"), 1);
    // A dart arriving before it goes draws nothing twice.
    Obj("Dart")->transform().SetPosition({20, 1, 3});
    RunFor(0.1);
    EXPECT_EQ(Plays("Bolt"), 1);
    RunUntil(drawn + 0.9);
    EXPECT_FALSE(Gone("Bolt"));
    RunUntil(drawn + 1.1);
    EXPECT_TRUE(Gone("Bolt"));
    EXPECT_FALSE(Gone("steelDoor")) << "the door stays; only the bolt goes";
}

TEST_F(SmallLocks, ADartDrawsTheBoltOnce) {
    auto* bolt = Obj("Bolt")->GetComponent<SkjutplattaDoor>();
    Obj("Player")->transform().SetPosition({20, 1, 3});  // the player in the volume draws nothing
    // The player is inside the bolt's volume in this step, so the unchanged door tag shows that
    // the volume tells bodies apart.
    world.Step(0.02f);
    EXPECT_EQ(Obj("steelDoor")->tag(), "innerdoorLocked");
    Obj("Dart")->transform().SetPosition({20, 1, 3});
    world.Step(0.02f);
    EXPECT_TRUE(bolt->doorUnlockedArrow);
    EXPECT_EQ(Obj("steelDoor")->tag(), "innerdoorClosed");
    // The dart has already drawn the bolt; now the flag asks for it again. The 0.1 s that follows
    // stays well within the second before the bolt goes, so its script still exists to see the
    // flag, and the sound count must remain 1.
    bolt->doorUnlocked = true;
    RunFor(0.1);
    EXPECT_EQ(Plays("Bolt"), 1);
}

}  // namespace
}  // namespace morva::testing
