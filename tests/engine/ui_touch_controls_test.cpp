// The on-screen touch controls on a desktop: hidden (not drawn, not touchable)
// while keys, the mouse or a controller are in use, shown from the first
// finger, hidden again at the next key; shown from the start on a touchscreen
// device; kept inside the screen's safe area; and key shortcuts that press a
// shown button whether or not its picture is on screen.
#include <gtest/gtest.h>

#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui_fixture.h"

namespace morva {
namespace {

using uitest::SceneWorld;

// Builds one small HUD and drives it through the input module. The visibility and shortcut tests
// feed input, step the world, and then ask what is drawn, what a point hits or how often the
// button was clicked. The layout test sets screen margins and reads rectangles straight away,
// without a step. Crouch carries the touch control, the shortcut and the safe-area flag, while
// Title has none of them and serves for comparison.
constexpr const char* kHud = R"({"objects": [
  {"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleWithScreen": false}], "children": [
    {"name": "Crouch", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-100, 100],
       "sizeDelta": [120, 120], "insideSafeArea": true},
      {"type": "Image"}, {"type": "Button"}, {"type": "TouchControl"}, {"type": "KeyShortcut", "key": "C"}],
     "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]},
    {"name": "Title", "components": [{"type": "RectTransform", "sizeDelta": [400, 60]}, {"type": "Text", "text": "Day 1"}]}]}]})";

// The button's centre: its anchor is the bottom-right corner, so x is 1280 - 100 and y is 0 + 100.
// The canvas does not scale with the screen, so these units are pixels.
constexpr Vec2 kCrouch{1180, 100};  // on a 1280 x 720 screen

// Looks in the UI's draw order rather than at active flags, since a control can be hidden while
// its object stays active.
bool Drawn(SceneWorld& s, const char* name) {
    for (Graphic* g : s.world.GetModule<Ui>().DrawOrder())
        if (g->gameObject().name() == name) return true;
    return false;
}

TEST(TouchControls, HiddenOnKeysShownFromTheFirstFingerAndHiddenAgainAtTheNextKey) {
    SceneWorld s(kHud);
    int clicks = 0;
    s.Get<Button>("Crouch")->AddClickHandler([&] { ++clicks; });
    s.Step();
    EXPECT_FALSE(Drawn(s, "Crouch")) << "a desktop starts on keys and mouse";
    EXPECT_FALSE(Drawn(s, "Icon")) << "everything under a hidden control is hidden";
    EXPECT_TRUE(Drawn(s, "Title")) << "other texts show";
    EXPECT_EQ(s.world.GetModule<Ui>().HitTest(kCrouch), nullptr) << "a hidden control catches nothing";

    // The same point caught nothing just before, so the tap has to reveal the control before it
    // looks for what lies under the finger.
    s.Tap(kCrouch);
    EXPECT_EQ(s.input().device(), InputDevice::Touch);
    EXPECT_EQ(clicks, 1) << "the first finger shows the controls and presses what it lands on";
    EXPECT_TRUE(Drawn(s, "Crouch"));
    EXPECT_TRUE(Drawn(s, "Icon"));

    s.input().FeedKey(Key::W, true);
    s.Step();
    EXPECT_FALSE(Drawn(s, "Crouch")) << "back on keys";
    s.input().FeedKey(Key::W, false);
    s.input().FeedTouchDown(3, {640, 360});
    s.Step();
    EXPECT_TRUE(Drawn(s, "Crouch"));
    s.input().FeedTouchUp(3, {640, 360});
    s.input().FeedMouseMove({10, 10}, {4, 0});
    s.Step();
    EXPECT_FALSE(Drawn(s, "Crouch")) << "the mouse hides them too";
    s.input().FeedGamepadSticks({0, 1}, {0, 0});
    s.Step();
    EXPECT_EQ(s.input().device(), InputDevice::Gamepad);
    EXPECT_FALSE(Drawn(s, "Crouch")) << "and a controller";
    EXPECT_TRUE(s.world.FindIncludingInactive("Crouch")->activeSelf()) << "hiding leaves the game's own switch alone";
}

TEST(TouchControls, ATouchscreenDeviceShowsThemFromTheStart) {
    SceneWorld s(kHud);
    s.input().SetTouchscreenDevice(true);
    s.Step();
    EXPECT_TRUE(Drawn(s, "Crouch"));
    EXPECT_NE(s.world.GetModule<Ui>().HitTest(kCrouch), nullptr);
}

TEST(TouchControls, TheKeyShortcutPressesTheButtonWhileItIsHiddenButNotWhileItIsOff) {
    SceneWorld s(kHud);
    int clicks = 0;
    s.Get<Button>("Crouch")->AddClickHandler([&] { ++clicks; });
    auto press = [&] {
        s.input().FeedKey(Key::C, true);
        s.Step();
        // The key goes up with a step of its own, so the next call is a new press and not a held
        // key.
        s.input().FeedKey(Key::C, false);
        s.Step();
    };
    press();
    EXPECT_EQ(clicks, 1) << "hidden on a desktop, the key still works it";
    s.world.FindIncludingInactive("Crouch")->SetActive(false);
    press();
    EXPECT_EQ(clicks, 1) << "a button the game switched off is not pressed";
}

TEST(SafeArea, ControlsAnchoredToAnEdgeMoveInsideTheMarginsAndOthersDoNot) {
    SceneWorld s(kHud);
    auto* crouch = s.Get<RectTransform>("Crouch");
    auto* title = s.Get<RectTransform>("Title");
    const Rect before = crouch->ScreenRect(), titleBefore = title->ScreenRect();
    // Only the right margin of 110 and the bottom one of 40 act on this corner; the left 90 does
    // not. The button goes from x 1120 to 1010 and from y 40 to 80.
    s.input().SetSafeInsets({90, 110, 0, 40});
    const Rect after = crouch->ScreenRect();
    EXPECT_FLOAT_EQ(after.x, before.x - 110) << "clear of the right-hand cut-out";
    EXPECT_FLOAT_EQ(after.y, before.y + 40) << "and of the bottom bar";
    EXPECT_FLOAT_EQ(after.width, before.width) << "the same size";
    EXPECT_EQ(title->ScreenRect(), titleBefore) << "a rectangle without the flag ignores the margins";
    // The right margin is zero here, so an unchanged x shows that the whole call is dropped:
    // turning -5 into zero would have moved the button back to 1120.
    s.input().SetSafeInsets({-5, 0, 0, 0});
    EXPECT_FLOAT_EQ(crouch->ScreenRect().x, after.x) << "a negative margin is refused";
}

}  // namespace
}  // namespace morva
