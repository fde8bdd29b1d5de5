// The door button: what a press does by the tag in front of the view, plain
// rows that act while the press is pending and rows that act once per press,
// a moving door, the boot lid, the garage door, the window, the crow, the
// hint timer, and the on-screen button that makes the press.
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_transform.h"
#include "game/enemy/animals.h"
#include "game/escape/car.h"
#include "game/escape/door_button.h"
#include "game/escape/openable_doors.h"
#include "game/player/crawl.h"
#include "game/player/hiding.h"
#include "game/player/window_jump.h"
#include "game/player/inventory.h"
#include "game/weapons/traps.h"
#include "game_fixture.h"

namespace morva {
namespace {

// Each animated object in the scene gets this whole list, so a test can name a clip without caring
// which object plays it. A clip named in a button row has to be listed here as well.
const char* const kClips[] = {
    "InnerdoorOpen_d2", "InnerdoorClose_d2", "InnerdoorLocked_d2", "SmallDoorOpen_d1", "SmallDoorClose_d1",
    "SmallDoorLocked", "VitrindoorHallOpen", "VitrindoorHallClose", "VitrindoorHallLOpen", "VitrindoorHallLClose",
    "VitrindoorVRLOpen", "VitrindoorVRLClose", "VitrindoorVRROpen", "VitrindoorVRRClose", "KylOpen", "KylClose",
    "KitchenDoor1Open", "KitchenDoor1Close", "KitchenDoor2Open", "KitchenDoor2Close", "Loda1Open", "Loda1Close",
    "Loda2Open", "Loda2Close", "Garde1Open_d1", "Garde1Close_d1", "bakluckaOpen", "bakluckaClose", "motorhuvOpen",
    "motorhuvClose", "MicroDoorOpen", "prisondoorLocked", "handskfackOpen", "BurDoorOpen", "GallerHole",
    "garageportOpen", "SecretDoorOpenLittle", "Tavelspak", "BookShelfMove", "playerHurt", "VgarderobDoorOpen",
    "HgarderobDoorOpen"};

// Builds the scene text around one target, the object in front of the view. Both arguments are
// pasted in unescaped: the tag must be plain text, and the extra components must begin with a
// comma because they follow the Animation in the target's list.
std::string Scene(const std::string& targetTag, const std::string& targetExtra = "") {
    std::string clips, list;
    for (const char* c : kClips) {
        // All clips are alike, 0.5 s long and played once, so the tests tell them apart by name
        // alone. They turn a child called Moving that the targets lack, which is where the
        // fixture's expected warnings come from.
        clips += std::string("\"") + c + R"(": {"length": 0.5, "wrap": "once", "curves": [{"path": "Moving", "rotation": [[0, 0, 0, 0], [0.5, 0, 30, 0]]}]},)";
        list += std::string("\"") + c + "\",";
    }
    // Drops the comma after the last entry, which JSON does not allow. This needs a list with at
    // least one entry, since pop_back on an empty string is undefined.
    clips.pop_back();
    list.pop_back();
    std::string sounds;
    // These names must match the ones in the loop below: this loop defines the sounds, the other
    // points the door script's fields of the same names at them.
    for (const char* s : {"doorLockedLjud", "microDoor", "garagePortSound", "bakluckaLocked", "brokenCarDoor",
                          "secretDoorButton", "bokhyllaLjud", "crowAttack", "burDoor", "moveGaller"})
        sounds += std::string("\"") + s + R"(": {"synth": "thump", "seconds": 0.1},)";
    sounds.pop_back();
    std::string soundFields;
    // Here the comma comes first, because the fields are added behind gameController, so there is
    // none to drop at the end.
    for (const char* s : {"doorLockedLjud", "microDoor", "garagePortSound", "bakluckaLocked", "brokenCarDoor",
                          "secretDoorButton", "bokhyllaLjud", "crowAttack", "burDoor", "moveGaller"})
        soundFields += std::string(", \"") + s + "\": \"" + s + "\"";
    // Takes the clip list by reference, so it must be called after the list is complete. With
    // playOnEnable off, a playing clip can only come from something a test did.
    auto anim = [&] { return R"({"type": "Animation", "playOnEnable": false, "clips": [)" + list + "]}"; };
    // The target stands 2 m straight ahead of the view and at its height. The door button, the
    // hints, the sparks and the secret trigger start inactive, so seeing one active means that a
    // script showed it. The window's two places lie at x = 5 and x = -5, so the climber's x alone
    // tells which side he came out on.
    return R"({"assets": {"sound": {)" + sounds + R"(}, "clip": {)" + clips + R"(}}, "objects": [
  {"name": "Player", "tag": "Player", "components": [{"type": "AudioSource"},
     {"type": "openDoors", "doorRay": "Player/View", "openDoorButton": "DoorButton", "needCarkeyText": "NeedKey",
      "garageportLockedText": "GarageLocked", "garageportAnimHolder": "GaragePort", "carSensorFront": "CarSensor",
      "winController": "Window", "checkPcrouch": "Crouch", "footstepScriptHolder": "Player/View",
      "bloodScreenHolder": "GameController", "secretDoor": "SecretDoor", "secretDoorTrigger": "SecretTrigger",
      "tavelspak": "Lever", "bokhylla": "Shelf", "Crow": "Crow", "microSparks": "Sparks",
      "gameController": "GameController")" + soundFields + R"(}],
   "children": [{"name": "View", "position": [0, 1.5, 0], "components": [)" + anim() + R"(]}]},
  {"name": "Target", "tag": ")" + targetTag + R"(", "position": [0, 1.5, 2], "components": [
     {"type": "BoxCollider", "size": [1, 1, 0.1]}, )" + anim() + targetExtra + R"(]},
  {"name": "DoorButton", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "KeyShortcut", "key": "E"},
     {"type": "pressOpenDoor", "doorScriptHolder": "Player"}]},
  {"name": "NeedKey", "active": false}, {"name": "GarageLocked", "active": false},
  {"name": "GaragePort", "components": [)" + anim() + R"(]},
  {"name": "CarSensor", "components": [{"type": "carFrontSensor"}]},
  {"name": "Window", "components": [{"type": "PlayerWindowController", "player": "Climber",
                                      "PlayerOutPos": [5, 0, 0], "PlayerInPos": [-5, 0, 0]}]},
  {"name": "Climber", "position": [0, 0, -3]},
  {"name": "Crouch", "components": [{"type": "playerCrawl"}]},
  {"name": "GameController", "components": [{"type": "InventoryController"}, {"type": "playerInBeartrap"}]},
  {"name": "SecretDoor", "components": [)" + anim() + R"(]},
  {"name": "SecretTrigger", "active": false},
  {"name": "Lever", "components": [)" + anim() + R"(]},
  {"name": "Shelf", "components": [)" + anim() + R"(, {"type": "AudioSource"}]},
  {"name": "Crow", "components": [{"type": "CrowControl"}]},
  {"name": "Sparks", "active": false}
]})";
}

// Loading is left to Aim and not done in SetUp, because the scene depends on the tag under test.
// Until Aim has run, the three pointers are null.
class DoorButton : public testing::GameTest {
protected:
    // The targets are bare leaves (their clips' moving part is not built) and
    // the crouch button has no Button of its own.
    DoorButton() { ExpectWarnings({": no child \"Moving\"; that curve is skipped", "playerCrawl.btn1 on \"Crouch\": no object"}); }
    // Loads a scene with this tag in front of the view and runs one frame, in which the door
    // script looks ahead and shows or hides the button. The extra text adds components to the
    // target.
    void Aim(const std::string& tag, const std::string& extra = "") {
        Load(Scene(tag, extra));
        doors = Obj("Player")->GetComponent<openDoors>();
        target = Obj("Target");
        clips = target->GetComponent<Animation>();
        world.Step(0.02f);
    }
    // Calls the button's handler directly, so it works even while the button is hidden, which
    // several tests need. The handler only leaves a press pending; the door script acts on it in a
    // later frame, so a test has to step the world before it looks.
    void Press() { Obj("DoorButton")->GetComponent<pressOpenDoor>()->TaskOnClick(); }
    // Counts from the start of the test and not since the last press, so a second sound shows up
    // as 2.
    int Sound(const char* clip) { return world.GetModule<AudioSystem>().CountPlays(clip); }
    bool ButtonShows() { return Active("DoorButton"); }

    openDoors* doors = nullptr;
    GameObject* target = nullptr;
    Animation* clips = nullptr;
};

// One row of the table: with this tag in front of the view, a press must play this clip on the
// object that was hit.
struct ButtonCase {
    const char* tag;
    const char* clip;
    // If false, the clip is started again for as long as the press stays pending. Such a press
    // ends when the target's tag changes or the door's own script clears it, as the moving-door
    // test shows.
    bool oncePerPress;
    bool retags;  // the hit object is "Untagged" after acting
    const char* sound;  // "" for none
};
// GoogleTest finds this by argument type and uses it to print the row when a test fails; without
// it the report would show the raw bytes of the struct. It must stay in the same namespace as
// ButtonCase.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.tag; }

// The open and close pairs are plain rows, and the locked doors rattle once per press. The
// microwave door is the one plain row that retags its target, so it is the new tag that stops it
// from playing again. Tags whose press does more, such as showing a hint or destroying the target,
// have tests of their own below.
const ButtonCase kButtonRows[] = {
    {"innerdoorClosed", "InnerdoorOpen_d2", false, false, ""},
    {"innerdoorOpen", "InnerdoorClose_d2", false, false, ""},
    {"innerdoorLocked", "InnerdoorLocked_d2", true, false, ""},
    {"steeldoorLocked", "InnerdoorLocked_d2", true, false, ""},
    {"smalldoorClosed", "SmallDoorOpen_d1", false, false, ""},
    {"smalldoorOpen", "SmallDoorClose_d1", false, false, ""},
    {"innerdoorLockedRoof", "InnerdoorLocked_d2", true, false, ""},
    {"smalldoorLocked", "SmallDoorLocked", true, false, ""},
    {"garderobDoorV", "VgarderobDoorOpen", true, false, ""},
    {"garderobDoorH", "HgarderobDoorOpen", true, false, ""},
    {"vitrindoorRclosed", "VitrindoorHallOpen", false, false, ""},
    {"vitrindoorRopen", "VitrindoorHallClose", false, false, ""},
    {"vitrindoorLclosed", "VitrindoorHallLOpen", false, false, ""},
    {"vitrindoorLopen", "VitrindoorHallLClose", false, false, ""},
    {"vitrindoorVRLclosed", "VitrindoorVRLOpen", false, false, ""},
    {"vitrindoorVRLopen", "VitrindoorVRLClose", false, false, ""},
    {"vitrindoorVRRclosed", "VitrindoorVRROpen", false, false, ""},
    {"vitrindoorVRRopen", "VitrindoorVRRClose", false, false, ""},
    {"kylClosed", "KylOpen", false, false, ""},
    {"kylOpen", "KylClose", false, false, ""},
    {"kitchenDoor1Closed", "KitchenDoor1Open", false, false, ""},
    {"kitchenDoor1Open", "KitchenDoor1Close", false, false, ""},
    {"kitchenDoor2Closed", "KitchenDoor2Open", false, false, ""},
    {"kitchenDoor2Open", "KitchenDoor2Close", false, false, ""},
    {"loda1Closed", "Loda1Open", false, false, ""},
    {"loda1Open", "Loda1Close", false, false, ""},
    {"loda2Closed", "Loda2Open", false, false, ""},
    {"loda2Open", "Loda2Close", false, false, ""},
    {"garde1Closed", "Garde1Open_d1", false, false, ""},
    {"garde1Open", "Garde1Close_d1", false, false, ""},
    {"bakluckaClosed", "bakluckaOpen", false, false, ""},
    {"bakluckaOpen", "bakluckaClose", false, false, ""},
    {"motorhuvClosed", "motorhuvOpen", false, false, ""},
    {"motorhuvOpen", "motorhuvClose", false, false, ""},
    {"microdoor", "MicroDoorOpen", false, true, "microDoor"},
    {"prisondoorlocked", "prisondoorLocked", true, false, "doorLockedLjud"},
    {"handskfack", "handskfackOpen", true, true, "secretDoorButton"},
    {"burdoor", "BurDoorOpen", true, true, "burDoor"},
    {"gallerhole", "GallerHole", true, true, "moveGaller"},
};

// Adds the parameter to the ordinary fixture, so that DoorButton itself stays usable with TEST_F.
class DoorButtonRows : public DoorButton, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(DoorButtonRows, APressPlaysTheRowsClipPlainlyOrOncePerPress) {
    const ButtonCase& c = GetParam();
    Aim(c.tag);
    EXPECT_TRUE(ButtonShows());
    EXPECT_FALSE(clips->IsPlaying()) << "aiming alone plays nothing";
    Press();
    world.Step(0.02f);
    EXPECT_TRUE(clips->IsPlaying(c.clip));
    // An empty string ends at its first character, so this skips the rows that have no sound.
    if (*c.sound) EXPECT_EQ(Sound(c.sound), 1);
    // Held on for 2 s: a plain row plays again as long as the press is pending.
    clips->Stop();
    int framesPlaying = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step(0.02f);
        framesPlaying += clips->IsPlaying(c.clip);
    }
    // With the tag gone there is nothing left to press: the pending press is dropped, the button
    // hides and the clip stays stopped. A second press would do nothing, so these rows end here.
    if (c.retags) {
        EXPECT_EQ(target->tag(), "Untagged");
        EXPECT_FALSE(ButtonShows());
        EXPECT_FALSE(doors->openTheDoor);
        EXPECT_FALSE(clips->IsPlaying());
        return;
    }
    EXPECT_TRUE(ButtonShows());
    if (c.oncePerPress)
        EXPECT_EQ(framesPlaying, 0);
    else
        EXPECT_GT(framesPlaying, 90);
    if (*c.sound) EXPECT_EQ(Sound(c.sound), 1) << "one sound per press";
    // In a plain row the first press is still pending, so a second one would show nothing new.
    if (!c.oncePerPress) return;
    Press();  // a new press acts again
    world.Step(0.02f);
    EXPECT_TRUE(clips->IsPlaying(c.clip));
}

// The tag becomes the end of the test's name. GoogleTest wants these names unique and made of
// letters, digits and underscores, so a new row must not repeat a tag.
INSTANTIATE_TEST_SUITE_P(Tags, DoorButtonRows, ::testing::ValuesIn(kButtonRows),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.tag); });

TEST_F(DoorButton, NothingInFrontOrAFloorHidesTheButtonAndDropsThePress) {
    Aim("golv");
    // Made with the button already hidden, to see that such a press is thrown away and not kept
    // for the next door that comes into view.
    Press();
    world.Step(0.02f);
    EXPECT_FALSE(ButtonShows());
    EXPECT_FALSE(doors->openTheDoor);
    target->SetTag("innerdoorClosed");
    world.Step(0.02f);
    EXPECT_TRUE(ButtonShows());
    // An inactive target takes its collider out of the scene, so the view meets nothing at all.
    target->SetActive(false);  // nothing in front
    Press();
    world.Step(0.02f);
    EXPECT_FALSE(ButtonShows());
    EXPECT_FALSE(doors->openTheDoor);
    // Another tag leaves the button as it is.
    target->SetActive(true);
    // The button is hidden at this point, so a known tag has to bring it up first; otherwise the
    // unknown tag would have nothing to leave alone.
    target->SetTag("kylClosed");
    world.Step(0.02f);
    target->SetTag("somethingElse");
    world.Step(0.02f);
    EXPECT_TRUE(ButtonShows());
}

TEST_F(DoorButton, ACaughtPlayerGetsNoButtonAndNoRay) {
    Aim("innerdoorClosed");
    // Aim has already shown the button for this door, so its being hidden afterwards is the work
    // of this flag.
    doors->playerTaken = true;
    Press();
    RunFor(0.2);
    EXPECT_FALSE(ButtonShows());
    EXPECT_FALSE(clips->IsPlaying());
}

TEST_F(DoorButton, AMovingDoorIgnoresPresses) {
    ExpectWarnings({"OpenCloseDoors.Innerdoor on \"Target\": no object"});
    // Unlike the bare targets elsewhere, this one carries the door's own script, which takes the
    // tag away during the swing and sets the new one when the door has settled.
    Aim("innerdoorClosed", R"(, {"type": "OpenCloseDoors"})");
    Press();
    RunFor(0.04);
    EXPECT_EQ(target->tag(), "Untagged");
    EXPECT_FALSE(doors->openTheDoor) << "the moving door clears the press";
    EXPECT_FALSE(ButtonShows());
    // Pressed in mid-swing, with no usable tag in front. It must not start the closing clip.
    Press();
    RunFor(0.5);
    EXPECT_FALSE(clips->IsPlaying("InnerdoorClose_d2"));
    // Now 0.04 + 0.5 + 0.6 = 1.14 s after the first press, well past the end of the 0.5 s clip.
    RunFor(0.6);
    EXPECT_EQ(target->tag(), "innerdoorOpen");
    EXPECT_TRUE(ButtonShows());
    Press();  // once it stands open, a press closes it
    RunFor(0.04);
    EXPECT_TRUE(clips->IsPlaying("InnerdoorClose_d2"));
}

TEST_F(DoorButton, TheBootLidNeedsTheCarKey) {
    Aim("bakluckaLocked");
    Press();
    world.Step(0.02f);
    EXPECT_FALSE(clips->IsPlaying());
    EXPECT_TRUE(Active("NeedKey"));
    EXPECT_EQ(Sound("bakluckaLocked"), 1);
    RunFor(1.0);
    EXPECT_EQ(Sound("bakluckaLocked"), 1) << "once per press";
    // In all 0.02 + 1.0 + 2.0 = 3.02 s since the press, just past the 3.0 s for which the hint
    // stays.
    RunFor(2.0);
    EXPECT_FALSE(Active("NeedKey")) << "the hint goes after 3.0 s";
    EXPECT_FALSE(doors->textTimerOnOff);
    // Only the inventory changes. The target keeps its locked tag, so the same press now takes the
    // other branch.
    Obj("GameController")->GetComponent<InventoryController>()->havecarKey = true;
    Press();
    world.Step(0.02f);
    EXPECT_TRUE(clips->IsPlaying("bakluckaOpen"));
    EXPECT_FALSE(Active("NeedKey"));
}

TEST_F(DoorButton, TheHintShowsForThreeSeconds) {
    Aim("garageport");
    Press();
    world.Step(0.02f);
    EXPECT_TRUE(Active("GarageLocked"));
    // The hint is still up at 0.02 + 2.95 = 2.97 s and gone at 3.07 s, which brackets the 3.0 s.
    RunFor(2.95);
    EXPECT_TRUE(Active("GarageLocked"));
    RunFor(0.1);
    EXPECT_FALSE(Active("GarageLocked"));
}

TEST_F(DoorButton, ALockedGarageDoorShowsItsHintOncePerPressAnUnlockedOneOpensOnce) {
    Aim("garageport");
    Press();
    RunFor(1.0);
    EXPECT_TRUE(Active("GarageLocked"));
    EXPECT_EQ(Sound("brokenCarDoor"), 1);
    EXPECT_TRUE(Active("Target"));
    // True means unlocked here, whatever the name suggests; the press above, made while it was
    // still false, got the hint.
    doors->garageportLock = true;  // the padlock is off
    Press();
    world.Step(0.02f);
    // The moving door is a separate object from the target. The target is only what the view hits,
    // and it is destroyed once the door opens, so no second press can reach it.
    EXPECT_TRUE(Obj("GaragePort")->GetComponent<Animation>()->IsPlaying("garageportOpen"));
    EXPECT_EQ(Sound("garagePortSound"), 1);
    EXPECT_TRUE(Obj("CarSensor")->GetComponent<carFrontSensor>()->garagedoorOpen);
    RunFor(0.5);
    EXPECT_EQ(world.FindIncludingInactive("Target"), nullptr);
    EXPECT_EQ(Sound("garagePortSound"), 1) << "opens once";
    EXPECT_FALSE(ButtonShows()) << "the button goes with the destroyed door";
}

TEST_F(DoorButton, TheWindowJumpIsRefusedWhileCrouching) {
    // Expected warnings are given as parts of the text, so this one covers the window script's
    // fields whatever their names.
    ExpectWarnings({"PlayerWindowController."});  // the window is bare: only whether the jump starts is seen
    Aim("window");
    GameObject* climber = Obj("Climber");
    auto* crawl = Obj("Crouch")->GetComponent<playerCrawl>();
    Press();
    world.Step(0.02f);
    EXPECT_FALSE(ButtonShows()) << "not standing by the window";
    // True while the player crouches. It has to be cleared before a jump can start.
    crawl->PlayerHukarSig = true;
    doors->canJumpOut = true;
    Press();
    RunFor(0.2);
    EXPECT_TRUE(climber->activeSelf()) << "no climb while crouching";
    crawl->PlayerHukarSig = false;
    // canJumpOut is not set again here: the refused try must have left it standing.
    Press();
    RunFor(0.2);
    EXPECT_FALSE(climber->activeSelf()) << "climbing out";
    EXPECT_FALSE(doors->canJumpOut);
    EXPECT_FALSE(Active("Crouch"));
    EXPECT_FALSE(ButtonShows());
    // The climber is hidden during the climb. After 0.2 + 2.0 = 2.2 s he is back, standing at
    // PlayerOutPos.
    RunFor(2.0);
    EXPECT_TRUE(climber->activeSelf());
    EXPECT_FLOAT_EQ(climber->transform().position().x, 5.0f);
    doors->canJumpIn = true;
    Press();
    RunFor(0.2);
    EXPECT_FALSE(climber->activeSelf()) << "climbing back in";
    // The way in is over within 0.2 + 1.6 = 1.8 s and ends at PlayerInPos, x = -5.
    RunFor(1.6);
    EXPECT_TRUE(climber->activeSelf());
    EXPECT_FLOAT_EQ(climber->transform().position().x, -5.0f);
}

TEST_F(DoorButton, EachTryAtTheCrowHurtsAndTheNextComesTwoSecondsLater) {
    Aim("playersteal");
    auto* crow = Obj("Crow")->GetComponent<CrowControl>();
    auto* blood = Obj("GameController")->GetComponent<playerInBeartrap>();
    Press();
    world.Step(0.02f);
    EXPECT_TRUE(crow->playerSteal);
    EXPECT_TRUE(world.Find("Player/View")->GetComponent<Animation>()->IsPlaying("playerHurt"));
    EXPECT_EQ(blood->playerStuckCalls, 1);
    EXPECT_EQ(Sound("crowAttack"), 1);
    EXPECT_TRUE(doors->playerTrySteal);
    // The second press comes 1.52 s after the first try. At 1.92 s it must still be waiting and by
    // 2.07 s it must have acted without a further press, which brackets the 2 s.
    RunFor(1.5);
    Press();  // too soon: it waits until the crow has calmed down
    RunFor(0.4);
    EXPECT_EQ(Sound("crowAttack"), 1);
    EXPECT_TRUE(doors->playerTrySteal);
    RunFor(0.15);
    EXPECT_EQ(Sound("crowAttack"), 2);
    EXPECT_EQ(blood->playerStuckCalls, 2);
}

TEST_F(DoorButton, TheSecretDoorButtonThePictureLeverAndTheLooseCarDoor) {
    Aim("secretdoorbutton");
    Press();
    world.Step(0.02f);
    EXPECT_TRUE(Obj("SecretDoor")->GetComponent<Animation>()->IsPlaying("SecretDoorOpenLittle"));
    EXPECT_TRUE(Active("SecretTrigger"));
    EXPECT_EQ(Sound("secretDoorButton"), 1);
    EXPECT_EQ(target->tag(), "Untagged");

    // Retagged by hand to test the second row in the same scene. In both rows the clips play on
    // other objects and the target only loses its tag.
    target->SetTag("tavelspak");
    Press();
    world.Step(0.02f);
    EXPECT_TRUE(Obj("Lever")->GetComponent<Animation>()->IsPlaying("Tavelspak"));
    EXPECT_TRUE(Obj("Shelf")->GetComponent<Animation>()->IsPlaying("BookShelfMove"));
    EXPECT_EQ(Sound("bokhyllaLjud"), 1);
    EXPECT_EQ(target->tag(), "Untagged");
    EXPECT_FALSE(doors->openTheDoor);
}

TEST_F(DoorButton, TheLooseCarDoorFallsOffAndIsClearedAway) {
    // The body starts kinematic, so the door hangs still until the press lets it go.
    Aim("brokencardoor", R"(, {"type": "Rigidbody", "isKinematic": true}, {"type": "destroyCarDoor"})");
    Press();
    world.Step(0.02f);
    EXPECT_FALSE(target->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_EQ(target->tag(), "Untagged");
    EXPECT_TRUE(target->GetComponent<destroyCarDoor>()->destroyBrokenCardorr);
    EXPECT_EQ(Sound("brokenCarDoor"), 1);
    // Still there at 0.02 + 19.9 = 19.92 s and gone at 20.12 s, so it is cleared away 20 s after
    // the press. The lookup is by name because the target pointer is dead by then.
    RunFor(19.9);
    EXPECT_NE(world.FindIncludingInactive("Target"), nullptr);
    RunFor(0.2);
    EXPECT_EQ(world.FindIncludingInactive("Target"), nullptr);
}

TEST_F(DoorButton, TheOnScreenButtonIgnoresClicksOnceItsPressScriptIsGone) {
    Aim("innerdoorClosed");
    world.Step(0.02f);  // the shown button has started
    // Destroys the script alone; the Button next to it lives on and can still be clicked. The
    // click must then do nothing, neither reaching into the destroyed script nor leaving a press
    // pending.
    world.Destroy(Obj("DoorButton")->GetComponent<pressOpenDoor>());
    world.Step(0.02f);
    Obj("DoorButton")->GetComponent<Button>()->Click();
    EXPECT_FALSE(doors->openTheDoor);
}

TEST_F(DoorButton, TheOnScreenButtonPressesOnAClickATouchEndingOnItAndTheEKey) {
    Aim("innerdoorClosed");
    auto& input = world.GetModule<Input>();
    world.Step(0.02f);  // the shown button has started
    Obj("DoorButton")->GetComponent<Button>()->Click();
    // No step is needed here: the click runs the handler at once, and only acting on the press
    // waits for a frame.
    EXPECT_TRUE(doors->openTheDoor);
    doors->openTheDoor = false;
    // Set to the opposite of what the press must leave behind, so that the check below cannot pass
    // by itself.
    doors->playSound = true;
    // A full stroke, with one frame down and one frame up, so the key is not left held for the
    // touch part below.
    input.FeedKey(Key::E, true);
    world.Step(0.02f);
    input.FeedKey(Key::E, false);
    world.Step(0.02f);
    EXPECT_TRUE(clips->IsPlaying("InnerdoorOpen_d2"));
    EXPECT_FALSE(doors->playSound);
    // A finger lifted on the button.
    doors->openTheDoor = false;
    Rect area = Obj("DoorButton")->GetComponent<RectTransform>()->ScreenRect();
    // The middle of the button, so the touch hits it whatever its size.
    Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
    // Down and up must carry the same finger number, 7, to count as one touch.
    input.FeedTouchDown(7, centre);
    world.Step(0.02f);
    EXPECT_FALSE(doors->openTheDoor) << "a finger coming down does not press yet";
    input.FeedTouchUp(7, centre);
    world.Step(0.02f);
    EXPECT_TRUE(doors->openTheDoor);
}

// Walking up to the crack the button opened swings the secret door open, once.
TEST_F(DoorButton, TheOpenedCrackSwingsTheSecretDoorOpenWhenThePlayerWalksUp) {
    // A scene of its own, loaded without Aim, so the fixture's pointers stay null here. The
    // trigger's doorTrigger names the trigger's own object.
    Load(R"({"assets": {"clip": {"SecretDoorOpen": {"length": 1, "wrap": "once", "curves": [{"rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]}}},
      "objects": [
      {"name": "Player", "tag": "Player", "position": [0, 1.4, -10], "components": [{"type": "CharacterController", "height": 2, "radius": 0.3}]},
      {"name": "SecretDoor", "components": [{"type": "Animation", "playOnEnable": false, "clips": ["SecretDoorOpen"]}],
       "children": [{"name": "Creak", "active": false}]},
      {"name": "Crack", "position": [0, 1.2, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2.4, 1]},
         {"type": "openSecretDoorTrigger", "door": "SecretDoor", "doorljud": "SecretDoor/Creak", "doorTrigger": "Crack"}]}]})");
    RunFor(0.1);
    EXPECT_FALSE(Obj("SecretDoor")->GetComponent<Animation>()->IsPlaying());
    GameObject* player = Obj("Player");
    // The player is switched off while being moved, so that the controller starts afresh at the
    // new place, inside the crack's volume.
    player->SetActive(false);
    player->transform().SetPosition({0, 1.4f, 0});
    player->SetActive(true);
    RunFor(0.1);
    EXPECT_TRUE(Obj("SecretDoor")->GetComponent<Animation>()->IsPlaying("SecretDoorOpen"));
    EXPECT_TRUE(world.FindIncludingInactive("Creak")->activeInHierarchy());
    // The trigger's object is destroyed, so walking through the same place again cannot start the
    // door a second time.
    EXPECT_EQ(world.FindIncludingInactive("Crack"), nullptr);
}

}  // namespace
}  // namespace morva
