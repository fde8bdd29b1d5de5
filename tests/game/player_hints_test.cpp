// The passing texts and helpers: the two text groups and their timers, the
// sinking texts over frame rates, the self-removing text, the one-time "get
// out" volume, the remote control and its lock, the door opener's aim, the
// counters, the random places and the pictures of the pieces.
#include <set>
#include <string>

#include "engine/audio/audio.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "game/player/door_opener_aim.h"
#include "game/player/hint_texts.h"
#include "game/player/random_places.h"
#include "game/player/remote_control.h"
#include "player_items_fixture.h"

namespace morva {
namespace {

using testing::AllTextNames;

// ---------------------------------------------------------------- the text groups

std::vector<std::string> NameGroup() {
    // Two members are listed by hand and the others come from the shared list, so the group has
    // two more entries than MORVA_NAME_TEXTS.
    std::vector<std::string> out = {"pickUpButton", "mittenRing"};
// The list applies the macro to each of its entries and #text turns the identifier into a string.
// A text added to the list is thus tested without further work, apart from the counts checked
// below.
#define MORVA_NAME(text) out.push_back(#text);
    MORVA_NAME_TEXTS(MORVA_NAME)
#undef MORVA_NAME
    return out;
}

std::vector<std::string> HintGroup() {
    std::vector<std::string> out;
// The same macro name is defined again with the other list. This works because NameGroup()
// undefines it after use, and the same has to be done here.
#define MORVA_NAME(text) out.push_back(#text);
    MORVA_HINT_TEXTS(MORVA_NAME)
#undef MORVA_NAME
    return out;
}

class TextGroups : public testing::ItemRoom {
protected:
    // Turns on both groups, so a call that hides one of them can also be checked for leaving the
    // other alone.
    void ShowAll() {
        for (const std::string& n : NameGroup()) Obj(n.c_str())->SetActive(true);
        for (const std::string& n : HintGroup()) Obj(n.c_str())->SetActive(true);
    }
    int Shown(const std::vector<std::string>& group) {
        int n = 0;
        // Adds 1 for a shown text and 0 for a hidden one.
        for (const std::string& name : group) n += Active(name.c_str());
        return n;
    }
};

// The 37 names are the two added by hand plus 35 from the list. No name may be in both groups: the
// two hiding calls would then overlap, and the exact counts in the next test could not hold.
TEST_F(TextGroups, BothGroupsAreCompleteWithTheBowlAmongTheNames) {
    const auto names = NameGroup(), hints = HintGroup();
    EXPECT_EQ(hints.size(), 31u);
    EXPECT_EQ(names.size(), 37u);
    EXPECT_NE(std::find(names.begin(), names.end(), "emptyBowlText"), names.end());
    EXPECT_EQ(std::find(hints.begin(), hints.end(), "emptyBowlText"), hints.end());
    EXPECT_EQ(names.front(), "pickUpButton");
    EXPECT_EQ(names.back(), "freezeTrapText");
    EXPECT_EQ(hints.front(), "NeedhangLockKeyText");
    EXPECT_EQ(hints.back(), "MaybeUsePlanksText");
    for (const std::string& n : names) EXPECT_TRUE((std::find(hints.begin(), hints.end(), n) == hints.end())) << n;
}

TEST_F(TextGroups, NoTextAndNoObjectTextHideExactlyTheirGroups) {
    pickup->SetEnabled(false);  // no aim: only the calls change the texts
    ShowAll();
    inventory->NoText();
    EXPECT_EQ(Shown(HintGroup()), 0);
    EXPECT_EQ(Shown(NameGroup()), static_cast<int>(NameGroup().size()));
    // The first call has just hidden the hints, so everything is shown again before the other call
    // is tried.
    ShowAll();
    inventory->NoObjectText();
    EXPECT_EQ(Shown(NameGroup()), 0);
    EXPECT_EQ(Shown(HintGroup()), static_cast<int>(HintGroup().size()));
}

// The false says that the use failed. The second failure has to remove the first hint at once and
// set the timer back to 0, so the new hint gets its full time and doesn't inherit what was left of
// the old one.
TEST_F(TextGroups, TwoFailedUsesInARowShowOnlyTheSecondHint) {
    pickup->UseHeldItem(false, pickup->NeedhammerText);
    pickup->UseHeldItem(false, pickup->NeedscrewdriverText);
    EXPECT_FALSE(Active("NeedhammerText"));
    EXPECT_TRUE(Active("NeedscrewdriverText"));
    EXPECT_EQ(Shown(HintGroup()), 1);
    EXPECT_EQ(pickup->textTimer, 0);
    EXPECT_TRUE(pickup->textTimerOnOff);
}

// Two timers overlap here. The hint's 2.0 s belong to pickup, and the 3.0 s started by
// CheckInventory() belong to inventory. With the second begun 1.0 s after the first, they end
// about 2 s and 4 s after the hint appeared, so the effect of each can be seen alone.
TEST_F(TextGroups, EachTimerHidesOnlyWhatItOwns) {
    Place("hammer");
    world.Step(0.02f);
    ASSERT_TRUE(Active("hammerText"));
    pickup->ShowHint(pickup->NeedsafeKeyText);
    const double hintAt = world.time();
    RunUntil(hintAt + 1.0);
    inventory->CheckInventory();  // empty hands: only the 3.0 s timer starts
    const double dropAt = world.time();
    // The hint's 2.0 s: the hint goes, the aimed name and the drop's timer stay.
    RunUntil(hintAt + 1.98);
    EXPECT_TRUE(Active("NeedsafeKeyText"));
    RunUntil(hintAt + 2.04);
    EXPECT_FALSE(Active("NeedsafeKeyText"));
    EXPECT_TRUE(Active("hammerText"));
    EXPECT_TRUE(inventory->textTimerOnOff);
    // The drop's 3.0 s hides both groups; nothing aims any more to bring the name back.
    pickup->SetEnabled(false);
    // The first hint is already gone, so another is shown by hand. Without it the test couldn't
    // tell whether the drop's timer hides the hints as well as the names.
    Obj("NeedbatteryText")->SetActive(true);
    RunUntil(dropAt + 2.98);
    EXPECT_TRUE(Active("hammerText"));
    EXPECT_TRUE(Active("NeedbatteryText"));
    RunUntil(dropAt + 3.04);
    EXPECT_FALSE(Active("hammerText"));
    EXPECT_FALSE(Active("pickUpButton"));
    EXPECT_FALSE(Active("NeedbatteryText"));
    EXPECT_FALSE(inventory->textTimerOnOff);
    EXPECT_FALSE(pickup->textTimerOnOff);
}

// ---------------------------------------------------------------- sinking texts

struct SinkCase {
    const char* name;
    const char* script;
    bool onScreen;  // a HUD text (its anchored offset) or a text in the world (its local y)
    // The frame rate is part of the case because the text sinks 0.001 per frame, whatever the
    // frame's length, while the time shown is measured in seconds. A slower rate therefore gives a
    // shorter way down.
    float fps;
    float startHeight;
    float sink;  // over the 3.0 s shown
};
void PrintTo(const SinkCase& c, std::ostream* os) { *os << c.name; }

// The fixture builds one sign for each case, either on the screen or in the world, and reads its
// height from whichever place the script moves.
class SinkingText : public testing::GameTest, public ::testing::WithParamInterface<SinkCase> {
protected:
    void SetUp() override {
        const SinkCase& c = GetParam();
        // The presence of a RectTransform is what separates the two kinds, and Height() below
        // chooses by it as well. The sign is authored at height 100 in both, far from 14.15 and
        // 14.27, so the starting height must come from the script.
        const std::string rect = c.onScreen ? R"({"type": "RectTransform", "anchoredPosition": [40, 100]},)" : "";
        Load(std::string(R"({"objects": [{"name": "Holder", "position": [0, 5, 0], "children": [
            {"name": "Sign", "position": [3, 100, 2], "components": [)") + rect + R"({"type": "Text", "text": "hello"},
             {"type": ")" + c.script + R"("}]}]}]})");
        sign = Obj("Sign");
        // This lookup also has to find TextInactive2, which works because that script counts as a
        // TextInactivate too.
        sink = sign->GetComponent<TextInactivate>();
        ASSERT_NE(sink, nullptr);
    }
    float Height() {
        if (auto* r = sign->GetComponent<RectTransform>()) return r->anchoredPosition.y;
        // The local height is used, so the holder's own 5 units don't enter the expected numbers.
        return sign->transform().localPosition().y;
    }
    // Frames of the given rate until the text goes; returns the lowest height it reached.
    float RunUntilGone(float fps, int& frames) {
        float lowest = Height();
        frames = 0;
        // The cap of 10000 frames ends the loop if the text never goes. At 60 frames a second that
        // is over 160 s, far beyond the 3.0 s expected.
        while (sign->activeSelf() && frames < 10000) {
            world.Step(1.0f / fps);
            ++frames;
            // Measured only while the text is still on. In the frame that switches it off the
            // height is already back at the start, which isn't part of the way down.
            if (sign->activeSelf()) lowest = std::min(lowest, Height());
        }
        return lowest;
    }
    GameObject* sign = nullptr;
    TextInactivate* sink = nullptr;
};

TEST_P(SinkingText, SinksAFixedStepPerFrameThenGoesBackUpAndOff) {
    const SinkCase& c = GetParam();
    world.Step(1.0f / c.fps);
    EXPECT_TRUE(sink->travelDown);
    // The first frame already sinks one step, so a text starting at 14.15 is at 14.149 here and
    // not at its starting height.
    EXPECT_NEAR(Height(), c.startHeight - 0.001f, 1e-4f);
    if (!c.onScreen) {
        // The script changes the height alone; the sideways position given in the scene must
        // survive.
        EXPECT_FLOAT_EQ(sign->transform().localPosition().x, 3);
        EXPECT_FLOAT_EQ(sign->transform().localPosition().z, 2);
    } else {
        EXPECT_FLOAT_EQ(sign->GetComponent<RectTransform>()->anchoredPosition.x, 40);
    }
    int frames = 0;
    const float lowest = RunUntilGone(c.fps, frames);
    // The tolerance of 0.0025 allows for about two steps of 0.001, as the last frame before the
    // end depends on rounding in the timer.
    EXPECT_NEAR(c.startHeight - lowest, c.sink, 0.0025f);
    // The 1 added is the frame stepped before the loop. At 60 frames a second this asks for 180
    // frames, give or take two.
    EXPECT_NEAR(frames + 1, 3.0f * c.fps, 2.0f) << "shown for 3.0 s";
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_FALSE(sink->travelDown);
    // The timer is full again and the height is back, and that is what makes a second showing last
    // and sink like the first.
    EXPECT_FLOAT_EQ(sink->timer, 3.0f);
    EXPECT_FLOAT_EQ(Height(), c.startHeight);

    // Shown again the way the counters and the volume do it: on, and sinking.
    sign->SetActive(true);
    // The first showing began to sink by itself, but travelDown was cleared at its end, so whoever
    // shows the text again has to set it too.
    sink->travelDown = true;
    const float again = RunUntilGone(c.fps, frames);
    EXPECT_NEAR(c.startHeight - again, c.sink, 0.0025f);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_FLOAT_EQ(Height(), c.startHeight);
}

// The sink is 0.001 times the frame rate times 3 s: 60 gives 0.18, 50 gives 0.15 and 30 gives
// 0.09. The TextInactive2 rows start at 14.27 instead of 14.15, and one of them is a text in the
// world.
INSTANTIATE_TEST_SUITE_P(
    FrameRates, SinkingText,
    ::testing::Values(SinkCase{"Hud60fps", "TextInactivate", true, 60, 14.15f, 0.18f},
                      SinkCase{"Hud30fps", "TextInactivate", true, 30, 14.15f, 0.09f},
                      SinkCase{"World50fps", "TextInactivate", false, 50, 14.15f, 0.15f},
                      SinkCase{"Higher60fps", "TextInactive2", true, 60, 14.27f, 0.18f},
                      SinkCase{"Higher30fps", "TextInactive2", false, 30, 14.27f, 0.09f}),
    [](const ::testing::TestParamInfo<SinkCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- DestroyText and the get-out volume

class OneTimeTexts : public testing::GameTest {
protected:
    void SetUp() override {
        // The player, the volume and the stranger stand 10 m apart, so nothing touches the volume
        // until a test moves it. The stranger has a collider and a kinematic body like any moving
        // object, and differs from the player by its tag.
        Load(R"({"objects": [
          {"name": "Floor", "static": true, "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [40, 0.2, 40]}]},
          {"name": "Player", "tag": "Player", "position": [0, 1.4, 0], "components": [{"type": "CharacterController", "height": 2.76, "radius": 0.4}]},
          {"name": "Gone", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "bye"}, {"type": "DestroyText"}]},
          {"name": "OutText", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "TextInactivate"}]},
          {"name": "OutVolume", "position": [10, 1.4, 0], "components": [{"type": "BoxCollider", "size": [2, 3, 2], "isTrigger": true},
             {"type": "NeedToGetOuttrigger", "needToGetOutText": "OutText"}]},
          {"name": "Stranger", "tag": "Untagged", "position": [20, 1.4, 0], "components": [
             {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "isKinematic": true}]}]})");
    }
};

TEST_F(OneTimeTexts, DestroyTextGoesAtThreeSecondsNotBefore) {
    RunUntil(2.96);
    EXPECT_NE(world.Find("Gone"), nullptr);
    RunUntil(3.06);
    // Searching the inactive objects as well shows that the text was destroyed and not just
    // switched off.
    EXPECT_EQ(world.FindIncludingInactive("Gone"), nullptr);
}

TEST_F(OneTimeTexts, TheGetOutTextIsGivenOnceToThePlayerOnly) {
    GameObject* volume = Obj("OutVolume");
    // Something else walking in says nothing.
    volume->transform().SetPosition(Obj("Stranger")->transform().position());
    RunFor(0.1);
    EXPECT_FALSE(Active("OutText"));
    // The pointer is used again below, so the test must stop here if the stranger has already used
    // the volume up.
    ASSERT_NE(world.Find("OutVolume"), nullptr);
    // The player does: the text shows and sinks, and the volume is gone.
    volume->transform().SetPosition(Vec3(0, 1.4, 0));
    RunFor(0.1);
    EXPECT_TRUE(Active("OutText"));
    EXPECT_TRUE(Obj("OutText")->GetComponent<TextInactivate>()->travelDown);
    // Looked up by name, because the pointer taken at the start is no longer valid once the volume
    // is gone.
    EXPECT_EQ(world.FindIncludingInactive("OutVolume"), nullptr);
    RunFor(3.2);
    EXPECT_FALSE(Active("OutText"));
    // The player is still standing where the volume was. Another 3 s without the text show that
    // nothing brings it back.
    RunFor(3.0);
    EXPECT_FALSE(Active("OutText"));
}

// ---------------------------------------------------------------- the remote control

class RemoteLock : public testing::GameTest {
protected:
    void SetUp() override {
        // The lock starts out of reach: its volume is at x 20 and the player at 0. The sound
        // object is off and its source plays when enabled, so switching it on is what makes
        // "Unlock" sound. The lamp is red and LockClosed is shown, which gives every change on
        // unlocking a visible starting point.
        Load(R"({"assets": {"sound": {"Click": {"synth": "thump", "seconds": 0.05},
                                      "Unlock": {"synth": "thump", "seconds": 0.05}}},
          "objects": [
          {"name": "Floor", "static": true, "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [60, 0.2, 60]}]},
          {"name": "Player", "tag": "Player", "position": [0, 1.4, 0], "components": [{"type": "CharacterController", "height": 2.76, "radius": 0.4}]},
          {"name": "LockVolume", "position": [20, 1.4, 0], "components": [{"type": "BoxCollider", "size": [3, 3, 3], "isTrigger": true},
             {"type": "remoteLocktrigger"}]},
          {"name": "Door", "tag": "smalldoorLocked"},
          {"name": "LockOpen", "active": false}, {"name": "LockClosed"},
          {"name": "LockCollider", "tag": "remoteLock", "position": [0, 1, 25], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]},
          {"name": "Lamp", "components": [{"type": "MeshRenderer", "mesh": "sphere", "materials": [{"color": [1, 0, 0]}]}]},
          {"name": "LockSound", "active": false, "components": [{"type": "AudioSource", "clip": "Unlock", "playOnEnable": true}]},
          {"name": "Sounds", "components": [{"type": "soundEffects", "remoteClick": "Click"}]},
          {"name": "CloserText", "active": false},
          {"name": "TextHolder", "components": [{"type": "remoteTextScript", "needToGetCloserText": "CloserText"}]},
          {"name": "RemoteButton", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
             {"type": "UseRemote", "doorLock": "LockVolume", "lamp": "Lamp", "doorLockCollider": "LockCollider",
              "lockSound": "LockSound", "door": "Door", "doorLockOpen": "LockOpen", "doorLockClosed": "LockClosed",
              "soundHolder": "Sounds", "needToGetCloserText": "CloserText", "remoteTextHolder": "TextHolder",
              "btn1": "RemoteButton"}]}]})");
        // The scripts get their first frame here, before any test presses the button.
        world.Step(0.02f);
        remote = Obj("RemoteButton")->GetComponent<UseRemote>();
        volume = Obj("LockVolume")->GetComponent<remoteLocktrigger>();
        ASSERT_TRUE(remote && volume);
    }
    // Presses the button itself instead of calling UseRemote, so the registration of the click
    // handler is tested too.
    void Click() { Obj("RemoteButton")->GetComponent<Button>()->Click(); }
    int Plays(const char* clip) { return world.GetModule<AudioSystem>().CountPlays(clip); }
    // Moves the lock's volume onto or away from the player, then runs 0.06 s so that the trigger
    // can report the contact or its end.
    void VolumeAt(Vec3 p) {
        Obj("LockVolume")->transform().SetPosition(p);
        RunFor(0.06);
    }
    Color LampColour() { return Obj("Lamp")->GetComponent<MeshRenderer>()->material().GetColor("_Color"); }
    // Checks together everything that unlocking changes, so a press from too far away can't have
    // done part of the work unnoticed.
    void ExpectStillLocked() {
        EXPECT_EQ(Obj("Door")->tag(), "smalldoorLocked");
        EXPECT_FALSE(remote->doorUnlocked);
        EXPECT_TRUE(Active("LockClosed"));
        EXPECT_FALSE(Active("LockOpen"));
        EXPECT_TRUE(Active("LockCollider"));
        EXPECT_FALSE(Active("LockSound"));
        EXPECT_EQ(LampColour(), Color(1, 0, 0, 1));
    }
    UseRemote* remote = nullptr;
    remoteLocktrigger* volume = nullptr;
};

TEST_F(RemoteLock, FarAwayItSaysGetCloserForThreeSecondsAndOnlyClicks) {
    EXPECT_FALSE(volume->playerNearDoorLock);
    Click();
    EXPECT_EQ(Plays("Click"), 1) << "one click per press: the handler is registered once";
    EXPECT_TRUE(Active("CloserText"));
    ExpectStillLocked();
    const double at = world.time();
    RunUntil(at + 1.5);
    // The second press comes at 1.5 s, so the text must last until about 4.5 s after the first
    // one. The check at 1.5 + 2.96 = 4.46 s would fail if the first press's 3.0 s were still
    // counting.
    Click();  // a second press starts the 3.0 s again
    const double again = world.time();
    RunUntil(again + 2.96);
    EXPECT_TRUE(Active("CloserText"));
    RunUntil(again + 3.04);
    EXPECT_FALSE(Active("CloserText"));
    EXPECT_EQ(Plays("Click"), 2);
    ExpectStillLocked();
}

// One press from close by does the whole job: door tag, lock parts, lamp and sound. Later presses
// find doorUnlocked set and do no more than click.
TEST_F(RemoteLock, CloseByItUnlocksOnceAndForGood) {
    VolumeAt(Vec3(0, 1.4, 0));
    ASSERT_TRUE(volume->playerNearDoorLock);
    Click();
    EXPECT_TRUE(remote->doorUnlocked);
    EXPECT_EQ(Obj("Door")->tag(), "smalldoorClosed");
    EXPECT_TRUE(Active("LockOpen"));
    EXPECT_FALSE(Active("LockClosed"));
    EXPECT_FALSE(Active("LockCollider"));
    EXPECT_TRUE(Active("LockSound"));
    EXPECT_EQ(LampColour(), Color(0, 1, 0, 1));
    EXPECT_FALSE(Active("CloserText"));
    // A frame passes before the sounds are counted, because "Unlock" starts through the source of
    // an object that has just been switched on.
    world.Step(0.02f);
    EXPECT_EQ(Plays("Click"), 1);
    EXPECT_EQ(Plays("Unlock"), 1);

    // Again: only the click; the door keeps the tag its own script gives it.
    Obj("Door")->SetTag("smalldoorOpen");
    Obj("LockSound")->SetActive(false);
    Click();
    world.Step(0.02f);
    EXPECT_EQ(Plays("Click"), 2);
    EXPECT_EQ(Plays("Unlock"), 1);
    EXPECT_EQ(Obj("Door")->tag(), "smalldoorOpen");
    EXPECT_FALSE(Active("LockSound"));

    // Walking away: the volume lets go, and from afar an unlocked door asks nothing.
    VolumeAt(Vec3(20, 1.4, 0));
    EXPECT_FALSE(volume->playerNearDoorLock);
    Click();
    EXPECT_FALSE(Active("CloserText"));
    EXPECT_EQ(Plays("Click"), 3);
}

TEST_F(RemoteLock, MissingPartsSkipOnlyTheirStep) {
    // The warnings have to be announced before the press that causes them. Each names the script,
    // the field and the object holding it.
    ExpectWarnings({"UseRemote.doorLockOpen on \"RemoteButton\": no object",
                    "UseRemote.soundHolder on \"RemoteButton\": no object"});
    world.Destroy(Obj("LockOpen"));
    world.Destroy(Obj("Sounds"));
    world.Step(0.02f);
    VolumeAt(Vec3(0, 1.4, 0));
    Click();
    EXPECT_TRUE(remote->doorUnlocked);
    EXPECT_EQ(Obj("Door")->tag(), "smalldoorClosed");
    // LockOpen no longer exists, yet LockClosed still goes off and the lamp still turns green, so
    // the steps after a missing part are carried out.
    EXPECT_FALSE(Active("LockClosed"));
    EXPECT_EQ(LampColour(), Color(0, 1, 0, 1));
}

// ---------------------------------------------------------------- the door opener

struct AimCase {
    const char* name;
    // A null tag stands for an empty space in front, so no target is built at all.
    const char* tag;  // nullptr: nothing in front
    // The button's state before and after. Both are needed because a tag can show the button, hide
    // it, or leave it as it was, and the last shows up only when both starting states are tried.
    bool buttonBefore;
    bool buttonAfter;
};
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class DoorOpenerAim : public testing::GameTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(DoorOpenerAim, TheTagInFrontDecidesTheButton) {
    const AimCase& c = GetParam();
    // The tag is tested before it becomes a string, as building one from a null pointer is
    // undefined. The target's near face is at z 2.95, within reach of an eye at z 0.
    const std::string target = c.tag ? std::string(R"({"name": "Target", "tag": ")") + c.tag +
                                           R"(", "position": [0, 1.5, 3], "components": [{"type": "BoxCollider", "size": [1, 1, 0.1]}]},)"
                                     : "";
    // "Far" carries the door opener's tag in every case, but its near face is at 4.25, beyond the
    // 4 m reach. If the ray went further, the case with nothing in front would keep the button
    // shown.
    Load(R"({"objects": [)" + target + R"(
      {"name": "Far", "tag": "dooropener", "position": [0, 1.5, 4.3], "components": [{"type": "BoxCollider", "size": [1, 1, 0.1]}]},
      {"name": "DoorButton", "active": )" + std::string(c.buttonBefore ? "true" : "false") + R"(},
      {"name": "Eye", "position": [0, 1.5, 0], "components": [{"type": "SeeDooropener", "yellowRay1": "Eye", "hitDoorButton": "DoorButton"}]}]})");
    world.Step(0.02f);
    EXPECT_EQ(Active("DoorButton"), c.buttonAfter);
    // A second frame with the same view must give the same answer, so the button can't flicker
    // between frames.
    world.Step(0.02f);
    EXPECT_EQ(Active("DoorButton"), c.buttonAfter);
}

// Three outcomes are covered. Nothing in reach or an untagged object hides the button, the
// opener's tag shows it from either state, and any other tag tried here leaves it alone, once
// while shown and once while hidden.
INSTANTIATE_TEST_SUITE_P(
    Tags, DoorOpenerAim,
    ::testing::Values(AimCase{"NothingWithinFourMetresHides", nullptr, true, false},
                      AimCase{"UntaggedHides", "Untagged", true, false},
                      AimCase{"DoorOpenerShows", "dooropener", false, true},
                      AimCase{"DoorOpenerKeepsItShown", "dooropener", true, true},
                      AimCase{"OtherTagLeavesItOn", "innerdoorClosed", true, true},
                      AimCase{"OtherTagLeavesItOff", "golv", false, false}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- counters

class Counters : public testing::GameTest {
protected:
    void SetUp() override {
        // Both texts begin as "?", so the zero a test sees after the first frame was written by
        // the counter. The key counter names the parent and its text is the child, while the book
        // counter names the text directly.
        Load(R"({"objects": [
          {"name": "BookText", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"},
             {"type": "CountBooks", "bookText": "BookText", "allaBooksSkylt": "AllBooks"}]},
          {"name": "AllBooks", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "TextInactive2"}]},
          {"name": "KeyParent", "components": [{"type": "RectTransform"}, {"type": "CountKeys", "keyCounterParent": "KeyParent"}],
           "children": [{"name": "KeyText", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]}]}]})");
        books = Obj("BookText")->GetComponent<CountBooks>();
        keys = Obj("KeyParent")->GetComponent<CountKeys>();
    }
    std::string Shown(const char* name) { return Obj(name)->GetComponent<Text>()->text(); }
    CountBooks* books = nullptr;
    CountKeys* keys = nullptr;
};

TEST_F(Counters, BooksShowOutOfEightAndTheSignComesOnceAtEight) {
    world.Step(0.02f);
    EXPECT_EQ(Shown("BookText"), "0 / 8");
    // The seven calls come without a frame between them, and the text still shows 7. The count is
    // kept by the calls, and the text follows in the next frame.
    for (int i = 0; i < 7; ++i) books->countUpBooks();
    world.Step(0.02f);
    EXPECT_EQ(Shown("BookText"), "7 / 8");
    EXPECT_FALSE(Active("AllBooks"));
    books->countUpBooks();
    world.Step(0.02f);
    EXPECT_EQ(Shown("BookText"), "8 / 8");
    EXPECT_TRUE(books->findAllBooks);
    EXPECT_TRUE(Active("AllBooks"));
    EXPECT_TRUE(Obj("AllBooks")->GetComponent<TextInactivate>()->travelDown);
    // The sign has sunk and gone after its 3.0 s, while the count is still 8. The further second
    // shows that the full count doesn't switch it on again.
    RunFor(3.2);
    EXPECT_FALSE(Active("AllBooks"));
    RunFor(1.0);
    EXPECT_FALSE(Active("AllBooks")) << "the sign comes once";
}

// The count goes from 0 up to 12 and then down by 15 to -3. It isn't held at 0, and the text
// carries the minus sign.
TEST_F(Counters, KeysShowInDecimalNegativeToo) {
    world.Step(0.02f);
    EXPECT_EQ(Shown("KeyText"), "0");
    for (int i = 0; i < 12; ++i) keys->countUpkeys();
    world.Step(0.02f);
    EXPECT_EQ(Shown("KeyText"), "12");
    for (int i = 0; i < 15; ++i) keys->countDownkeys();
    world.Step(0.02f);
    EXPECT_EQ(Shown("KeyText"), "-3");
}

// ---------------------------------------------------------------- random places

class RandomPlaces : public testing::GameTest {};

// The seeds are fixed from 1 to 120, so the test gives the same result on every run, and so many
// draws leave practically no chance of missing one of three or four places.
TEST_F(RandomPlaces, EachDrawsEveryCandidateOverSeedsAndSwitchesOnExactlyOne) {
    std::set<int> keySeen, barSeen, canSeen;
    for (uint64_t seed = 1; seed <= 120; ++seed) {
        // A fresh world for each seed, so no object switched on by an earlier draw can be counted
        // again.
        World w;
        // Seeded before the scene is loaded, so the draws can't happen on an unseeded generator.
        w.random().Seed(seed);
        auto result = SceneLoader(w).LoadText(R"({"objects": [
          {"name": "K1", "active": false}, {"name": "K2", "active": false}, {"name": "K3", "active": false},
          {"name": "B1", "active": false}, {"name": "B2", "active": false}, {"name": "B3", "active": false},
          {"name": "C1", "active": false}, {"name": "C2", "active": false}, {"name": "C3", "active": false},
          {"name": "C4", "active": false},
          {"name": "Places", "components": [
            {"type": "RandomKeyPlace", "keyPlace1": "K1", "keyPlace2": "K2", "keyPlace3": "K3"},
            {"type": "RandomKofotPlace", "kofotPlace1": "B1", "kofotPlace2": "B2", "kofotPlace3": "B3"},
            {"type": "RandomDunkPlace", "dunkPlace1": "C1", "dunkPlace2": "C2", "dunkPlace3": "C3", "dunkPlace4": "C4"}]}]})",
                                              "places.json");
        ASSERT_TRUE(result.ok) << result.error;
        w.Step(0.02f);
        GameObject* places = w.Find("Places");
        const int key = places->GetComponent<RandomKeyPlace>()->number;
        const int bar = places->GetComponent<RandomKofotPlace>()->number;
        const int can = places->GetComponent<RandomDunkPlace>()->number;
        // The numbers start at 1, as the object names do, which is why a number can be appended to
        // a prefix below to find its object. An ASSERT is used because a value out of range would
        // make that lookup return null.
        ASSERT_TRUE(key >= 1 && key <= 3 && bar >= 1 && bar <= 3 && can >= 1 && can <= 4) << key << bar << can;
        keySeen.insert(key);
        barSeen.insert(bar);
        canSeen.insert(can);
        // Counts the active objects from prefix1 to prefix n. The candidates are all off in the
        // scene, so a count of 1 means that the draw switched on a single one.
        auto on = [&](const char* prefix, int n) {
            int count = 0;
            for (int i = 1; i <= n; ++i) {
                GameObject* o = w.FindIncludingInactive(prefix + std::to_string(i));
                count += o->activeSelf();
            }
            return count;
        };
        EXPECT_EQ(on("K", 3), 1);
        EXPECT_EQ(on("B", 3), 1);
        EXPECT_EQ(on("C", 4), 1);
        // The count alone would accept any one of the places. This ties the object that is on to
        // the number that was drawn.
        EXPECT_TRUE(w.FindIncludingInactive("K" + std::to_string(key))->activeSelf());
        EXPECT_TRUE(w.FindIncludingInactive("C" + std::to_string(can))->activeSelf());
        // Drawn once: later frames change nothing.
        for (int i = 0; i < 5; ++i) w.Step(0.02f);
        EXPECT_EQ(places->GetComponent<RandomKeyPlace>()->number, key);
        EXPECT_EQ(on("K", 3), 1);
    }
    // Comparing whole sets asks that every place was drawn at least once.
    EXPECT_EQ(keySeen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(barSeen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(canSeen, (std::set<int>{1, 2, 3, 4}));
}

// ---------------------------------------------------------------- haveObjects

struct PictureCase {
    const char* name;
    bool handle, ironKlump;
    // The two values are measured differently: the iron picture's is a position in the world, and
    // the handle's is an anchor, a fraction of the parent's width.
    float ironX, handleX;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PiecePictures : public testing::GameTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    void SetUp() override {
        // The handle starts at anchor 0.2 with an offset of 30, and the iron at x 7. None of the
        // cases expects these values, so a script that did nothing would fail even without any
        // pieces.
        Load(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "HandleBild", "components": [{"type": "RectTransform", "anchorMin": [0.2, 1], "anchorMax": [0.2, 1], "anchoredPosition": [30, -200]}, {"type": "Image"}]}]},
          {"name": "IronBild", "position": [7, 2, 3]},
          {"name": "PlankDoor", "tag": "Untagged"},
          {"name": "CrowbarBild"},
          {"name": "GC", "components": [{"type": "haveObjects", "handleBild": "Canvas/HandleBild", "ironKlumpBild": "IronBild",
             "plankaDoorHolder": "PlankDoor", "crowbarBild": "CrowbarBild"}]}]})");
        pictures = Obj("GC")->GetComponent<haveObjects>();
    }
    haveObjects* pictures = nullptr;
};

// With one piece or none, both pictures sit at 0.5. With both they move 0.06 to either side, the
// iron to 0.44 and the handle to 0.56, so neither covers the other.
TEST_P(PiecePictures, StandApartOnlyWithBothPieces) {
    const PictureCase& c = GetParam();
    pictures->handleOK = c.handle;
    pictures->ironKlumpOK = c.ironKlump;
    world.Step(0.02f);
    const Vec3 iron = Obj("IronBild")->transform().position();
    EXPECT_FLOAT_EQ(iron.x, c.ironX);
    // For the iron picture x alone is changed; the y of 2 and the z of 3 come from the scene.
    EXPECT_FLOAT_EQ(iron.y, 2);
    EXPECT_FLOAT_EQ(iron.z, 3);
    auto* handle = Obj("HandleBild")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(handle->anchorMin.x, c.handleX);
    // Both anchors have to move together, or the picture would be stretched between them. The
    // sideways offset is cleared as well, so that the anchor alone decides where the picture
    // stands, while the -200 in height is kept.
    EXPECT_FLOAT_EQ(handle->anchorMax.x, c.handleX);
    EXPECT_FLOAT_EQ(handle->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(handle->anchoredPosition.y, -200);
    EXPECT_EQ(Obj("PlankDoor")->tag(), "Untagged");
}

// Both rows with a single piece are needed: a test of one flag alone would pass one of them and
// fail the other.
INSTANTIATE_TEST_SUITE_P(
    FlagPairs, PiecePictures,
    ::testing::Values(PictureCase{"Neither", false, false, 0.5f, 0.5f},
                      PictureCase{"HandleOnly", true, false, 0.5f, 0.5f},
                      PictureCase{"IronLumpOnly", false, true, 0.5f, 0.5f},
                      PictureCase{"Both", true, true, 0.44f, 0.56f}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// A plain TEST_F on a fixture with parameters runs once and has no parameter, so neither this test
// nor SetUp() may call GetParam(). The first plank alone changes nothing; the second turns the tag
// into "doorClosed" and puts the crowbar's picture away.
TEST_F(PiecePictures, BothPlanksMakeThePlankDoorADoorOnce) {
    pictures->brakedPlanka1 = true;
    world.Step(0.02f);
    EXPECT_EQ(Obj("PlankDoor")->tag(), "Untagged");
    EXPECT_TRUE(Active("CrowbarBild"));
    pictures->brakedPlanka2 = true;
    world.Step(0.02f);
    EXPECT_EQ(Obj("PlankDoor")->tag(), "doorClosed");
    EXPECT_FALSE(Active("CrowbarBild"));
    EXPECT_TRUE(pictures->plankaDoorTag);
    // Once: a door that has since changed its tag keeps it.
    Obj("PlankDoor")->SetTag("doorOpen");
    Obj("CrowbarBild")->SetActive(true);
    world.Step(0.02f);
    pictures->doorTag();
    EXPECT_EQ(Obj("PlankDoor")->tag(), "doorOpen");
    EXPECT_TRUE(Active("CrowbarBild"));
}

}  // namespace
}  // namespace morva
