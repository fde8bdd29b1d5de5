// The input snapshot: touch phases, the mouse as a touch, keys and the Back
// key as edges, the keyboard's axes and the accelerometer.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "ui_fixture.h"

namespace morva {
namespace {

using uitest::kFrame;

// Holds a fresh world for one test, so no finger, key or mouse state carries over from another.
// Fed events are read back after a Step, which makes the next frame's snapshot.
struct InputWorld {
    World world;
    // A reference into world, so world has to stay declared above it: members are built in
    // declaration order.
    Input& input = world.GetModule<Input>();
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

TEST(Touches, GoThroughTheirPhasesOneFrameEach) {
    InputWorld w;
    w.input.FeedTouchDown(3, {100, 100});
    w.Step();
    ASSERT_EQ(w.input.touchCount(), 1);
    EXPECT_EQ(w.input.touches()[0].phase, TouchPhase::Began);
    w.Step();
    EXPECT_EQ(w.input.touches()[0].phase, TouchPhase::Stationary);
    // Both moves land in one frame. From (100, 100) to (120, 90) the delta is (20, -10); keeping
    // only the last move would give (10, -5).
    w.input.FeedTouchMove(3, {110, 95});
    w.input.FeedTouchMove(3, {120, 90});
    w.Step();
    EXPECT_EQ(w.input.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(w.input.touches()[0].deltaPosition, Vec2(20, -10)) << "moves of one frame add up";
    EXPECT_EQ(w.input.touches()[0].startPosition, Vec2(100, 100));
    // The lifted finger stays listed for one frame as Ended, so a reader polling once per frame
    // can see the release before the count drops to 0.
    w.input.FeedTouchUp(3, {120, 90});
    w.Step();
    EXPECT_EQ(w.input.touches()[0].phase, TouchPhase::Ended);
    w.Step();
    EXPECT_EQ(w.input.touchCount(), 0);
}

TEST(Touches, ADownAndUpInOneFrameAreSeenOverTwoFrames) {
    InputWorld w;
    // All four events are queued before the first step. The touch's up and the key's release show
    // one frame later, so a tap shorter than a frame is not lost.
    w.input.FeedTouchDown(1, {10, 10});
    w.input.FeedTouchUp(1, {10, 10});
    w.input.FeedKey(Key::Escape, true);
    w.input.FeedKey(Key::Escape, false);
    w.Step();
    ASSERT_NE(w.input.FindTouch(1), nullptr);
    EXPECT_EQ(w.input.FindTouch(1)->phase, TouchPhase::Began);
    EXPECT_TRUE(w.input.IsBackPressed());
    w.Step();
    EXPECT_EQ(w.input.FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_TRUE(w.input.IsKeyReleased(Key::Escape));
    EXPECT_FALSE(w.input.IsBackPressed());
}

TEST(Touches, SeveralFingersAtOnceAndAQuickSecondTapCountsTwo) {
    InputWorld w;
    w.input.FeedTouchDown(1, {100, 100});
    w.input.FeedTouchDown(2, {900, 300});
    w.Step();
    EXPECT_EQ(w.input.touchCount(), 2);
    w.input.FeedTouchUp(1, {100, 100});
    w.Step();
    w.Step(5);  // 0.1 s later, close by: a double tap
    // The second tap has a new finger id, so taps are paired by time and place, not by id. It
    // lands about 11 units from the first.
    w.input.FeedTouchDown(4, {110, 105});
    w.Step();
    EXPECT_EQ(w.input.FindTouch(4)->tapCount, 2);
    EXPECT_EQ(w.input.FindTouch(2)->phase, TouchPhase::Stationary) << "the other finger is untouched";
    w.input.FeedTouchUp(4, {110, 105});
    // The next tap falls on the same spot, so only the elapsed time can put the count back to 1.
    w.Step(30);  // too late for a third
    w.input.FeedTouchDown(5, {110, 105});
    w.Step();
    EXPECT_EQ(w.input.FindTouch(5)->tapCount, 1);
}

TEST(Mouse, TheLeftButtonFeedsATouchAndMotionLooksOnlyWhileCaptured) {
    InputWorld w;
    w.input.FeedMouseButton(true, {50, 60});
    w.Step();
    const Touch* t = w.input.FindTouch(Input::kMouseFingerId);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Began);
    w.input.FeedMouseMove({70, 60}, {20, 0});
    w.Step();
    EXPECT_EQ(w.input.FindTouch(Input::kMouseFingerId)->deltaPosition, Vec2(20, 0));
    EXPECT_EQ(w.input.GetAxis(Axis::kMouseX), 0.0f) << "a drag is a touch, not mouse look";
    w.input.FeedMouseButton(false, {70, 60});
    // Look has to be on before the motion is fed for that motion to count. The button is already
    // up, so no drag is mixed in.
    w.input.SetMouseLook(true);
    w.input.FeedMouseMove({75, 58}, {5, -2});
    w.Step();
    EXPECT_EQ(w.input.mouseLookDelta(), Vec2(5, -2));
    EXPECT_EQ(w.input.GetAxis(Axis::kMouseX), 0.0f) << "mouse look is not clamped into the swipe axes";
    // The look delta sums the second arguments, (3, 0) + (10, 1) = (13, 1). The positions, going
    // from x 75 to 90, would give 15 instead.
    w.input.FeedMouseMove({80, 58}, {3, 0});
    w.input.FeedMouseMove({90, 58}, {10, 1});
    w.Step();
    EXPECT_EQ(w.input.mouseLookDelta(), Vec2(13, 1)) << "every motion of the frame adds up";
    w.Step();
    EXPECT_EQ(w.input.mouseLookDelta(), Vec2(0, 0)) << "no motion this frame";
    w.input.SetMouseLook(false);
    w.input.FeedMouseMove({95, 58}, {5, 0});
    w.Step();
    EXPECT_EQ(w.input.mouseLookDelta(), Vec2(0, 0)) << "released, the mouse does not look";
}

TEST(Keys, DownPressedAndReleasedAreEdgesAndTheBackKeyIsEscapeToo) {
    InputWorld w;
    w.input.FeedKey(Key::Back, true);
    w.Step();
    EXPECT_TRUE(w.input.IsBackPressed());
    EXPECT_TRUE(w.input.IsKeyDown(Key::Back));
    w.Step();
    EXPECT_FALSE(w.input.IsBackPressed()) << "held, not pressed again";
    EXPECT_TRUE(w.input.IsKeyDown(Key::Back));
    w.input.FeedKey(Key::Back, false);
    // Back goes up and Escape goes down in the same frame: one key's release does not hide the
    // other's press.
    w.input.FeedKey(Key::Escape, true);
    w.Step();
    EXPECT_TRUE(w.input.IsKeyReleased(Key::Back));
    EXPECT_TRUE(w.input.IsBackPressed());
}

TEST(Axes, KeysAndGamepadFeedTheMovementAxesWithinMinusOneAndOne) {
    InputWorld w;
    // Keys and stick are added, then clamped: W with 0.75 makes 1.75 and reads 1, S with 0.25
    // reads -0.75. Two keys for one direction still give 1, and opposite keys cancel.
    struct Case {
        std::vector<Key> keys;
        Vec2 pad;
        float vertical, horizontal;
    } cases[] = {
        {{}, {}, 0, 0},
        {{Key::W}, {}, 1, 0},
        {{Key::W, Key::Up}, {}, 1, 0},
        {{Key::S, Key::A}, {}, -1, -1},
        {{Key::Right}, {}, 0, 1},
        {{Key::W, Key::S}, {}, 0, 0},
        {{Key::W}, {0.5f, 0.75f}, 1, 0.5f},
        {{Key::S}, {0, 0.25f}, -0.75f, 0},
    };
    for (const Case& c : cases) {
        // The cases share one world, so every key is let go and a frame stepped before the next
        // presses. The stick needs no reset, as each case feeds its own value.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) w.input.FeedKey(static_cast<Key>(k), false);
        w.Step();
        for (Key k : c.keys) w.input.FeedKey(k, true);
        w.input.FeedGamepadSticks(c.pad, {});
        w.Step();
        EXPECT_FLOAT_EQ(w.input.GetAxis(Axis::kVertical), c.vertical);
        EXPECT_FLOAT_EQ(w.input.GetAxis(Axis::kHorizontal), c.horizontal);
    }
    EXPECT_EQ(w.input.GetAxis("Fire1"), 0.0f) << "an axis nothing feeds reads zero";
}

TEST(Device, TheAccelerometerReadsZeroUntilADeviceReportsIt) {
    InputWorld w;
    w.Step();
    EXPECT_EQ(w.input.acceleration(), Vec3(0, 0, 0));
    // The exact comparison below holds only if the reading passes through unscaled and unsmoothed.
    w.input.FeedAcceleration({-0.7f, 0.2f, -0.6f});
    w.Step();
    EXPECT_EQ(w.input.acceleration(), Vec3(-0.7f, 0.2f, -0.6f));
}

TEST(Screen, IsSettableAndRefusesAnEmptyScreen) {
    InputWorld w;
    EXPECT_EQ(w.input.screenSize(), Vec2(1280, 720));
    w.input.SetScreenSize({2340, 1080});
    LogCapture log;
    // One zero side is enough for refusal, and the valid height is not taken either: the whole
    // earlier size stays. No step is needed before reading it back.
    w.input.SetScreenSize({0, 1080});
    EXPECT_EQ(w.input.screenSize(), Vec2(2340, 1080));
    EXPECT_TRUE(log.Contains("screen size"));
}

}  // namespace
}  // namespace morva
