// The controls line of the first minute: it waits until the player can move,
// names the controls of the input in use, goes after its seconds or at the
// first step, and a settings key keeps it from ever showing again.
#include "engine/ui/graphics.h"
#include "game/common/settings_keys.h"
#include "game/player/controls_hint.h"
#include "player_fixture.h"

namespace morva {
namespace {

std::string LineAndHint() {
    return R"({"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
       {"name": "controlsLine", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text", "text": ""}]}]},
      {"name": "Hints", "active": false, "components": [{"type": "controlsHint", "line": "HUD/controlsLine", "player": "Player",
        "seconds": 8, "keyboardText": "keys", "gamepadText": "pad", "touchText": "fingers"}]})";
}

class ControlsLine : public testing::PlayerTest {
protected:
    void Make(bool playerUp = true) {
        LoadPlayer({0, 1.4f, 0}, LineAndHint());
        body->SetActive(playerUp);
        world.FindIncludingInactive("Hints")->SetActive(true);
    }
    bool Shown() { return Active("controlsLine"); }
    std::string Line() { return world.FindIncludingInactive("controlsLine")->GetComponent<Text>()->text(); }
};

TEST_F(ControlsLine, WaitsForThePlayerToGetUpThenShowsForItsSeconds) {
    Make(false);
    RunFor(5);
    EXPECT_FALSE(Shown()) << "still in bed";
    EXPECT_EQ(GetSetting(keys::controlsShown), 0);
    body->SetActive(true);
    RunFor(0.1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Line(), "keys") << "a desktop starts on keys and mouse";
    EXPECT_EQ(GetSetting(keys::controlsShown), 1) << "remembered at once";
    RunFor(7.5);
    EXPECT_TRUE(Shown());
    RunFor(2.0);  // its seconds and the fade
    EXPECT_FALSE(Shown());
}

TEST_F(ControlsLine, TheFirstStepSendsItAwayAndStoppedSpeedsKeepItWaiting) {
    Make(false);
    controller->forwardSpeed = 0;  // another part holds the player still
    body->SetActive(true);
    RunFor(1);
    EXPECT_FALSE(Shown());
    controller->forwardSpeed = 5;
    RunFor(1);
    ASSERT_TRUE(Shown());
    Stick(0, 1);
    RunFor(1.0);
    EXPECT_FALSE(Shown()) << "gone soon after the first step, long before its seconds";
}

TEST_F(ControlsLine, ItNamesTheInputInUseAndFollowsASwitch) {
    Make();
    input().FeedGamepadButton(Key::F, true);
    RunFor(0.1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Line(), "pad");
    input().FeedTouchDown(4, {600, 400});
    RunFor(0.1);
    EXPECT_EQ(Line(), "fingers");
}

TEST_F(ControlsLine, NeverAgainOnceTheStoreRemembersIt) {
    SetSetting(keys::controlsShown, 1);  // an earlier game showed it
    Make();
    EXPECT_FALSE(StepUntil([&] { return Shown(); }, 3)) << "not for a single frame";
}

}  // namespace
}  // namespace morva
