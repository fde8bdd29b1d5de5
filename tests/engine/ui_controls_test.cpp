// Buttons, press-and-hold, toggles, drop-downs and sliders: routing of touches
// to the topmost control, one action per press, bound operations from the
// scene, and value-changed handlers that fire only on a real change.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/touch/touch_controls.h"
#include "engine/ui/controls.h"
#include "engine/ui/immediate.h"
#include "ui_fixture.h"

namespace morva {
namespace {

using uitest::SceneWorld;

// A menu script whose operations the scene binds to controls.
class UiTestMenu : public Behaviour {
public:
    int plays = 0;
    // The handlers append their arguments instead of keeping the last one, so a test sees how
    // often a handler ran as well as the values it was given.
    std::vector<int> qualities;
    std::vector<int> difficulties;
    void Play() { ++plays; }
    void SetQuality(int index) { qualities.push_back(index); }
    void diffOptions(int index) { difficulties.push_back(index); }
    // A scene's "method" entry is looked up by these strings, so renaming one breaks the bindings
    // in the scenes below. The signature matters too: Play is bound without "arg", the two that
    // take an int need one.
    static void Reflect(TypeBuilder<UiTestMenu>& t) {
        t.Method("Play", &UiTestMenu::Play).Method("SetQuality", &UiTestMenu::SetQuality).Method("diffOptions", &UiTestMenu::diffOptions);
    }
};

// A press-and-hold script like the crank handle's: pointer down and up set its flag.
class UiTestCrank : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    bool isDown = false;
    // Counted apart from the flag, so that a second pointer down during the same press would show.
    int downs = 0;
    void OnPointerDown(const PointerEvent&) override {
        isDown = true;
        ++downs;
    }
    // Clears the flag wherever the finger lifts. The script relies on getting its pointer up even
    // when the release happens off its rectangle.
    void OnPointerUp(const PointerEvent&) override { isDown = false; }
};

}  // namespace
// The unnamed namespace is closed before the registrations and reopened after them, so the macros
// expand directly in namespace morva. The scenes use these class names as component types.
MORVA_REGISTER(UiTestMenu, Behaviour)
MORVA_REGISTER(UiTestCrank, Behaviour)
namespace {

// Screen 1280x720, canvas scale 1. The play button covers x 540..740, y 310..410,
// over a look area on the right half; a hidden full-screen cover can block everything.
const char* kMenuScene = R"({"objects": [
  {"name": "Menu", "components": [{"type": "UiTestMenu"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Look", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "TouchLookArea"}]},
    {"name": "PlayButton", "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Menu", "script": "UiTestMenu", "method": "Play"},
                                     {"target": "Menu", "method": "SetQuality", "arg": 2}]}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [150, 40]}, {"type": "Text", "text": "Play"}]}]},
    {"name": "Crank", "components": [{"type": "RectTransform", "anchoredPosition": [-400, 0], "sizeDelta": [100, 100]},
                                      {"type": "Image"}, {"type": "UiTestCrank"}]},
    {"name": "Hold", "components": [{"type": "RectTransform", "anchoredPosition": [-400, -200], "sizeDelta": [100, 100]},
                                     {"type": "Image"}, {"type": "PressAndHold", "onPointerDown": [{"target": "Menu", "method": "Play"}]}]},
    {"name": "Cover", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                       {"type": "Image", "color": [0, 0, 0, 1]}]}
  ]}]})";

// The canvas centre. It lies on the label as well, which covers x 565..715, and on the left edge
// of the look area, so three elements compete for this point.
constexpr Vec2 kOnPlay{640, 360};
constexpr Vec2 kOnLabel{700, 360};  // also on the label child, which is drawn above the button
// In the right half but above the button's top edge at y 410, so that only the look area lies here
// while the cover is hidden.
constexpr Vec2 kOnLookOnly{1100, 600};
constexpr Vec2 kOnCrank{240, 360};
constexpr Vec2 kOnHold{240, 160};

// The press lands on the label, which has no click handling of its own, and has to reach the
// button that is its parent. Bindings from the scene and handlers added in code both run, once
// each.
TEST(ButtonRouting, ATapClicksOnceAndRunsTheBoundOperationsInOrder) {
    SceneWorld s(kMenuScene);
    auto* menu = s.Get<UiTestMenu>("Menu");
    int codeClicks = 0;
    s.Get<Button>("PlayButton")->AddClickHandler([&] { ++codeClicks; });

    s.input().FeedTouchDown(1, kOnLabel);
    // These 30 frames are 0.6 seconds of holding. The click belongs to the release, so neither the
    // press nor the time held may trigger it.
    s.Step(30);  // held for a while: still no click
    EXPECT_EQ(menu->plays, 0);
    s.input().FeedTouchUp(1, kOnLabel);
    s.Step();
    EXPECT_EQ(menu->plays, 1);
    EXPECT_EQ(menu->qualities, std::vector<int>{2});
    EXPECT_EQ(codeClicks, 1);
    s.Step(10);
    EXPECT_EQ(menu->plays, 1) << "one action per press";
}

// A click needs both ends of the touch on the button. The first finger starts on it and lifts
// elsewhere, the second does the reverse, and neither may count.
TEST(ButtonRouting, ReleasingAwayFromTheButtonDoesNotClick) {
    SceneWorld s(kMenuScene);
    auto* menu = s.Get<UiTestMenu>("Menu");
    s.input().FeedTouchDown(1, kOnPlay);
    s.Step();
    s.input().FeedTouchMove(1, kOnLookOnly);
    s.Step();
    s.input().FeedTouchUp(1, kOnLookOnly);
    s.Step();
    EXPECT_EQ(menu->plays, 0);
    // And a finger that comes down elsewhere and lifts over the button does not click it either.
    s.input().FeedTouchDown(2, kOnLookOnly);
    s.Step();
    s.input().FeedTouchMove(2, kOnPlay);
    s.Step();
    s.input().FeedTouchUp(2, kOnPlay);
    s.Step();
    EXPECT_EQ(menu->plays, 0);
}

TEST(ButtonRouting, ATouchThatStartsOnAButtonNeverTurnsTheView) {
    SceneWorld s(kMenuScene);
    s.input().FeedTouchDown(1, kOnPlay);
    s.Step();
    for (int i = 1; i <= 10; ++i) {
        // The button ends at x 740, so from the fourth move on (640 + 120 = 760) the finger is
        // over the look area alone. The axis must still stay at 0, because the touch belongs to
        // the control it came down on until it lifts.
        s.input().FeedTouchMove(1, {kOnPlay.x + 30.0f * i, kOnPlay.y});
        s.Step();
        EXPECT_EQ(s.input().GetAxis("Mouse X"), 0.0f);
    }
    // The same swipe begun on the look area turns it.
    s.input().FeedTouchDown(2, kOnLookOnly);
    s.Step();
    s.input().FeedTouchMove(2, {kOnLookOnly.x - 30, kOnLookOnly.y});
    s.Step();
    // Only the sign is checked, since this look area leaves its swipeScale at the default. Finger
    // 1 is still down but resting, so the turn comes from finger 2.
    EXPECT_LT(s.input().GetAxis("Mouse X"), 0.0f);
    // Finger 1 has long left the button's rectangle, yet still counts as being on the interface
    // because of where it came down.
    EXPECT_TRUE(s.world.GetModule<Ui>().IsFingerOnUi(1));
}

// The cover is the canvas's last child and so is drawn over the rest. Whether an image stops a
// touch depends on its alpha, and whether a button acts depends on its interactable flag; the
// three stages change one of these at a time.
TEST(ButtonRouting, AVisibleImageOnTopBlocksAndAnInvisibleOneOrANonInteractableButtonDoesNotAct) {
    SceneWorld s(kMenuScene);
    auto* menu = s.Get<UiTestMenu>("Menu");
    GameObject* cover = s.world.FindIncludingInactive("Cover");
    cover->SetActive(true);
    s.Tap(kOnPlay);
    EXPECT_EQ(menu->plays, 0) << "the black cover is on top";
    EXPECT_EQ(s.world.GetModule<Ui>().HitTest(kOnPlay), cover);

    // The cover stays active and its image enabled; alpha 0 alone takes it out of hit testing.
    cover->GetComponent<Image>()->SetAlpha(0);
    s.Tap(kOnPlay);
    EXPECT_EQ(menu->plays, 1) << "a fully transparent cover lets touches through";

    s.Get<Button>("PlayButton")->SetInteractable(false);
    s.Tap(kOnPlay);
    EXPECT_EQ(menu->plays, 1);
    // The hit is the topmost graphic, here the label, and not the button that would handle the
    // press. A locked button therefore still keeps the touch from reaching the look area below it.
    EXPECT_EQ(s.world.GetModule<Ui>().HitTest(kOnPlay), s.world.Find("Label")) << "it still catches the touch";
}

TEST(ButtonRouting, TwoFingersActIndependently) {
    SceneWorld s(kMenuScene);
    auto* crank = s.Get<UiTestCrank>("Crank");
    auto* menu = s.Get<UiTestMenu>("Menu");
    s.input().FeedTouchDown(1, kOnCrank);
    // Both touches are fed before a single Step, so two presses that begin in the same frame have
    // to be routed separately.
    s.input().FeedTouchDown(2, kOnPlay);
    s.Step();
    EXPECT_TRUE(crank->isDown);
    s.input().FeedTouchUp(2, kOnPlay);
    s.Step();
    EXPECT_EQ(menu->plays, 1);
    EXPECT_TRUE(crank->isDown) << "lifting another finger leaves the crank held";
    // The finger lifts far from the crank without a move being fed first. The pointer up goes to
    // the object that was pressed, not to the one under the finger, or the crank would stay held.
    s.input().FeedTouchUp(1, kOnLookOnly);  // lifted away: still its pointer up
    s.Step();
    EXPECT_FALSE(crank->isDown);
    EXPECT_EQ(crank->downs, 1);
}

// The press is observed through the scene's binding to Play and the release through a handler
// added in code, so the test covers both ways of listening.
TEST(PressAndHoldButton, ReportsDownAndUpAndLetsGoWhenHidden) {
    SceneWorld s(kMenuScene);
    auto* hold = s.Get<PressAndHold>("Hold");
    auto* menu = s.Get<UiTestMenu>("Menu");
    int ups = 0;
    hold->AddUpHandler([&] { ++ups; });
    s.input().FeedTouchDown(1, kOnHold);
    s.Step();
    EXPECT_TRUE(hold->isHeld());
    EXPECT_EQ(menu->plays, 1);
    // Holding on for 20 frames must not repeat the press operation.
    s.Step(20);
    EXPECT_EQ(menu->plays, 1);
    hold->gameObject().SetActive(false);  // hidden under the finger
    // Checked before any Step: hiding the control releases it and runs the up handler right away.
    // Otherwise the real lift, which comes when the control is already hidden, would be the only
    // chance to let go.
    EXPECT_FALSE(hold->isHeld());
    EXPECT_EQ(ups, 1);
    s.input().FeedTouchUp(1, kOnHold);
    s.Step();
    EXPECT_EQ(ups, 1) << "no second release";
}

// Each message has to tell the scene's writer what to change, and each must name the field,
// onClick. The 1.5 case shows an order of checks: Play takes no argument at all, but the malformed
// value is reported first.
TEST(BoundOperations, ABrokenBindingFailsTheLoadWithWhatToWrite) {
    struct Case {
        const char* binding;
        const char* says;
    } cases[] = {
        {R"({"target": "Menu", "script": "UiTestMenu", "method": "Jump"})", "no no-argument operation \"Jump\""},
        {R"({"target": "Menu", "script": "UiTestMenu", "method": "Play", "arg": 1})", "remove \"arg\""},
        {R"({"target": "Menu", "script": "UiTestMenu", "method": "SetQuality"})", "add \"arg\""},
        {R"({"target": "Menu", "script": "QuitApp", "method": "Play"})", "has no script \"QuitApp\""},
        {R"({"target": "Nowhere", "method": "Play"})", "Nowhere"},
        {R"({"target": "Menu", "method": "Play", "arg": 1.5})", "whole number or \"value\""},
        {R"({"target": "Menu", "method": "Play", "when": 1})", "unknown key \"when\""},
    };
    for (const Case& c : cases) {
        // The loader is called directly because the shared fixture treats a failed load as a test
        // failure, and here failure is the expected result. Each binding gets an empty world of
        // its own.
        World world;
        // The first piece stops inside the open onClick array. The binding is put there, and the
        // last piece closes the array, the button, its components, the object, the object list and
        // the document.
        std::string text = std::string(R"({"objects": [{"name": "Menu", "components": [{"type": "UiTestMenu"}]},
            {"name": "Btn", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [)") + c.binding + "]}]}]}";
        auto result = SceneLoader(world).LoadText(text, "menu.json");
        ASSERT_FALSE(result.ok) << c.binding;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("onClick"), std::string::npos) << result.error;
    }
}

// Copying Panel redirects references that point inside the copied tree to the new objects and
// leaves those pointing outside alone. Of the button's two targets, Panel is inside and Menu
// outside.
TEST(BoundOperations, ACopiedButtonCallsTheCopyOfItsTargetAndAGoneTargetIsSkipped) {
    SceneWorld s(R"({"objects": [
      {"name": "Menu", "components": [{"type": "UiTestMenu"}]},
      {"name": "Panel", "components": [{"type": "Canvas"}, {"type": "UiTestMenu"}], "children": [
        {"name": "Ok", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [
          {"target": "Panel", "method": "Play"}, {"target": "Menu", "method": "Play"}]}]}]}]})");
    GameObject* panel = s.world.Find("Panel");
    GameObject* copy = s.world.Instantiate(*panel);
    // There are two objects named Ok by now, so the lookup starts from the copy's own transform
    // instead of searching the world by name.
    Button* copied = copy->transform().Find("Ok")->gameObject().GetComponent<Button>();
    copied->Click();
    EXPECT_EQ(copy->GetComponent<UiTestMenu>()->plays, 1);
    EXPECT_EQ(panel->GetComponent<UiTestMenu>()->plays, 0);
    EXPECT_EQ(s.Get<UiTestMenu>("Menu")->plays, 1) << "a target outside the copy stays the same";

    s.world.Destroy(s.world.Find("Menu"));
    s.Step();
    // The capture starts only after the target has been destroyed, so the message it finds comes
    // from the click below.
    LogCapture log;
    copied->Click();
    EXPECT_EQ(copy->GetComponent<UiTestMenu>()->plays, 2) << "the other operation still runs";
    EXPECT_TRUE(log.Contains("its target object is gone")) << "the skipped one says so";
}

// With the screen's centre at (640, 360), the toggle lies around (640, 560), the drop-down around
// (640, 460) and the slider around (640, 160); the taps below use these points. Option values
// count from 0, so value 2 is "Normal". The argument "value" passes on the newly chosen index.
const char* kOptionsScene = R"({"objects": [
  {"name": "Menu", "components": [{"type": "UiTestMenu"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fog", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [60, 60]}, {"type": "Image"},
      {"type": "Toggle", "isOn": true, "graphic": "./Check"}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Difficulty", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 50]}, {"type": "Image"},
      {"type": "Dropdown", "options": ["Extreme", "Hard", "Normal", "Easy", "Practice"], "value": 2, "captionText": "./Caption",
       "onValueChanged": [{"target": "Menu", "method": "diffOptions", "arg": "value"}]}],
     "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Volume", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 40]}, {"type": "Image"},
      {"type": "Slider", "minValue": 10, "maxValue": 600, "value": 150, "wholeNumbers": true}]}
  ]}]})";

TEST(ToggleControl, FiresOnlyWhenItsStateChanges) {
    SceneWorld s(kOptionsScene);
    auto* fog = s.Get<Toggle>("Fog");
    std::vector<bool> seen;
    fog->AddValueChangedHandler([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(fog->isOn());
    EXPECT_TRUE(s.Get<Image>("Check")->enabled());
    // Setting the state the toggle already has is a no-op. A handler that sets its own toggle
    // again therefore cannot start an endless round of calls.
    fog->SetIsOn(true);  // what a script does every frame: no change, no handler
    fog->SetIsOn(true);
    EXPECT_TRUE(seen.empty());
    fog->SetIsOn(false);
    EXPECT_EQ(seen, std::vector<bool>{false});
    // The check mark follows the state through its image's enabled flag, while its object stays
    // active.
    EXPECT_FALSE(s.Get<Image>("Check")->enabled());
    s.Tap({640, 560});
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // Changes the state while leaving the handlers out, so the list keeps its two entries. The
    // locked toggle below is then expected to stay off.
    fog->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 2u);
    fog->SetInteractable(false);
    s.Tap({640, 560});
    EXPECT_FALSE(fog->isOn()) << "a locked toggle ignores taps";
}

TEST(DropdownControl, PicksATappedOptionAndFiresOnlyOnChange) {
    SceneWorld s(kOptionsScene);
    auto* diff = s.Get<Dropdown>("Difficulty");
    auto* menu = s.Get<UiTestMenu>("Menu");
    EXPECT_EQ(s.Get<Text>("Caption")->text(), "Normal");
    diff->SetValue(2);
    EXPECT_TRUE(menu->difficulties.empty());
    diff->SetValue(0);
    EXPECT_EQ(menu->difficulties, std::vector<int>{0});
    EXPECT_EQ(s.Get<Text>("Caption")->text(), "Extreme");
    // The clamped value still counts as a change, from 0 to 4, and the handler receives 4 rather
    // than the 99 that was asked for.
    diff->SetValue(99);  // beyond the list: the last option
    EXPECT_EQ(diff->value(), 4);

    // Tap to open, tap the fourth row (Easy) below it.
    s.Tap({640, 460});
    ASSERT_TRUE(diff->isExpanded());
    // Rows count from 0 like the values, so the fourth row is index 3. The rectangle is asked for
    // while the list is open, which saves the test from knowing the row height.
    Rect easy = diff->OptionRect(3);
    s.Tap(easy.center());
    EXPECT_FALSE(diff->isExpanded());
    EXPECT_EQ(diff->value(), 3);
    EXPECT_EQ(menu->difficulties, (std::vector<int>{0, 4, 3}));
    // While open it takes every touch: a tap on the toggle only closes the list.
    s.Tap({640, 460});
    s.Tap({640, 560});
    EXPECT_FALSE(diff->isExpanded());
    // Fog started on and the closing tap landed right on it. Had the open list let the touch
    // through, the toggle would be off now.
    EXPECT_TRUE(s.Get<Toggle>("Fog")->isOn());
}

// A position along the bar maps linearly onto the range: x 640 is 200 of 400 px, so 10 + 0.5 * 590
// = 305. The value is clamped and rounded before it is compared with the old one, which is why
// small or out-of-range changes can stay silent.
TEST(SliderControl, DraggingSetsWholeValuesAndFiresOnlyOnChange) {
    SceneWorld s(kOptionsScene);
    auto* volume = s.Get<Slider>("Volume");
    std::vector<float> seen;
    volume->AddValueChangedHandler([&](float v) { seen.push_back(v); });
    EXPECT_FLOAT_EQ(volume->value(), 150);
    volume->SetValue(150.2f);  // rounds to the same whole value
    EXPECT_TRUE(seen.empty());
    // The bar covers x 440..840; the middle is (10 + 600) / 2.
    s.input().FeedTouchDown(1, {640, 160});
    s.Step();
    EXPECT_FLOAT_EQ(volume->value(), 305);
    s.input().FeedTouchMove(1, {2000, 160});  // far past the end
    s.Step();
    EXPECT_FLOAT_EQ(volume->value(), 600);
    // The finger moves on, but the clamped value is still 600, so this adds no third entry to the
    // list.
    s.input().FeedTouchMove(1, {2100, 160});
    s.Step();
    s.input().FeedTouchUp(1, {2100, 160});
    s.Step();
    EXPECT_EQ(seen, (std::vector<float>{305, 600}));
    volume->SetValue(-5);
    EXPECT_FLOAT_EQ(volume->value(), 10);
}

TEST(ImmediateSlider, FollowsTheFingerThatCameDownOnItWithinItsRange) {
    SceneWorld s(kOptionsScene);
    // Laid out as the sensitivity slider: from the top-left corner, halves of the screen.
    const float w = 640, h = 360;
    GuiRect rect{0.69f * w, h, 0.60732985f * w, 0.10240964f * h};
    float value = 150;
    // The immediate slider has no component in the scene that could hold its value. The caller
    // passes the current value in and stores the result, once per frame and after the Step that
    // takes in the fed touches.
    auto frame = [&] {
        s.world.Step(uitest::kFrame);
        value = Gui::HorizontalSlider(s.world, rect, value, 10, 600, {}, {}, 0.06f * w);
    };
    frame();
    EXPECT_FLOAT_EQ(value, 150) << "untouched it keeps its value";
    ASSERT_EQ(s.world.GetModule<Ui>().guiCommands().size(), 1u);

    // Its rectangle in touch coordinates: y from 720 - 360 - 36.9 up to 720 - 360.
    const float left = rect.x + 0.03f * w, track = rect.width - 0.06f * w;
    s.input().FeedTouchDown(1, {left + track * 0.5f, 340});
    frame();
    EXPECT_NEAR(value, 305, 1e-3);
    s.input().FeedTouchMove(1, {left, 100});  // off the bar vertically: still dragging
    frame();
    EXPECT_NEAR(value, 10, 1e-3);
    s.input().FeedTouchUp(1, {left - 500, 100});
    frame();
    EXPECT_NEAR(value, 10, 1e-3);
    // At this x the slider would jump to 600, but y 600 lies far above the bar, so the value has
    // to stay at 10.
    s.input().FeedTouchDown(2, {left + track, 600});  // a finger elsewhere does nothing
    frame();
    EXPECT_NEAR(value, 10, 1e-3);
}

}  // namespace
}  // namespace morva
