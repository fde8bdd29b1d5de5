// The start of every day: set-up by mode, placement groups, the wake-up
// timings, later days, the extra day and the hand-over to the game over.
#include <map>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/day_start.h"
#include "game/daycycle/scene_holders.h"
#include "game/enemy/perception.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/weapon_reactions.h"
#include "game/player/fps_controller.h"
#include "game_fixture.h"

namespace morva {
namespace {

// Builds the objects of five placement groups as inactive scene roots, 7 + 5 + 6 + 7 + 7 = 32 in
// all. Each entry ends in a comma, so the text fits only where another object follows it in the
// list.
std::string GroupObjects() {
    static const int sizes[] = {7, 5, 6, 7, 7};
    std::string out;
    for (int g = 1; g <= 5; ++g)
        for (int i = 1; i <= sizes[g - 1]; ++i) {
            // The first object of a group has the bare name and the rest are numbered from 2:
            // group 2 gives "OP2", "OP2_2" and so on up to "OP2_5".
            std::string name = "OP" + std::to_string(g) + (i == 1 ? "" : "_" + std::to_string(i));
            out += R"({"name": ")" + name + R"(", "active": false},)";
        }
    return out;
}

// Wires each group object to the startNewDay field of the same name. The sizes must match those in
// GroupObjects, or a field would name an object that the scene does not hold. The trailing comma
// again expects another field after it.
std::string GroupFields() {
    static const int sizes[] = {7, 5, 6, 7, 7};
    std::string out;
    for (int g = 1; g <= 5; ++g)
        for (int i = 1; i <= sizes[g - 1]; ++i) {
            std::string name = "OP" + std::to_string(g) + (i == 1 ? "" : "_" + std::to_string(i));
            out += "\"" + name + "\": \"" + name + "\", ";
        }
    return out;
}

// The game controller and everything its day start touches.
std::string DayScene() {
    // The two strings grow side by side: images holds the title objects that go under the canvas,
    // fields the startNewDay entries that point at them.
    std::string images;
    std::string fields;
    for (const char* d : {"day1", "day2", "day3", "day4", "day5", "day6", "day5LastDay"}) {
        // Each title is a pair: the outer "day1Text" is what gets switched on and off, while its
        // child "day1" carries the Image that fades, starting at alpha 0. The tests therefore read
        // activity from the one and alpha from the other.
        images += std::string(R"({"name": ")") + d + R"(Text", "children": [{"name": ")" + d +
                  R"(", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]}]},)";
        fields += std::string("\"") + d + "\": \"" + d + "\", \"" + d + "Text\": \"" + d + "Text\", ";
    }
    // Player starts inactive and EnemyAIMorva starts disabled, so a test can tell how far the
    // wake-up has come by looking at those two. The three bed clips last one second and move
    // nothing, which leaves the timing to the day start itself.
    return std::string(R"({"assets": {"clip": {
        "PlayerInBed": {"length": 1, "wrap": "once", "curves": []},
        "PlayerInBed2": {"length": 1, "wrap": "once", "curves": []},
        "PlayerInBed3": {"length": 1, "wrap": "once", "curves": []}}},
    "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)") + images + R"(
        {"name": "BlackScreen", "components": [{"type": "Image", "color": [0, 0, 0, 1]}]},
        {"name": "joystick", "active": false, "children": [
          {"name": "Stick", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
          {"name": "Ring", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]}]},
        {"name": "crouchButton", "active": false}, {"name": "optionButton", "active": false},
        {"name": "allBedButtons", "active": false}, {"name": "mittPrick", "active": false},
        {"name": "haveToLeaveText", "active": false},
        {"name": "ExtraDayMessage", "components": [{"type": "Image"}, {"type": "MorvaGoneText", "text": "ExtraDayMessage"}]}
      ]},
      {"name": "PlayerCamInBed", "components": [{"type": "Animation", "playOnEnable": false,
                                                 "clips": ["PlayerInBed", "PlayerInBed2", "PlayerInBed3"]}]},
      {"name": "Player", "active": false, "components": [{"type": "FPSControllerNEW"}],
       "children": [{"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "Footsteps"}]}]},
      {"name": "Morva", "components": [{"type": "EnemyAIMorva", "enabled": false}],
       "children": [{"name": "MorvaEye", "components": [{"type": "EnemyEye", "seeRange": 5}]},
                    {"name": "MorvaEyeColor", "components": [{"type": "MeshRenderer", "materials": [{"color": [1, 0, 0]}]}]}]},
      {"name": "KnarrandeGolv", "active": false}, {"name": "KnarrandeGolvExtreme", "active": false},
      {"name": "tavla", "active": false}, {"name": "MorvaMessage", "active": false},
      {"name": "tavelBitPlace1", "active": false}, {"name": "tavelBitPlace2", "active": false},
      {"name": "tavelBitPlace3", "active": false},
      {"name": "bloodHanging", "active": false}, {"name": "rats", "active": false},
      {"name": "bloodOnBed", "active": false}, {"name": "bloodscreenDay4", "active": false},
      {"name": "musicHolder", "active": false}, {"name": "musicHolderNightmare", "active": false},
      {"name": "kliverUrBedLjud", "active": false},
      {"name": "doorRoom2", "tag": "innerdoorClosed"},
      {"name": "SensitivityHolder", "components": [{"type": "saveSensitivityData"}]},
      {"name": "Ambience", "components": [{"type": "backgroundSound"}]},
      {"name": "TeddyPos", "position": [4, 0, 2]},
      )" + GroupObjects() + R"(
      {"name": "GameController", "components": [
        {"type": "playerDead"},
        {"type": "startNewDay", "fadeTextSpeed": 1, "blackScreenTexture": "BlackScreen", )" + fields + R"(
         "animationHolder": "PlayerCamInBed", "playerInBed": "PlayerCamInBed", "Player": "Player",
         "playerCam": "Main Camera", "clipPlaneHolder": "Main Camera", "joystick": "joystick",
         "joystickTexture": "Stick", "joystickRingTexture": "Ring", "crouchButton": "crouchButton",
         "optionButton": "optionButton", "allBedButtons": "allBedButtons", "mittPrick": "mittPrick",
         "Morva": "Morva", "MorvaEye": "MorvaEye", "MorvaEyeColor": "MorvaEyeColor", "doorRoom2": "doorRoom2",
         "gameController": "GameController", "soundHolder2": "Ambience",
         "musicHolder": "musicHolder", "musicHolderNightmare": "musicHolderNightmare",
         "kliverUrBedLjud": "kliverUrBedLjud", "haveToLeaveText": "haveToLeaveText",
         "KnarrandeGolv": "KnarrandeGolv", "KnarrandeGolvExtreme": "KnarrandeGolvExtreme",
         "savedValue": "SensitivityHolder", )" + GroupFields() + R"(
         "tavla": "tavla", "tavelBitPlace1": "tavelBitPlace1", "tavelBitPlace2": "tavelBitPlace2",
         "tavelBitPlace3": "tavelBitPlace3", "playerGetExtraDay": "ExtraDayMessage",
         "Teddy": "template:Teddy", "TeddyPos": "TeddyPos", "MorvaMessage": "MorvaMessage",
         "bloodHanging": "bloodHanging", "rats": "rats", "bloodOnBed": "bloodOnBed",
         "bloodscreenDay4": "bloodscreenDay4"}]}
    ],
    "templates": [{"name": "Teddy"}]})";
}

// Stands in for the day end: runs newDay as its own routine, as the day end does.
class DayEndStandIn : public Behaviour {};

class DayStart : public testing::GameTest {
protected:
    // Her eye, she and the player are here to be reset each morning, not to
    // see or walk; the wake-up sting has no sound bank.
    DayStart() {
        // DayScene leaves these fields without an object, so loading it reports them. A field that
        // gets wired in the scene later should lose its entry here, and a new unwired one needs
        // its own.
        ExpectWarnings({"EnemyEye.myTransform on", "EnemyEye.target on", "EnemyEye.cam on", "EnemyEye.morva on",
                        "EnemyAIMorva.playerPos on \"Morva\": no object", "FPSControllerNEW.character on \"Player\": no object",
                        "startNewDay.soundHolder on \"GameController\": no object"});
    }
    // Loads the scene, then looks up the day start in it, so day and runner are null until this
    // has run. Settings that a test wants to take effect at set-up must be stored before the call.
    // A failed ASSERT in here only leaves this helper, not the test that called it.
    void Start(uint64_t seed = 7) {
        Load(DayScene(), seed);
        day = world.Find("GameController")->GetComponent<startNewDay>();
        ASSERT_NE(day, nullptr);
        runner = world.Find("GameController")->AddComponent<DayEndStandIn>();
    }
    // Runs the day-1 wake-up to its end (the enemy switched on).
    void WakeUp() { RunUntil(25); }
    // Starts the next day as the day end would, and runs it to its end.
    void NextDay() {
        // Twenty seconds cover a later morning, which is started while the game is already
        // running. The first morning has its own, longer wait in WakeUp.
        runner->StartRoutine(day->newDay());
        RunFor(20);
    }
    // Counts the active roots of one group. The rfind at position 0 is a prefix test, and the
    // length or underscore check keeps a longer number out: for group 1, "OP1" and "OP1_2" count
    // but a name such as "OP12" would not.
    int ActiveGroupObjects(int group) {
        int count = 0;
        for (GameObject* o : world.Roots())
            if (o->name().rfind("OP" + std::to_string(group), 0) == 0 && o->activeSelf() &&
                (o->name().size() == 3 || o->name()[3] == '_'))
                ++count;
        return count;
    }
    startNewDay* day = nullptr;
    DayEndStandIn* runner = nullptr;
};

// What the house should look like after set-up in one mode. piecePlace means that exactly one of
// the three tavelBitPlace objects is on, without saying which.
struct ModeCase {
    int mode;
    bool boards, extremeBoards, frame, message, piecePlace, fog;
};

TEST_F(DayStart, SetUpSwitchesTheHouseForEachMode) {
    const ModeCase cases[] = {
        {0, true, false, true, false, true, false},   // Normal
        {1, false, false, true, false, true, false},  // Easy
        {2, true, false, false, false, false, false}, // Hard
        {3, false, true, false, false, false, true},  // Extreme
        {4, true, false, true, true, true, false},    // Practice
        {9, false, false, false, false, false, false} // unknown: nothing
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // Each mode gets a world of its own, as objects switched on for one mode would otherwise
        // still be on when the next is checked.
        World fresh;
        fresh.MakeCurrent();
        SetSetting(keys::DiffData, c.mode);
        // The fog setting is stored as 1 for mode 3 and 0 for the others, so the fog column tests
        // that mode 3 obeys it, not what another mode does with it turned on.
        SetSetting(keys::fogOnExtreme, c.mode == 3 ? 1 : 0);
        ASSERT_TRUE(SceneLoader(fresh).LoadText(DayScene(), "fixture.json").ok);
        // Loading alone is not enough: the set-up is checked after one step has let the components
        // run.
        fresh.Step(0.02f);
        // The lookup has to include inactive objects, since nearly everything checked here starts
        // switched off. The result is used without a null check, so a name missing from DayScene
        // would crash the test and not just fail it.
        auto active = [&](const char* n) { return fresh.FindIncludingInactive(n)->activeSelf(); };
        EXPECT_EQ(active("KnarrandeGolv"), c.boards);
        EXPECT_EQ(active("KnarrandeGolvExtreme"), c.extremeBoards);
        EXPECT_EQ(active("tavla"), c.frame);
        EXPECT_EQ(active("MorvaMessage"), c.message);
        // The three bools add up to the number of places switched on, so 1 means that one was
        // picked and 2 would show a second left on.
        int places = active("tavelBitPlace1") + active("tavelBitPlace2") + active("tavelBitPlace3");
        EXPECT_EQ(places, c.piecePlace ? 1 : 0);
        EXPECT_EQ(fresh.renderSettings().fog, c.fog);
        EXPECT_EQ(fresh.Find("GameController")->GetComponent<startNewDay>()->daysCounter, 1);
    }
    // The worlds of the loop are gone by now, so the fixture's own world has to be made current
    // again before the test ends.
    world.MakeCurrent();
}

// Plays the start of seven games in separate worlds. Only the stored settings pass from one to the
// next, so they alone carry the choice of group along.
TEST_F(DayStart, FirstGameUsesTheSameGroupTwiceThenAdvancesAndWraps) {
    std::vector<int> groups;
    for (int game = 0; game < 7; ++game) {
        World w;
        // With the same seed for every game, a fresh draw each time would keep giving the same
        // group. An advance must therefore come from the stored number.
        w.random().Seed(11);
        ASSERT_TRUE(SceneLoader(w).LoadText(DayScene(), "fixture.json").ok);
        w.Step(0.02f);
        int used = 0;
        for (int g = 1; g <= 5; ++g)
            if (w.FindIncludingInactive(("OP" + std::to_string(g)).c_str())->activeSelf()) {
                // used is still 0 unless an earlier group was also found active, so this catches
                // two groups in one house.
                EXPECT_EQ(used, 0) << "two groups on";
                used = g;
            }
        groups.push_back(used);
    }
    world.MakeCurrent();
    int r = groups[0];
    // Zero would mean that no group was switched on, and the sequence below could not be worked
    // out from it.
    ASSERT_GE(r, 1);
    EXPECT_EQ(groups[1], r);
    // The stored number runs from 1 to 5 and wraps. With r = 3 the games use 3, 3, 4, 5, 1, 2, 3:
    // for i = 4 the formula gives (3 + 4 - 2) % 5 + 1 = 1.
    for (size_t i = 2; i < groups.size(); ++i) EXPECT_EQ(groups[i], (r + static_cast<int>(i) - 2) % 5 + 1);
}

TEST_F(DayStart, GroupSwitchesOnAllItsObjects) {
    SetSetting(keys::randomNR, 3);
    Start();
    world.Step(0.02f);
    EXPECT_EQ(ActiveGroupObjects(3), 6);
    EXPECT_EQ(ActiveGroupObjects(1), 0);
    // A stored group is used as it stands and the next one is written back at once, so 3 leaves 4
    // for the following game.
    EXPECT_EQ(GetSetting(keys::randomNR), 4);
}

TEST_F(DayStart, DamagedStoredValuesCountAsUnset) {
    // Both numbers lie outside what the game accepts: the group must be 1 to 5, and 9000 is beyond
    // the slider's range.
    SetSetting(keys::randomNR, 42);
    SetSetting(keys::slideData, 9000);
    Start();
    world.Step(0.02f);
    int group = GetSetting(keys::randomNR);
    EXPECT_GE(group, 1);
    EXPECT_LE(group, 5);
    // A newly drawn group is stored unchanged, not advanced by one. That is why the second game
    // repeats the first one's group.
    EXPECT_EQ(day->RandomNR, group);
    // 150 is the value used when the stored sensitivity is rejected.
    EXPECT_FLOAT_EQ(world.Find("SensitivityHolder")->GetComponent<saveSensitivityData>()->sliderValue, 150);
}

TEST_F(DayStart, SensitivityComesFromTheStore) {
    // A value within the range comes through unchanged, unlike the 9000 above, which falls back to
    // 150.
    SetSetting(keys::slideData, 320);
    Start();
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(world.Find("SensitivityHolder")->GetComponent<saveSensitivityData>()->sliderValue, 320);
}

// The expected times add up in seconds: the title starts at 5, fades in for 1, holds for 2 and
// fades out for 1, which makes 9. Eleven more in bed give 20, and the stick fade of 1 brings the
// enemy in at 21. Changing one wait moves every later check.
TEST_F(DayStart, DayOneWakeUpFollowsItsTimings) {
    Start();
    auto* title = world.FindIncludingInactive("day1")->GetComponent<Image>();
    auto* enemy = world.Find("Morva")->GetComponent<EnemyAIMorva>();
    // Just short of five seconds, so a title that starts early is caught here.
    RunUntil(4.98);
    EXPECT_FLOAT_EQ(title->alpha(), 0);
    RunUntil(5.5);
    // With fadeTextSpeed 1 the alpha is near 0.5 half a second into the fade, and the lower bound
    // leaves room for a few frames of delay.
    EXPECT_GT(title->alpha(), 0.3f);  // fading in after 5 s
    RunUntil(8.0);
    EXPECT_GT(title->alpha(), 0.9f);  // held for 2 s (5 + 1 + 2)
    RunUntil(9.2);
    EXPECT_FALSE(Active("day1Text"));  // faded out and switched off (9 s, a frame or two later)
    EXPECT_TRUE(Active("kliverUrBedLjud"));
    EXPECT_TRUE(Active("musicHolder"));
    RunUntil(19.9);
    EXPECT_FALSE(Active("Player"));  // 11 s in bed
    EXPECT_TRUE(Active("PlayerCamInBed"));
    RunUntil(20.3);
    EXPECT_TRUE(Active("Player"));
    EXPECT_FALSE(Active("PlayerCamInBed"));
    EXPECT_TRUE(Active("joystick"));
    // 35 is the view distance without fog. The nightmare test below turns fog on and expects 18.
    EXPECT_FLOAT_EQ(world.Find("Main Camera")->GetComponent<Camera>()->farClipPlane, 35);
    // The player is up before the enemy is. She stays disabled until the stick has faded in, which
    // gives the order that the next checks rely on.
    EXPECT_FALSE(enemy->enabled());
    RunUntil(21.3);  // the stick fade takes 1 s
    EXPECT_TRUE(enemy->enabled());
    EXPECT_TRUE(Active("crouchButton"));
    EXPECT_TRUE(Active("mittPrick"));
    // This sound object came on when the title went off at nine seconds and must be off again once
    // the player has control.
    EXPECT_FALSE(Active("kliverUrBedLjud"));
    EXPECT_FLOAT_EQ(world.FindIncludingInactive("Stick")->GetComponent<Image>()->alpha(), 1);
    EXPECT_NEAR(world.Find("BlackScreen")->GetComponent<Image>()->alpha(), 0, 1e-4);
}

TEST_F(DayStart, TimeScaleZeroHaltsTheWakeUp) {
    Start();
    RunUntil(3);
    world.SetTimeScale(0);
    // 2000 steps of 0.02 would be 40 seconds, well past the whole wake-up, yet with time scale 0
    // none of it may count.
    for (int i = 0; i < 2000; ++i) world.Step(0.02f);
    EXPECT_FALSE(Active("Player"));
    EXPECT_FLOAT_EQ(world.FindIncludingInactive("day1")->GetComponent<Image>()->alpha(), 0);
    world.SetTimeScale(1);
    // The wake-up goes on from the three seconds already spent: 3 + 19 = 22, just past the 20 at
    // which the player gets up. Had the halt restarted it, the player would still be in bed.
    RunFor(19);
    EXPECT_TRUE(Active("Player"));
}

TEST_F(DayStart, NightmareAndMusicChoicesAtWakeUp) {
    SetSetting(keys::NightMareOnOff, 1);
    // This is the ordinary fog switch. The one for mode 3 is stored under a separate key.
    SetSetting(keys::fogOnOff, 1);
    Start();
    WakeUp();
    EXPECT_TRUE(Active("bloodHanging"));
    EXPECT_TRUE(Active("rats"));
    EXPECT_TRUE(Active("musicHolderNightmare"));
    // The nightmare music replaces the ordinary music, so the two holders must not both be on.
    EXPECT_FALSE(Active("musicHolder"));
    EXPECT_TRUE(world.renderSettings().fog);
    EXPECT_FLOAT_EQ(world.Find("Main Camera")->GetComponent<Camera>()->farClipPlane, 18);
}

TEST_F(DayStart, MusicOffPlaysNoMusic) {
    // The setting works the other way round from what its name suggests: 1 turns the music off.
    SetSetting(keys::musikOnOff, 1);
    Start();
    WakeUp();
    EXPECT_FALSE(Active("musicHolder"));
    EXPECT_FALSE(Active("musicHolderNightmare"));
}

TEST_F(DayStart, DayFlagsAndRoomTwoThroughTheWeek) {
    Start();
    WakeUp();
    // Player starts inactive, so the controller is looked up after the wake-up has switched it on.
    // The pointer stays good for the later days, because the same scene goes on.
    auto* controller = world.Find("Player")->GetComponent<FPSControllerNEW>();
    NextDay();
    EXPECT_EQ(day->daysCounter, 2);
    EXPECT_TRUE(controller->day2);
    EXPECT_FALSE(controller->day3);
    EXPECT_TRUE(Active("haveToLeaveText"));
    // Room two is still as the scene set it on day 2. The tag changes to locked on day 3.
    EXPECT_EQ(world.Find("doorRoom2")->tag(), "innerdoorClosed");
    NextDay();
    EXPECT_FALSE(controller->day2);
    EXPECT_TRUE(controller->day3);
    EXPECT_EQ(world.Find("doorRoom2")->tag(), "innerdoorLocked");
    NextDay();
    EXPECT_TRUE(Active("bloodOnBed"));
    EXPECT_TRUE(Active("bloodscreenDay4"));
    // This is day 4, and the day3 flag is still set: it is not cleared as day2 was when its day
    // had passed.
    EXPECT_TRUE(controller->day3);
    auto* enemy = world.Find("Morva")->GetComponent<EnemyAIMorva>();
    EXPECT_EQ(enemy->bastuTimer, 15);
    // The scene gives her eye a range of 5 and a pure red colour, so both 200 here and the green
    // of 0.588 below must come from the reset in the morning.
    EXPECT_FLOAT_EQ(world.Find("MorvaEye")->GetComponent<EnemyEye>()->seeRange, 200);
    EXPECT_FLOAT_EQ(world.Find("MorvaEyeColor")->GetComponent<MeshRenderer>()->material().color.g, 0.588f);
}

TEST_F(DayStart, PracticeNeverRelocksRoomTwo) {
    // Mode 4 is Practice. Two more mornings reach day 3, the day on which the test above finds the
    // door locked.
    SetSetting(keys::DiffData, 4);
    Start();
    WakeUp();
    NextDay();
    NextDay();
    EXPECT_EQ(world.Find("doorRoom2")->tag(), "innerdoorClosed");
}

// One way of reaching the end: the mode, whether all four pieces are in place, which title day 5
// shows, and after how many days the game over comes.
struct LastDayCase {
    int mode;
    bool pieces;
    const char* day5Title;
    const char* afterLastDay;  // log line of the game over that follows
    int days;                  // days played
};

TEST_F(DayStart, DayFiveTitleAndWhatFollowsDependOnModeAndPieces) {
    const LastDayCase cases[] = {
        {0, false, "day5LastDay", "startEndScene4", 5}, {0, true, "day5", "startEndScene4", 6},
        {1, true, "day5", "startEndScene4", 6},
        // Hard and Extreme announce the last day whatever the pieces; the sixth day only asks for the pieces.
        {2, true, "day5LastDay", "startEndScene4", 6}, {2, false, "day5LastDay", "startEndScene4", 5},
        {3, true, "day5LastDay", "startEndScene4", 6},  {4, false, "day5LastDay", "gameOverNoMorva", 5},
        {4, true, "day5", "gameOverNoMorva", 6},
    };
    for (const LastDayCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.pieces ? " with pieces" : " without"));
        World w;
        SetSetting(keys::DiffData, c.mode);
        SetSetting(keys::DiffGOsceneData, 0);
        ASSERT_TRUE(SceneLoader(w).LoadText(DayScene(), "fixture.json").ok);
        auto* d = w.Find("GameController")->GetComponent<startNewDay>();
        auto* r = w.Find("GameController")->AddComponent<DayEndStandIn>();
        // 1300 steps of 0.02 make 26 seconds, enough for the first wake-up to finish before the
        // pieces are set and the next day begins.
        for (int i = 0; i < 1300; ++i) w.Step(0.02f);
        d->tavelbit1 = d->tavelbit2 = d->tavelbit3 = d->tavelbit4 = c.pieces;
        LogCapture log;
        // A title fades out again before its morning is over, so its alpha at the end tells
        // nothing. The highest alpha seen over all the days shows whether it appeared.
        std::map<std::string, float> peak;
        // next is the number of the day about to start. Going up to 7 leaves room for the longest
        // case, six days played and then the game over.
        for (int next = 2; next <= 7; ++next) {
            r->StartRoutine(d->newDay());
            for (int i = 0; i < 1000; ++i) {
                w.Step(0.02f);
                for (const char* t : {"day5", "day5LastDay"}) {
                    float a = w.FindIncludingInactive(t)->GetComponent<Image>()->alpha();
                    peak[t] = std::max(peak[t], a);
                }
            }
            if (log.Contains(c.afterLastDay)) {
                // The game over comes in place of the day after the last: five days played means
                // the call for day 6, six days the call for day 7.
                EXPECT_EQ(next, c.days + 1);
                break;
            }
        }
        // Checked after the loop as well, because a game over that did not come at all would leave
        // the loop without reaching the check inside it.
        EXPECT_EQ(log.Count(c.afterLastDay), 1);
        EXPECT_GT(peak[c.day5Title], 0.9f);
        // The other title must have stayed invisible throughout, so that only one announcement for
        // day 5 is made.
        EXPECT_LT(peak[std::string(c.day5Title) == "day5" ? "day5LastDay" : "day5"], 0.01f);
    }
    world.MakeCurrent();
}

TEST_F(DayStart, GameOverScenesFollowInTheOrderFourThreeTwoOne) {
    LogCapture log;
    std::vector<std::string> order;
    // The stored number picks the scene: 0 gives 4, 1 gives 3, 2 gives 2 and 3 gives 1. The second
    // 0 stands for the wrap, and 17 is out of range and counts as 0.
    for (int stored : {0, 1, 2, 3, 0, 17}) {
        SetSetting(keys::DiffGOsceneData, stored);
        World w;
        ASSERT_TRUE(SceneLoader(w).LoadText(DayScene(), "fixture.json").ok);
        auto* d = w.Find("GameController")->GetComponent<startNewDay>();
        auto* r = w.Find("GameController")->AddComponent<DayEndStandIn>();
        w.Step(0.02f);
        d->daysCounter = 6;  // the day after the last one
        // Each round must count only its own lines, as the same capture serves all six.
        log.Clear();
        r->StartRoutine(d->newDay());
        w.Step(0.02f);
        // A round that logs no scene, or two of them, changes the length of order and so fails the
        // comparison below.
        for (const char* line : {"startEndScene4", "startEndScene3", "startEndScene2", "startEndScene1"})
            if (log.Count(line) == 1) order.push_back(line);
    }
    world.MakeCurrent();
    EXPECT_EQ(order, (std::vector<std::string>{"startEndScene4", "startEndScene3", "startEndScene2", "startEndScene1",
                                               "startEndScene4", "startEndScene4"}));
    // The last round began with 17, which played scene 4 as 0 does and therefore leaves 1 for the
    // next game.
    EXPECT_EQ(GetSetting(keys::DiffGOsceneData), 1);
}

TEST_F(DayStart, ExtraDayMessageShowsOnceForFiveSecondsWhenTheFourthPieceLands) {
    Start();
    RunUntil(1);
    auto* message = world.Find("ExtraDayMessage")->GetComponent<MorvaGoneText>();
    day->tavelbit1 = day->tavelbit2 = day->tavelbit3 = true;
    // Three pieces are not enough; the message waits for the fourth.
    world.Step(0.02f);
    EXPECT_FALSE(message->textOnOff);
    day->tavelbit4 = true;
    world.Step(0.02f);
    EXPECT_TRUE(day->allaTavelbitarOnPlace);
    EXPECT_TRUE(message->textOnOff);
    // 4.9 and then 0.2 seconds put the checks on either side of the five seconds for which the
    // message is shown.
    RunFor(4.9);
    EXPECT_TRUE(message->textOnOff);
    RunFor(0.2);
    EXPECT_FALSE(message->textOnOff);
    RunFor(10);
    EXPECT_FALSE(message->textOnOff);  // once only
}

TEST_F(DayStart, TeddyReturnsHomeEachMorningUntilItLiesInTheCradle) {
    Start();
    WakeUp();
    GameObject* proto = world.FindTemplate("Teddy");
    // A copy made from the template gets "(Clone)" added to its name, and that is the name by
    // which a dropped teddy is found.
    GameObject* dropped = world.Instantiate(*proto, {9, 0, 9}, Quat());
    ASSERT_EQ(dropped->name(), "Teddy(Clone)");
    NextDay();
    // In the morning the dropped copy is gone, and a teddy with the plain name stands at TeddyPos,
    // (4, 0, 2).
    EXPECT_EQ(world.Find("Teddy(Clone)"), nullptr);
    GameObject* home = world.Find("Teddy");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->transform().position(), Vec3(4, 0, 2));

    // Dropped again, but laid in the cradle: it stays where it is.
    home->SetName("Teddy(Clone)");
    home->transform().SetPosition({1, 1, 1});
    // This flag is what the cradle sets when the teddy is laid in it. With it set, the morning
    // neither removes the teddy nor moves it.
    day->veylaAppeard = true;
    NextDay();
    ASSERT_NE(world.Find("Teddy(Clone)"), nullptr);
    EXPECT_EQ(world.Find("Teddy(Clone)")->transform().position(), Vec3(1, 1, 1));
}

}  // namespace
}  // namespace morva
