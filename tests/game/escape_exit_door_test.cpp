// The exit door: which extra locks each difficulty puts on it and which
// removed locks it then needs, where the code note and the battery go, the
// option turned on in the middle of a game, Morva gone in practice, and the
// way out on a hand-driven clock.
#include <ostream>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphics.h"
#include "game/common/settings_keys.h"
#include "game/escape/door_button.h"
#include "game/escape/exit_door.h"
#include "game/player/camera_look.h"
#include "game/player/pickup.h"
#include "game/player/sound_effects.h"
#include "player_fixture.h"

namespace morva {
namespace {

// An object list without its brackets, handed to LoadPlayer. The locks, notes and batteries start
// inactive, so one found active later was switched on during the test. The strings in the
// CheckExitDoor component are object names or paths and must match the objects above. EnemyAIMorva
// starts disabled.
const char* kDoorObjects = R"(
  {"name": "extraLock", "active": false}, {"name": "extraLockHard", "active": false},
  {"name": "extraLockExtreme", "active": false},
  {"name": "padlockCodePL1", "active": false}, {"name": "padlockCodePL2", "active": false},
  {"name": "padlockCodePL3", "active": false}, {"name": "padlockCodePL4", "active": false},
  {"name": "padlockCodePL5", "active": false},
  {"name": "battery1", "active": false}, {"name": "battery2", "active": false}, {"name": "battery3", "active": false},
  {"name": "battery4", "active": false}, {"name": "battery5", "active": false},
  {"name": "MorvaFigure", "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.8},
                                         {"type": "EnemyAIMorva", "enabled": false}],
   "position": [20, 1, 20], "children": [
    {"name": "MorvaSkin", "components": [{"type": "MeshRenderer", "mesh": "box"}]}, {"name": "MorvaBone"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "BlackScreen", "components": [{"type": "Image", "color": [0, 0, 0, 0]}]},
    {"name": "CantopenDoorYetText", "active": false}, {"name": "swipe"}, {"name": "joystick"},
    {"name": "crouchButton"}, {"name": "trapButton"},
    {"name": "trapBar", "children": [{"name": "removeBar", "components": [{"type": "Image"}]}]}]},
  {"name": "Ray", "components": [{"type": "PickUp", "gameController": "GameController"}, {"type": "openDoors"}]},
  {"name": "GameController", "components": [
    {"type": "InventoryController", "CantopenDoorYetText": "HUD/CantopenDoorYetText"},
    {"type": "CheckExitDoor", "extraLock": "extraLock", "extraLockHard": "extraLockHard",
     "extraLockExtreme": "extraLockExtreme",
     "padlockCodePL1": "padlockCodePL1", "padlockCodePL2": "padlockCodePL2", "padlockCodePL3": "padlockCodePL3",
     "padlockCodePL4": "padlockCodePL4", "padlockCodePL5": "padlockCodePL5",
     "battery1": "battery1", "battery2": "battery2", "battery3": "battery3", "battery4": "battery4",
     "battery5": "battery5", "CantopenDoorYetText": "HUD/CantopenDoorYetText",
     "Morva": "MorvaFigure", "MorvaSkin": "MorvaFigure/MorvaSkin", "MorvaBone": "MorvaFigure/MorvaBone",
     "player": "Player", "footstepScriptHolder": "Player/Head/Main Camera",
     "swipe": "HUD/swipe", "joystick": "HUD/joystick", "crouchButton": "HUD/crouchButton",
     "trapButton": "HUD/trapButton", "trapBar": "HUD/trapBar", "removeBar": "HUD/trapBar/removeBar",
     "dooropener": "Ray", "seeHolder": "Ray", "soundHolder": "Sounds", "blackScreenTexture": "HUD/BlackScreen"}]})";

// The locks a player removes, each one flag of the door.
enum Flag { kLamp1, kLamp2, kPlank1, kPlank2, kPadlock, kCode, kBattery, kLever, kFlagCount };
// Indexed by Flag, so the order must be that of the enum; the names appear only in failure
// messages.
const char* kFlagNames[] = {"lampa1ok", "lampa2ok", "planka1Bort", "planka2Bort", "hangLockBort",
                            "DpadlockBort", "batteryLockOk", "extremeLockOk"};

// Returns a reference so that Remove can write through it. The default case serves kLever; a new
// flag needs its own case, or it would land on extremeLockOk.
bool& FlagOf(CheckExitDoor& door, Flag f) {
    switch (f) {
        case kLamp1: return door.lampa1ok;
        case kLamp2: return door.lampa2ok;
        case kPlank1: return door.planka1Bort;
        case kPlank2: return door.planka2Bort;
        case kPadlock: return door.hangLockBort;
        case kCode: return door.DpadlockBort;
        case kBattery: return door.batteryLockOk;
        default: return door.extremeLockOk;
    }
}

// Each list holds the one before it plus one extra lock: five flags here, six with the code, seven
// with the battery and eight with the lever, which is all of them.
const std::vector<Flag> kBasic = {kLamp1, kLamp2, kPlank1, kPlank2, kPadlock};
const std::vector<Flag> kWithCode = {kLamp1, kLamp2, kPlank1, kPlank2, kPadlock, kCode};
const std::vector<Flag> kWithBattery = {kLamp1, kLamp2, kPlank1, kPlank2, kPadlock, kCode, kBattery};
const std::vector<Flag> kEvery = {kLamp1, kLamp2, kPlank1, kPlank2, kPadlock, kCode, kBattery, kLever};

class ExitDoor : public testing::PlayerTest {
protected:
    // The item and door rays and their buttons, and the look script's
    // references, are not built here: only what the door switches is seen.
    ExitDoor() {
        // Said in the constructor, before anything is loaded, so it holds for each suite built on
        // this fixture.
        ExpectWarnings({"PickUp.SeeRay on \"Ray\": no object", "openDoors.doorRay on \"Ray\": no object",
                        "PickUp.pickUpButton on \"Ray\": no object", "openDoors.openDoorButton on \"Ray\": no object",
                        "CameraFollowExample."});
    }
    // The settings are written before the load because they decide which locks the door places at
    // its first frame; the tests look at the locks right after this call. The default group 3
    // gives the note padlockCodePL4 and battery4.
    void SetUpDoor(int diff, int option, int group = 3) {
        SetSetting(keys::DiffData, diff);
        SetSetting(keys::twoLocksOnOff, option);
        SetSetting(keys::randomNR, group);
        LoadPlayer({0, 1.4f, 0}, kDoorObjects);
        // The door's sound: any clip of the rig will do.
        auto* bank = world.Find("Sounds")->GetComponent<soundEffects>();
        // The opening test counts this substitute under the name "Land".
        bank->exitDoorOpen = bank->landSound;
        // The view's look script, which the door finds on "Main Camera" by its name.
        look = camera->AddComponent<CameraFollowExample>();
        door = world.Find("GameController")->GetComponent<CheckExitDoor>();
        ray = world.Find("Ray")->GetComponent<PickUp>();
        doors = world.Find("Ray")->GetComponent<openDoors>();
    }
    // Sets exactly the flags in `set`, clears the others.
    void Remove(const std::vector<Flag>& set) {
        // Clearing first keeps a flag from an earlier call from standing in for the one that a
        // round leaves out.
        for (int f = 0; f < kFlagCount; ++f) FlagOf(*door, Flag(f)) = false;
        for (Flag f : set) FlagOf(*door, f) = true;
    }
    // Every needed flag missing in turn keeps the door shut; all of them open it.
    void ExpectNeeds(const std::vector<Flag>& needed) {
        // For kWithCode this makes six rounds with five flags set, and then one with all six. The
        // rounds show that each flag is needed; the last check shows that the set is enough, since
        // the flags outside it are clear.
        for (size_t skip = 0; skip < needed.size(); ++skip) {
            std::vector<Flag> some;
            for (size_t i = 0; i < needed.size(); ++i)
                if (i != skip) some.push_back(needed[i]);
            Remove(some);
            EXPECT_FALSE(door->DoorCanOpen()) << "opens without " << kFlagNames[needed[skip]];
        }
        Remove(needed);
        EXPECT_TRUE(door->DoorCanOpen()) << "shut with every needed lock removed";
    }

    CheckExitDoor* door = nullptr;
    PickUp* ray = nullptr;
    openDoors* doors = nullptr;
    CameraFollowExample* look = nullptr;
};

// ------------------------------------------------------------ difficulty table

struct DiffCase {
    // Also becomes the test's name, so it may hold only letters, digits and underscores and must
    // be unique.
    const char* name;
    int diff, option;
    bool code, battery, lever;   // extra locks active after the first frame
    std::vector<Flag> needed;    // empty and `never`: the door stays shut
    bool never = false;
};
void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }

class ExitDoorDifficulty : public ExitDoor, public ::testing::WithParamInterface<DiffCase> {};

TEST_P(ExitDoorDifficulty, PlacesItsLocksAtTheFirstFrameAndNeedsThem) {
    const DiffCase& c = GetParam();
    SetUpDoor(c.diff, c.option);
    EXPECT_EQ(Active("extraLock"), c.code);
    EXPECT_EQ(Active("extraLockHard"), c.battery);
    EXPECT_EQ(Active("extraLockExtreme"), c.lever);
    // This flag goes with the code lock alone, whatever the battery and lever locks do.
    EXPECT_EQ(door->extraLockPlaced, c.code);
    // In an unknown mode the door stays shut even with all eight flags set.
    if (c.never) {
        Remove(kEvery);
        EXPECT_FALSE(door->DoorCanOpen());
        return;
    }
    ExpectNeeds(c.needed);
}

// With the option on, each of the five known modes has all three extra locks and needs all eight
// flags; for extreme that changes nothing. With it off, easy needs five flags, normal and practice
// six, hard seven and extreme eight. Mode 7 lies outside the known 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, ExitDoorDifficulty,
    ::testing::Values(DiffCase{"normal", 0, 0, true, false, false, kWithCode},
                      DiffCase{"normal_both_locks", 0, 1, true, true, true, kEvery},
                      DiffCase{"easy", 1, 0, false, false, false, kBasic},
                      DiffCase{"easy_both_locks", 1, 1, true, true, true, kEvery},
                      DiffCase{"hard", 2, 0, true, true, false, kWithBattery},
                      DiffCase{"hard_both_locks", 2, 1, true, true, true, kEvery},
                      DiffCase{"extreme", 3, 0, true, true, true, kEvery},
                      DiffCase{"extreme_both_locks", 3, 1, true, true, true, kEvery},
                      DiffCase{"practice", 4, 0, true, false, false, kWithCode},
                      DiffCase{"practice_both_locks", 4, 1, true, true, true, kEvery},
                      DiffCase{"unknown_mode", 7, 0, false, false, false, {}, true},
                      DiffCase{"unknown_mode_both_locks", 7, 1, false, false, false, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The option turned on after the set-up: a lock never placed is not asked for.
struct LateOptionCase {
    const char* name;
    int diff;
    std::vector<Flag> needed;
};
void PrintTo(const LateOptionCase& c, std::ostream* os) { *os << c.name; }

class ExitDoorLateOption : public ExitDoor, public ::testing::WithParamInterface<LateOptionCase> {};

TEST_P(ExitDoorLateOption, NeedsOnlyTheLocksOnTheDoor) {
    const LateOptionCase& c = GetParam();
    SetUpDoor(c.diff, 0);
    // The locks were placed with the option off. A few frames later the door must still ask only
    // for those: normal opens with six flags, although the option set from the start would have
    // demanded eight.
    SetSetting(keys::twoLocksOnOff, 1);
    RunFor(0.1);
    EXPECT_FALSE(Active("extraLockExtreme"));
    ExpectNeeds(c.needed);
}

// Easy is left out because it does place its locks when the option comes on, as the next test
// shows. Extreme has all three from the start, so the option could add nothing.
INSTANTIATE_TEST_SUITE_P(AfterTheSetUp, ExitDoorLateOption,
                         ::testing::Values(LateOptionCase{"normal", 0, kWithCode},
                                           LateOptionCase{"hard", 2, kWithBattery},
                                           LateOptionCase{"practice", 4, kWithCode}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitDoor, EasyPlacesAllThreeLocksWhenTheOptionComesOnMidGame) {
    SetUpDoor(1, 0);
    RunFor(1.0);
    // easyDiff does not mean that the mode is easy: it is false here in easy mode and true only
    // after the late option has placed the locks.
    EXPECT_FALSE(door->easyDiff);
    EXPECT_FALSE(Active("extraLock"));
    SetSetting(keys::twoLocksOnOff, 1);
    RunFor(0.04);
    EXPECT_TRUE(door->easyDiff);
    EXPECT_TRUE(Active("extraLock"));
    EXPECT_TRUE(Active("extraLockHard"));
    EXPECT_TRUE(Active("extraLockExtreme"));
    ExpectNeeds(kEvery);
}

// ------------------------------------------------------------ note and battery places

struct PlaceCase {
    int group;
    const char* note;     // nullptr: none
    const char* battery;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << "randomNR " << c.group; }

class ExitDoorPlaces : public ExitDoor, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ExitDoorPlaces, TheGroupPicksOneNoteAndOneBattery) {
    const PlaceCase& c = GetParam();
    SetUpDoor(3, 0, c.group);  // extreme places both
    for (int i = 1; i <= 5; ++i) {
        const std::string note = "padlockCodePL" + std::to_string(i), battery = "battery" + std::to_string(i);
        // The null check comes first because a std::string must not be compared with a null
        // pointer, which group 0 has in both columns. Going through all five objects also shows
        // that the others stay off.
        EXPECT_EQ(Active(note.c_str()), c.note && note == c.note) << note;
        EXPECT_EQ(Active(battery.c_str()), c.battery && battery == c.battery) << battery;
    }
}

// The groups run one behind the objects: 1 gives number 2, 4 gives number 5, and 5 wraps round to
// number 1. Group 0 places neither.
INSTANTIATE_TEST_SUITE_P(RandomNR, ExitDoorPlaces,
                         ::testing::Values(PlaceCase{0, nullptr, nullptr}, PlaceCase{1, "padlockCodePL2", "battery2"},
                                           PlaceCase{2, "padlockCodePL3", "battery3"},
                                           PlaceCase{3, "padlockCodePL4", "battery4"},
                                           PlaceCase{4, "padlockCodePL5", "battery5"},
                                           PlaceCase{5, "padlockCodePL1", "battery1"}),
                         [](const auto& info) { return "group" + std::to_string(info.param.group); });

// ------------------------------------------------------------ practice

TEST_F(ExitDoor, PracticeTakesHerColliderSkinAndBonesAway) {
    SetUpDoor(4, 0);
    GameObject* figure = world.Find("MorvaFigure");
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(door->practiseDiff);
    EXPECT_FALSE(figure->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(world.FindIncludingInactive("MorvaSkin")->GetComponent<MeshRenderer>()->enabled());
    // The collider and the skin lose only their component, while the bones are switched off as an
    // object.
    EXPECT_FALSE(Active("MorvaBone"));
}

// ------------------------------------------------------------ the way out

TEST_F(ExitDoor, TooEarlyShowsTheHintForTwoSecondsAndNothingElse) {
    SetUpDoor(0, 0);
    Remove(kBasic);  // the code padlock is still on
    // The routine runs up to its first wait inside StartRoutine, so the hint is there before
    // another frame has passed.
    door->StartRoutine(door->openExitdoor());
    EXPECT_TRUE(Active("CantopenDoorYetText"));
    EXPECT_TRUE(ray->textTimerOnOff);
    EXPECT_FALSE(ray->playerTaken);
    EXPECT_FALSE(doors->playerTaken);
    EXPECT_FLOAT_EQ(controller->forwardSpeed, 5);
    RunFor(1.9);
    EXPECT_TRUE(Active("CantopenDoorYetText"));
    RunFor(0.2);
    EXPECT_FALSE(Active("CantopenDoorYetText"));
    EXPECT_TRUE(Active("joystick"));
    EXPECT_FLOAT_EQ(world.Find("BlackScreen")->GetComponent<Image>()->alpha(), 0);
    // By the end about 7.1 s have gone by, more than the five after which a real opening loads
    // "EndScene", so the refused try has left nothing running that changes the scene.
    RunFor(5);
    EXPECT_EQ(world.sceneName(), "");  // still the fixture
    // The key can be used again once the lock is gone.
    door->DpadlockBort = true;
    door->StartRoutine(door->openExitdoor());
    EXPECT_TRUE(ray->playerTaken);
}

TEST_F(ExitDoor, OpeningStopsEverythingAtOnceBlacksOutAndLoadsTheEnding) {
    SetUpDoor(0, 0);
    Remove(kWithCode);
    auto* her = world.Find("MorvaFigure")->GetComponent<EnemyAIMorva>();
    // The scene has her script disabled, so it is enabled first; otherwise the check that the
    // opening disables it would prove nothing.
    her->SetEnabled(true);
    const double t0 = world.time();
    door->StartRoutine(door->openExitdoor());
    // Everything from here to the sound is checked with no step in between: it has to happen
    // inside StartRoutine and not a frame later.
    EXPECT_FALSE(her->enabled());
    EXPECT_FLOAT_EQ(controller->forwardSpeed, 0);
    EXPECT_FLOAT_EQ(controller->backwardSpeed, 0);
    EXPECT_FLOAT_EQ(controller->sidestepSpeed, 0);
    EXPECT_FALSE(look->enabled());
    EXPECT_EQ(door->playerStop.get(), camera);
    for (const char* c : {"swipe", "joystick", "crouchButton", "trapButton", "trapBar"}) EXPECT_FALSE(Active(c)) << c;
    // removeBar is a child of trapBar, which has just been switched off, so the search has to
    // include inactive objects.
    EXPECT_FLOAT_EQ(world.FindIncludingInactive("removeBar")->GetComponent<Image>()->fillAmount(), 0);
    EXPECT_TRUE(ray->playerTaken);
    EXPECT_TRUE(doors->playerTaken);
    EXPECT_EQ(audio().CountPlays("Land"), 1);
    // The times count from t0: black by 0.1 s, still in the fixture at 4.9 s, and in the ending
    // just after 5.0 s.
    RunUntil(t0 + 0.1);
    EXPECT_FLOAT_EQ(world.Find("BlackScreen")->GetComponent<Image>()->alpha(), 1);
    RunUntil(t0 + 4.9);
    EXPECT_EQ(world.sceneName(), "");  // still the fixture
    RunUntil(t0 + 5.0 + 0.01);
    EXPECT_EQ(world.sceneName(), "EndScene");
}

TEST_F(ExitDoor, AnUnknownModeKeepsTheDoorShutWithoutAWord) {
    SetUpDoor(7, 0);
    Remove(kEvery);
    // With all flags set, only the mode keeps the door shut. Unlike a try that comes too early in
    // a known mode, this one gives no hint.
    door->StartRoutine(door->openExitdoor());
    EXPECT_FALSE(Active("CantopenDoorYetText"));
    EXPECT_FALSE(ray->playerTaken);
    // Longer than the five seconds a real opening takes, so a late scene change would show.
    RunFor(5.5);
    EXPECT_EQ(world.sceneName(), "");  // still the fixture
}

}  // namespace
}  // namespace morva
