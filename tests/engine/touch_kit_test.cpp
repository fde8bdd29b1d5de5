// The touch-controls kit: the movement stick and the look area turn synthetic
// touches into the named axes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/touch/touch_controls.h"
#include "ui_fixture.h"

namespace morva {
namespace {

using uitest::kFrame;
using uitest::SceneWorld;

// The stick's rectangle is 200x200 at the bottom-left (centre 140, 140): full deflection 100 px away.
const char* kHudScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Swipe", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                      {"type": "TouchLookArea", "swipeScale": 0.5}]},
    {"name": "Joystick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                         "anchoredPosition": [40, 40], "sizeDelta": [200, 200]},
                                        {"type": "TouchStick", "deadZone": 0.2, "knob": "./Knob"}],
     "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]}, {"type": "Image"}]}]}
  ]}]})";

constexpr Vec2 kCentre{140, 140};

TEST(TouchStickAxes, DeflectionGivesTheAxesWithADeadZoneAndAClampToTheCircle) {
    struct Case {
        Vec2 offset;
        float horizontal, vertical;
    } cases[] = {
        {{0, 100}, 0, 1},
        {{0, 60}, 0, 0.5f},           // (0.6 - 0.2) / 0.8
        {{15, 0}, 0, 0},              // inside the dead zone
        {{-100, 0}, -1, 0},
        {{0, -300}, 0, -1},           // beyond the ring: clamped
        {{300, 300}, std::sqrt(0.5f), std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        SceneWorld s(kHudScene);
        s.input().FeedTouchDown(1, kCentre);
        s.Step();
        s.input().FeedTouchMove(1, kCentre + c.offset);
        s.Step();
        EXPECT_NEAR(s.input().GetAxis("Horizontal"), c.horizontal, 1e-5) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(s.input().GetAxis("Vertical"), c.vertical, 1e-5) << c.offset.x << "," << c.offset.y;
    }
}

TEST(TouchStickAxes, TheKnobFollowsAndLiftingOrHidingTheStickZeroesTheAxes) {
    SceneWorld s(kHudScene);
    auto* stick = s.Get<TouchStick>("Joystick");
    s.input().FeedTouchDown(1, kCentre);
    s.Step();
    s.input().FeedTouchMove(1, kCentre + Vec2(0, 100));
    s.Step();
    EXPECT_FLOAT_EQ(s.input().GetAxis("Vertical"), 1);
    EXPECT_EQ(s.Get<RectTransform>("Knob")->anchoredPosition, Vec2(0, 100));
    // No touch event is fed during these frames, so the value has to come from the finger being
    // held, not from its last move.
    s.Step(10);
    EXPECT_FLOAT_EQ(s.input().GetAxis("Vertical"), 1) << "a held stick keeps its value";
    s.input().FeedTouchUp(1, kCentre + Vec2(0, 100));
    s.Step();
    EXPECT_EQ(s.input().GetAxis("Vertical"), 0) << "the axis lets go at once";
    const float springing = s.Get<RectTransform>("Knob")->anchoredPosition.y;
    EXPECT_GT(springing, 0) << "the knob springs back rather than jumping";
    EXPECT_LT(springing, 100);
    // The comparison below is exact, so the spring has to end on the centre itself within these
    // 0.2 seconds and not merely come close to it.
    s.Step(10);
    EXPECT_EQ(s.Get<RectTransform>("Knob")->anchoredPosition, Vec2(0, 0)) << "and rests at the centre";

    // This finger lands at the rim and steers without moving, because deflection counts from the
    // centre of the rectangle and not from where the finger came down.
    s.input().FeedTouchDown(2, kCentre + Vec2(-100, 0));
    s.Step();
    EXPECT_FLOAT_EQ(s.input().GetAxis("Horizontal"), -1);
    stick->gameObject().SetActive(false);  // a capture hides the controls
    // Read without a Step in between: hiding the stick has to clear the axis and the finger at
    // once.
    EXPECT_EQ(s.input().GetAxis("Horizontal"), 0);
    EXPECT_FALSE(stick->isFingerDown());
    stick->gameObject().SetActive(true);
    s.input().FeedTouchMove(2, kCentre + Vec2(-50, 0));
    s.Step();
    EXPECT_EQ(s.input().GetAxis("Horizontal"), 0) << "the finger was let go; it does not steer again";
}

TEST(TouchStickAxes, ADoubleTapShowsInItsTapCount) {
    SceneWorld s(kHudScene);
    auto* stick = s.Get<TouchStick>("Joystick");
    // The tap takes two frames, 0.04 seconds, so the press that follows is close enough in time
    // and place to count as its second tap.
    s.Tap(kCentre);
    EXPECT_EQ(stick->tapCount(), 0) << "no finger down";
    s.input().FeedTouchDown(1, kCentre);
    s.Step();
    EXPECT_TRUE(stick->isFingerDown());
    EXPECT_EQ(stick->tapCount(), 2);
}

// The axis is swipeScale times the share of the screen height crossed in a frame, divided by the
// frame time. For 7.2 px on 720 that is 0.5 * 0.01 / 0.02 = 0.25, while 200 px would give about
// 6.9 and is cut to 1.
TEST(LookAreaAxes, ASwipeGivesAxesByScreenHeightsPerSecondOnEveryScreen) {
    struct Case {
        Vec2 screen;
        float pixelsPerFrame;
        float axis;
    } cases[] = {
        {{1280, 720}, 7.2f, 0.5f * 7.2f / 720 / kFrame},    // a quarter
        {{2340, 1080}, 10.8f, 0.5f * 10.8f / 1080 / kFrame}, // the same swipe on a bigger screen: the same turn
        {{1280, 720}, 200, 1},                              // fast: clamped
        {{1280, 720}, -14.4f, -0.5f},
    };
    for (const Case& c : cases) {
        SceneWorld s(kHudScene);
        s.input().SetScreenSize(c.screen);
        Vec2 p{c.screen.x * 0.75f, c.screen.y * 0.5f};
        s.input().FeedTouchDown(1, p);
        s.Step();
        EXPECT_EQ(s.input().GetAxis("Mouse X"), 0) << "landing does not turn";
        for (int i = 1; i <= 3; ++i) {
            // Positions are counted from the landing point, so the movement per frame stays
            // constant and the axis must read the same on each pass. In the fast case the finger
            // ends at x 1560, past the screen's right edge, and still turns the view.
            s.input().FeedTouchMove(1, p + Vec2(c.pixelsPerFrame * i, c.pixelsPerFrame * i * 0.5f));
            s.Step();
            EXPECT_NEAR(s.input().GetAxis("Mouse X"), c.axis, 1e-4);
            float y = 0.5f * c.pixelsPerFrame * 0.5f / c.screen.y / kFrame;  // half the movement upwards
            // Each axis is clamped on its own, unlike the stick's circle: in the fast case both
            // axes read 1.
            EXPECT_NEAR(s.input().GetAxis("Mouse Y"), std::fmax(-1.0f, std::fmin(1.0f, y)), 1e-4);
        }
        s.Step();
        EXPECT_EQ(s.input().GetAxis("Mouse X"), 0) << "a finger that rests does not turn";
    }
}

// The key stays down throughout and contributes 1. With the stick fully up the sum of 2 is cut to
// 1, and with the stick fully down 1 - 1 leaves 0.
TEST(LookAreaAxes, KeysAndTheStickAddUpAndStayWithinOne) {
    SceneWorld s(kHudScene);
    s.input().FeedKey(Key::W, true);
    s.input().FeedTouchDown(1, kCentre);
    s.Step();
    s.input().FeedTouchMove(1, kCentre + Vec2(0, 100));
    s.Step();
    EXPECT_FLOAT_EQ(s.input().GetAxis("Vertical"), 1);
    s.input().FeedTouchMove(1, kCentre + Vec2(0, -100));
    s.Step();
    EXPECT_FLOAT_EQ(s.input().GetAxis("Vertical"), 0);
}

}  // namespace
}  // namespace morva
