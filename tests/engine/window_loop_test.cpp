// The desktop game loop: real frame times made safe for the world, pausing
// while the window is in the background, F11, closing, the mouse captured
// only while the game asks and runs, and window events reaching the input.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/desktop_loop.h"
#include "tests/engine/render_gl_fixture.h"

namespace morva {
namespace {

// Checks the loop in layers: the frame clock alone, then the rule for holding the mouse on a bare
// World, then DesktopLoop with a real window. The loop tests push SDL events into the queue and
// call RunOnce with made-up times in seconds, so nothing waits for a real clock. An event has no
// effect until a RunOnce takes it from the queue, and some effects need a further iteration. What
// the loop did is read back from the world's modules, the window and a behaviour that counts its
// frames.
TEST(FrameClock, StartsAtZeroThenMeasuresAndCapsStallsAndBackwardClocks) {
    FrameClock clock(0.1f);
    EXPECT_FLOAT_EQ(clock.Tick(10.0), 0);
    EXPECT_NEAR(clock.Tick(10.016), 0.016f, 1e-6f);
    // The real difference is 12.0 - 10.016 = 1.984 seconds, which is cut to 0.1.
    EXPECT_FLOAT_EQ(clock.Tick(12.0), 0.1f);  // a two-second stall counts as the cap
    EXPECT_FLOAT_EQ(clock.Tick(11.5), 0);      // a clock that went back never gives negative time
    // Reset drops the last reading, so the next Tick is a first one again. Without it the step
    // from 11.5 to 20.0 would come out as the cap of 0.1 and not as zero.
    clock.Reset();
    EXPECT_FLOAT_EQ(clock.Tick(20.0), 0);      // after a pause the time away is not replayed
    EXPECT_NEAR(clock.Tick(20.05), 0.05f, 1e-6f);
}

// One row of the capture rule: the three conditions that go in and the answer expected from
// WantsCapture.
struct CaptureCase {
    bool requested, focused;
    float timeScale;
    bool captured;
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of CaptureCase.
// Without it a failure would show the row as raw bytes.
void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << (c.requested ? "asked" : "not asked") << ", " << (c.focused ? "focused" : "unfocused") << ", time scale "
        << c.timeScale;
}
// Makes the test name from the three conditions, such as AskedFocusedHalted. GoogleTest needs
// these names to be unique and without spaces, so a new row with time scale 0.5 beside the one
// with 1 would clash: both read Running.
std::string CaptureCaseName(const ::testing::TestParamInfo<CaptureCase>& info) {
    const CaptureCase& c = info.param;
    return std::string(c.requested ? "Asked" : "NotAsked") + (c.focused ? "Focused" : "Unfocused") +
           (c.timeScale > 0 ? "Running" : "Halted");
}

// Serves only the table-driven test, which is registered as Policy/MouseCapture. The plain tests
// with the same suite name do not use this fixture.
class MouseCapture : public ::testing::TestWithParam<CaptureCase> {};

// WantsCapture takes the focus as an argument and only gives an answer, so the rule can be checked
// with no window at all.
TEST_P(MouseCapture, IsGrantedOnlyWhenAskedWithFocusAndRunningTime) {
    World world;
    Display& display = world.GetModule<Display>();
    display.SetCursorLocked(GetParam().requested);
    world.SetTimeScale(GetParam().timeScale);
    EXPECT_EQ(display.WantsCapture(GetParam().focused), GetParam().captured);
}

// The first row meets all three conditions. Each of the others breaks exactly one, so a failing
// row names the condition that was ignored.
INSTANTIATE_TEST_SUITE_P(Policy, MouseCapture,
                         ::testing::Values(CaptureCase{true, true, 1, true},
                                           CaptureCase{true, true, 0, false},  // the options panel halts time
                                           CaptureCase{true, false, 1, false},
                                           CaptureCase{false, true, 1, false}),
                         CaptureCaseName);

// The player's hold on the mouse: Tab and Escape let it go, a click in the view
// takes it again, a click on a control does not, Tab takes it back too, and a
// new ask from the game takes it again.
TEST(MouseCapture, TabEscapeAndClicksInTheViewReleaseAndRetakeIt) {
    World world;
    // The swipe area is anchored to all four corners with no extra size, so it fills the canvas. A
    // click on it has to count as a click in the view, while one on Pause counts as a click on a
    // control.
    SceneLoadResult r = SceneLoader(world).LoadText(R"({"objects": [
      {"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "swipe", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                         {"type": "TouchLookArea"}]},
        {"name": "Pause", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                          "anchoredPosition": [-60, -60], "sizeDelta": [80, 80]},
                                         {"type": "Image"}, {"type": "Button"}]}]}]})", "capture.json");
    ASSERT_TRUE(r.ok) << r.error;
    Input& input = world.GetModule<Input>();
    Display& display = world.GetModule<Display>();
    display.SetCursorLocked(true);
    auto step = [&] { world.Step(0.02f); };
    // Down and up get a step each, so that two calls in a row are two separate presses. The Tab
    // checks depend on this, because each press turns the hold around.
    auto key = [&](Key k) {
        input.FeedKey(k, true);
        step();
        input.FeedKey(k, false);
        step();
    };
    auto click = [&](Vec2 at) {
        input.FeedMouseButton(true, at);
        step();
        input.FeedMouseButton(false, at);
        step();
    };
    step();
    EXPECT_TRUE(display.WantsCapture(true)) << "captured while playing";
    key(Key::Tab);
    EXPECT_FALSE(display.WantsCapture(true)) << "Tab lets it go";
    key(Key::Tab);
    EXPECT_TRUE(display.WantsCapture(true)) << "and Tab takes it again";
    // Nothing in this scene halts time on Escape, so the key itself has to release the mouse.
    key(Key::Escape);
    EXPECT_FALSE(display.WantsCapture(true)) << "Escape lets it go";
    // At a canvas scale of one on a 1280 x 720 screen, 60 in from the top-right corner gives
    // (1220, 660).
    click({1220, 660});  // on the pause button
    EXPECT_FALSE(display.WantsCapture(true)) << "a click on a control keeps the mouse free";
    click({640, 360});
    EXPECT_TRUE(display.WantsCapture(true)) << "a click in the view takes it again";
    display.ReleaseCursor();  // the window lost focus
    // The ask is already on, so it is switched off first to make the next call a new one, which
    // overrides the release above.
    display.SetCursorLocked(false);
    display.SetCursorLocked(true);
    EXPECT_TRUE(display.WantsCapture(true)) << "a new ask from the game takes it again";
    display.SetCursorLocked(false);
    key(Key::Tab);
    EXPECT_FALSE(display.cursorReleased()) << "keys do nothing while the game does not look";
}

// Stands in for the in-game options: Escape halts the game and opens it, Escape again closes it.
class PauseOnEscape : public Behaviour {
public:
    // The second Escape works only because the world goes on calling Update at time scale zero.
    // Closing sets the scale to 1, whatever it was before the halt.
    void Update() override {
        if (world().GetModule<Input>().IsKeyPressed(Key::Escape)) world().SetTimeScale(world().timeScale() > 0 ? 0 : 1);
    }
};

// Here Escape does two possible things at once: it halts time and it is also a release key. The
// capture has to come back with no click or Tab once time runs again, so a press that opens the
// menu must not leave the mouse released.
TEST(MouseCapture, WhereEscapeOpensAMenuTheMenuHoldsTheMouseAndClosingItGivesItBack) {
    World world;
    world.CreateObject("Options")->AddComponent<PauseOnEscape>();
    Input& input = world.GetModule<Input>();
    Display& display = world.GetModule<Display>();
    display.SetCursorLocked(true);
    auto escape = [&] {
        input.FeedKey(Key::Escape, true);
        world.Step(0.02f);
        input.FeedKey(Key::Escape, false);
        world.Step(0.02f);
    };
    world.Step(0.02f);
    escape();
    EXPECT_FLOAT_EQ(world.timeScale(), 0);
    EXPECT_FALSE(display.WantsCapture(true)) << "the halted game lets the mouse work the menu";
    escape();
    EXPECT_FLOAT_EQ(world.timeScale(), 1);
    EXPECT_TRUE(display.WantsCapture(true)) << "closing the menu takes the mouse again";
}

// A behaviour that counts its frames.
class FrameCounter : public Behaviour {
public:
    int frames = 0;
    // Starts at -1, a value no frame can give, so a behaviour that never ran differs from one that
    // ran with a zero delta.
    float lastDelta = -1;
    void Update() override {
        ++frames;
        lastDelta = Time::deltaTime();
    }
};

// Adds a loop and a frame counter to the world, window and renderer of the base fixture. The
// counter shows whether an iteration stepped the world or was spent paused.
class DesktopLoopTest : public testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the window and renderer are used.
        if (IsSkipped() || HasFatalFailure()) return;
        counter = world.CreateObject("Counter")->AddComponent<FrameCounter>();
        loop = std::make_unique<DesktopLoop>(world, *window, *renderer);
        // Clears what creating the window left in the queue, so that no stray focus or size event
        // gets into a test. It has to come before the push below, or the focus event would be lost
        // too.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Hidden windows start without focus; give it, as a click into the window would.
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
    // The loop lets go of the renderer when it ends, so it goes before the renderer does.
    void TearDown() override {
        // The pointer is still null when SetUp stopped early, and reset does nothing then.
        loop.reset();
        GlTest::TearDown();
    }
    // Queues a window event under the id of the window that owns the current GL context, so it
    // looks like one from the test's own window.
    void PushWindowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
    }
    // Fills in only the keycode and the state. The repeat count stays zero, so a key down counts
    // as a fresh press.
    void PushKey(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    FrameCounter* counter = nullptr;
    std::unique_ptr<DesktopLoop> loop;
};

// The first iteration has no earlier time to measure from and adds zero, so after two frames the
// world's time is 0.03 and not 1.03.
TEST_F(DesktopLoopTest, EachIterationStepsTheWorldByTheRealTimeSinceTheLast) {
    ASSERT_TRUE(loop->RunOnce(1.0));
    ASSERT_TRUE(loop->RunOnce(1.03));
    EXPECT_EQ(counter->frames, 2);
    EXPECT_NEAR(counter->lastDelta, 0.03f, 1e-5f);
    EXPECT_NEAR(world.time(), 0.03, 1e-5);
}

TEST_F(DesktopLoopTest, LosingFocusPausesTheGameAndRegainingItGoesOnWithoutAJump) {
    ASSERT_TRUE(loop->RunOnce(1.0));
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(loop->RunOnce(1.02));
    EXPECT_TRUE(world.GetModule<Display>().paused());
    // A paused iteration still returns true, as the loop goes on waiting for the focus, but the
    // frame count stays at 1.
    ASSERT_TRUE(loop->RunOnce(5.0));
    EXPECT_EQ(counter->frames, 1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The event may take an iteration to come through the queue after the paused loop's wait.
    double now = 9.0;
    // Stops at the first new frame, or after five tries, when the check below fails. Time moves a
    // whole second per try, so any background time that leaked in would show in world.time().
    for (int i = 0; i < 5 && counter->frames == 1; ++i) ASSERT_TRUE(loop->RunOnce(now += 1.0));
    EXPECT_FALSE(world.GetModule<Display>().paused());
    ASSERT_EQ(counter->frames, 2);
    // Frames one and two both add zero, the first as the start and the second as the return from
    // the pause. Only this third one adds its 0.02.
    ASSERT_TRUE(loop->RunOnce(now + 0.02));
    EXPECT_EQ(counter->frames, 3);
    EXPECT_NEAR(world.time(), 0.02, 1e-5);  // the seconds in the background never reached the game
}

TEST_F(DesktopLoopTest, SoundHoldsInTheBackgroundAndComesBackAsTheGameLeftIt) {
    AudioSystem& audio = world.GetModule<AudioSystem>();
    // Runs once with the game's sound playing and once with it paused by the game. The second pass
    // catches a loop that simply turns the sound on when focus returns, where it has to restore
    // the earlier state.
    for (bool gamePaused : {false, true}) {
        audio.SetPaused(gamePaused);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        double now = 1.0;
        for (int i = 0; i < 5 && !world.GetModule<Display>().paused(); ++i) ASSERT_TRUE(loop->RunOnce(now += 0.02));
        EXPECT_TRUE(audio.paused());
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        for (int i = 0; i < 5 && world.GetModule<Display>().paused(); ++i) ASSERT_TRUE(loop->RunOnce(now += 0.02));
        EXPECT_FALSE(world.GetModule<Display>().paused());
        EXPECT_EQ(audio.paused(), gamePaused);
    }
}

TEST_F(DesktopLoopTest, KeysAndTheMouseReachTheInputWithYCountedFromTheBottom) {
    PushKey(SDLK_w, true);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 30;
    click.button.y = 20;  // from the top of the window
    SDL_PushEvent(&click);
    ASSERT_TRUE(loop->RunOnce(1.0));
    Input& input = world.GetModule<Input>();
    EXPECT_TRUE(input.IsKeyDown(Key::W));
    // The left mouse button arrives as a touch, so a click and a finger can be read in the same
    // way.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_FLOAT_EQ(input.touches()[0].position.x, 30);
    EXPECT_FLOAT_EQ(input.touches()[0].position.y, float(window->height() - 20));
    EXPECT_EQ(input.screenSize(), (Vec2{float(window->width()), float(window->height())}));
    PushKey(SDLK_w, false);
    ASSERT_TRUE(loop->RunOnce(1.02));
    EXPECT_FALSE(input.IsKeyDown(Key::W));
}

TEST_F(DesktopLoopTest, TouchscreenFingersAndControllerSticksReachTheInput) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;  // fractions of the window, from the top-left
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    stick.caxis.value = -32767;  // pushed fully forward (up is negative on a controller)
    SDL_PushEvent(&stick);
    // SDL_PushEvent copies the event into the queue, so the same struct can be changed and pushed
    // again.
    stick.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    stick.caxis.value = 1000;  // inside the dead zone
    SDL_PushEvent(&stick);
    ASSERT_TRUE(loop->RunOnce(1.0));
    Input& input = world.GetModule<Input>();
    const Touch* t = input.FindTouch(7);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->position.x, window->width() * 0.25f);
    // A quarter down from the top is three quarters up from the bottom, as the input counts y
    // upwards.
    EXPECT_FLOAT_EQ(t->position.y, window->height() * 0.75f);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1);
    // 1000 of 32767 is about 0.03 of the full push, and the dead zone has to turn it into exactly
    // zero.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0);
}

TEST_F(DesktopLoopTest, LosingFocusLetsTheMouseGoUntilAClickInTheView) {
    Display& display = world.GetModule<Display>();
    display.SetCursorLocked(true);
    ASSERT_TRUE(loop->RunOnce(1.0));
    EXPECT_FALSE(display.cursorReleased());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(loop->RunOnce(1.02));
    EXPECT_TRUE(display.cursorReleased());
    EXPECT_FALSE(display.cursorCaptured());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    double now = 2.0;
    for (int i = 0; i < 5 && display.paused(); ++i) ASSERT_TRUE(loop->RunOnce(now += 0.02));
    // The loop above stops as soon as the pause ends, so one more running iteration gives the
    // window its chance to take the mouse wrongly.
    ASSERT_TRUE(loop->RunOnce(now += 0.02));
    EXPECT_TRUE(display.cursorReleased()) << "coming back does not grab the mouse by itself";
    EXPECT_FALSE(display.cursorCaptured());
}

TEST_F(DesktopLoopTest, TheWindowIsInRelativeMouseModeWhilePlayingAndLeavesItWhenReleased) {
    Display& display = world.GetModule<Display>();
    display.SetCursorLocked(true);
    ASSERT_TRUE(loop->RunOnce(1.0));
    // Wanting the mouse and getting it are separate: the display server may refuse, and then there
    // is nothing to test here.
    if (!display.cursorCaptured()) GTEST_SKIP() << "this display server grants no relative mouse mode";
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    PushKey(SDLK_TAB, true);
    PushKey(SDLK_TAB, false);
    ASSERT_TRUE(loop->RunOnce(1.02));  // Tab reaches the game
    ASSERT_TRUE(loop->RunOnce(1.04));  // and the window lets the mouse go
    EXPECT_FALSE(display.cursorCaptured());
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    PushKey(SDLK_TAB, true);
    PushKey(SDLK_TAB, false);
    ASSERT_TRUE(loop->RunOnce(1.06));
    ASSERT_TRUE(loop->RunOnce(1.08));
    EXPECT_TRUE(SDL_GetRelativeMouseMode()) << "Tab takes it again";
    display.SetCursorLocked(false);  // the look switched off (a cut scene, the end of the game)
    // One iteration is enough, because the ask was dropped before it began. Tab needs two, as the
    // game first sees the key during the first.
    ASSERT_TRUE(loop->RunOnce(1.10));
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

TEST_F(DesktopLoopTest, AResizedWindowKeepsTheInterfaceAnchoredAndTheViewsAspect) {
    Load(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Pause", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                          "anchoredPosition": [-60, -60], "sizeDelta": [80, 80]}]}]}]})");
    ASSERT_TRUE(loop->RunOnce(1.0));
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 640, 200);
    // The new size may take some iterations to arrive, so this waits for it, at most five times.
    // Only the width is awaited; the height is read from the window wherever it is needed.
    for (int i = 0; i < 5 && window->width() != 640; ++i) ASSERT_TRUE(loop->RunOnce(1.02 + i * 0.02));
    ASSERT_EQ(window->width(), 640);
    ASSERT_TRUE(loop->RunOnce(1.2));
    EXPECT_EQ(world.GetModule<Input>().screenSize(), Vec2(640, window->height()));
    EXPECT_EQ(world.GetModule<RenderModule>().screenWidth(), 640);
    const Rect pause = world.Find("Pause")->GetComponent<RectTransform>()->ScreenRect();
    const float scale = world.Find("HUD")->GetComponent<Canvas>()->scaleFactor();
    // The centre is 60 units in from the corner and half the size is 40, so the edge stays 20
    // units in, times the canvas scale.
    EXPECT_NEAR(pause.x + pause.width, 640 - 20 * scale, 0.01f) << "still in the top-right corner";
    EXPECT_NEAR(pause.y + pause.height, window->height() - 20 * scale, 0.01f);
    // The projection follows the new shape: a point at the right edge of the view projects to the right edge.
    Camera* camera = world.Find("Main Camera")->GetComponent<Camera>();
    // The field of view is vertical, so half the view's height at depth 10 is tan(fov / 2) * 10,
    // and the aspect turns that into half the width. With 60 degrees and 640 x 200 it would be
    // 5.77 * 3.2, about 18.5.
    const float halfWidth = std::tan(camera->fieldOfView * 0.5f * kDegToRad) * 10 * 640.0f / window->height();
    EXPECT_NEAR(camera->WorldToScreenPoint({halfWidth, 0, 10}).x, 640, 1.0f);
}

TEST_F(DesktopLoopTest, F11SwitchesFullscreenBackAndForth) {
    PushKey(SDLK_F11, true);
    PushKey(SDLK_F11, false);
    ASSERT_TRUE(loop->RunOnce(1.0));
    EXPECT_TRUE(window->fullscreen());
    // No key up follows this one: the switch happens on the press.
    PushKey(SDLK_F11, true);
    ASSERT_TRUE(loop->RunOnce(1.02));
    EXPECT_FALSE(window->fullscreen());
}

TEST_F(DesktopLoopTest, ClosingTheWindowOrQuittingTheGameEndsTheLoop) {
    ASSERT_TRUE(loop->RunOnce(1.0));
    world.Quit();
    EXPECT_FALSE(loop->RunOnce(1.02));

    // The first world has already quit, so the window's closing is tried on a fresh one. The world
    // is declared before its loop and so outlives it.
    World other;
    DesktopLoop second(other, *window, *renderer);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(second.RunOnce(2.0));
    EXPECT_TRUE(window->closeRequested());
}

TEST_F(DesktopLoopTest, ASceneThatFailsToLoadLaterEndsTheLoopWithTwoAndOneMessage) {
    ASSERT_TRUE(loop->RunOnce(1.0));
    // Starts after the good iteration, so that only messages from the failed load are counted.
    LogCapture log;
    world.LoadScene("NoSuchScene");
    EXPECT_FALSE(loop->RunOnce(1.02));
    EXPECT_TRUE(loop->loadFailed());
    int mentions = 0;
    // Adds one for each line that holds the name, however often it occurs in that line.
    for (const LogLine& line : log.lines()) mentions += line.text.find("NoSuchScene") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    // Run gives 2 as its result after a failed load, even though RunOnce had already ended the
    // loop.
    EXPECT_EQ(loop->Run(), 2);
}

}  // namespace
}  // namespace morva
