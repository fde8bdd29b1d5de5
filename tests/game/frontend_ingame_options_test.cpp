// The options panel in the house: opening it halts the game and hides the
// controls, closing it gives them back and stores the look sensitivity, and
// its menu button leaves the game. Then the whole road from the menu's Play
// panel into the house and back, driven by a replayed input script.
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/ui/graphics.h"
#include "engine/ui/immediate.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/scene_holders.h"
#include "game/frontend/ingame_options.h"
#include "game/frontend/menu_options.h"
#include "game/player/freeze.h"
#include "game_fixture.h"

namespace morva {
namespace {

// Runs the tests in the real house scene. LoadHouse must come first, because it fills in the
// sniffer pointer; WakeUp then brings the game to the point where the options button is on screen.
class InGameOptions : public testing::GameTest {
protected:
    InGameOptions() { ExpectTheHousesLaterObjects(); }
    void LoadHouse() {
        ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
        sniffer = Obj("GameController")->GetComponent<OptionMenuSniffer>();
        ASSERT_NE(sniffer, nullptr);
    }
    // Up and about: the wake-up has handed over the controls.
    void WakeUp() {
        // An absolute game time, not a duration, so it also works after a test has already run
        // part of the way.
        RunUntil(24);
        ASSERT_TRUE(Active("optionButton")) << "the wake-up never showed the options button";
    }
    // Press and release each get a step of their own, so calling this twice gives two separate
    // presses instead of one long one. It works while the game is halted, since input is still
    // read then.
    void PressBack() {
        Input& input = world.GetModule<Input>();
        input.FeedKey(Key::Escape, true);
        world.Step(0.02f);
        input.FeedKey(Key::Escape, false);
        world.Step(0.02f);
    }
    saveSensitivityData* Holder() { return Obj("SensitivityHolder")->GetComponent<saveSensitivityData>(); }

    OptionMenuSniffer* sniffer = nullptr;
};

TEST_F(InGameOptions, TheButtonOpensThePanelAndHaltsTheGame) {
    LoadHouse();
    WakeUp();
    Obj("optionButton")->GetComponent<Button>()->Click();
    EXPECT_TRUE(sniffer->OpenDone);
    EXPECT_TRUE(Active("optionMenu"));
    EXPECT_EQ(world.timeScale(), 0.0f);
    for (const char* hidden : {"optionButton", "joystick", "crouchButton", "bedButtons", "carControls", "diffButtons"})
        EXPECT_FALSE(Obj(hidden)->activeSelf()) << hidden;
    // A hundred frames of 0.02 s would be two seconds of game time. The comparison is exact
    // because a time scale of 0 must add nothing at all.
    const double frozenAt = world.time();
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    EXPECT_EQ(world.time(), frozenAt);

    Obj("CloseButton")->GetComponent<Button>()->Click();
    EXPECT_FALSE(sniffer->OpenDone);
    EXPECT_FALSE(Active("optionMenu"));
    EXPECT_EQ(world.timeScale(), 1.0f);
    for (const char* shown : {"optionButton", "joystick", "crouchButton", "bedButtons", "carControls", "diffButtons"})
        EXPECT_TRUE(Obj(shown)->activeSelf()) << shown;
}

TEST_F(InGameOptions, APausedGameHaltsItsSequencesAndFades) {
    LoadHouse();
    RunUntil(5.5);  // the first title is fading in
    Graphic* titleText = Obj("day1Text")->GetComponent<Graphic>();
    ASSERT_NE(titleText, nullptr);
    // Called on the script, past the button, so the halt can be tested in the middle of the
    // wake-up.
    sniffer->OpenOptions();
    const float alpha = titleText->color().a;
    // A description of the running sequences. If it is unchanged after five seconds of frames,
    // none of them moved on, ended or started.
    const auto routines = world.DescribeRoutines();
    for (int i = 0; i < 250; ++i) world.Step(0.02f);  // five seconds of frames
    EXPECT_EQ(titleText->color().a, alpha);
    EXPECT_EQ(world.DescribeRoutines(), routines);
    sniffer->CloseOptions();
    RunFor(0.5);
    // Proves that the fade was under way and not already finished; otherwise the unchanged alpha
    // above would say nothing about the halt.
    EXPECT_NE(titleText->color().a, alpha);
}

TEST_F(InGameOptions, EscapeOpensOnlyWhileTheOptionsButtonShowsAndClosesAgain) {
    LoadHouse();
    RunUntil(2);
    PressBack();  // still in bed: no options button yet
    EXPECT_FALSE(sniffer->OpenDone);
    WakeUp();
    PressBack();
    EXPECT_TRUE(sniffer->OpenDone);
    EXPECT_EQ(world.timeScale(), 0.0f);
    PressBack();
    EXPECT_FALSE(sniffer->OpenDone);
    EXPECT_EQ(world.timeScale(), 1.0f);
}

TEST_F(InGameOptions, APlayerHeldByTheIceGetsNoCrouchButtonBack) {
    LoadHouse();
    WakeUp();
    // Puts the player in the stuck state by hand and hides the crouch button to match. Closing the
    // panel normally shows that button again, so this is the one control it has to leave alone
    // while the others return.
    Obj("GameController")->GetComponent<PlayerFreeze>()->playerStuckTimer = true;
    Obj("crouchButton")->SetActive(false);
    sniffer->OpenOptions();
    sniffer->CloseOptions();
    EXPECT_FALSE(Obj("crouchButton")->activeSelf());
    EXPECT_TRUE(Obj("joystick")->activeSelf());
}

TEST_F(InGameOptions, ClosingStoresTheSliderValueTruncated) {
    LoadHouse();
    WakeUp();
    sniffer->OpenOptions();
    world.Step(0.02f);
    auto* slider = Obj("Sensitivity")->GetComponent<SensitivitySlider>();
    // A value with a half tells truncation from rounding: 99.5 is stored as 99, where rounding
    // would give 100.
    slider->hSliderValue = 99.5f;
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(Holder()->sliderValue, 99.5f) << "the slider feeds the holder every frame";
    sniffer->CloseOptions();
    EXPECT_EQ(GetSetting(keys::slideData), 99);
}

TEST_F(InGameOptions, TheMenuButtonStoresTheSensitivityAndLeavesTheGame) {
    // Set to 1 beforehand so that the 0 read after the click shows leaving the house resets it.
    SetSetting(keys::teddyInPlace, 1);
    SetSetting(keys::DiffData, static_cast<int>(Mode::Practice));
    LoadHouse();
    WakeUp();
    sniffer->OpenOptions();
    // Written to the holder with no step before the click, because the slider would overwrite it
    // in the next frame. 321.9 is then stored as 321.
    Holder()->sliderValue = 321.9f;
    // Created after the house has loaded and the panel is open, so it counts only what the click
    // logs.
    LogCapture log;
    Obj("MenuButton")->GetComponent<Button>()->Click();
    EXPECT_EQ(log.Count("Back to Meun in Practice mode"), 1);
    EXPECT_EQ(log.Count("wanna menu"), 1);
    EXPECT_EQ(GetSetting(keys::slideData), 321);
    EXPECT_EQ(GetSetting(keys::teddyInPlace), 0);
    // The time scale must be back at 1 before the menu loads, or the menu would start halted.
    EXPECT_EQ(world.timeScale(), 1.0f);
    // The black screen covers the view and the house is switched off within the click; the scene
    // itself changes only in the next step.
    EXPECT_TRUE(Obj("BlackScreen")->activeSelf());
    EXPECT_FALSE(Obj("MorvaParent")->activeSelf());
    world.Step(0.02f);
    EXPECT_EQ(world.sceneName(), "Menu");
}

// ------------------------------------------------------------ the slider

TEST(SensitivitySliderLayout, HalvesTheScreenWithWholeNumbers) {
    // Odd sizes show the whole-number halving: 1281 / 2 is 640 and 721 / 2 is 360, where a float
    // division would give 640.5 and 360.5. The bar then starts at 0.69 * 640 = 441.6.
    GuiRect r = SensitivitySlider::SliderRect(1281, 721);
    EXPECT_FLOAT_EQ(r.x, 0.69f * 640);
    EXPECT_FLOAT_EQ(r.y, 360);
    EXPECT_FLOAT_EQ(r.width, 0.60732985f * 640);
    EXPECT_FLOAT_EQ(r.height, 0.10240964f * 360);
    EXPECT_FLOAT_EQ(SensitivitySlider::ThumbWidth(1281), 0.06f * 640);
}

class SensitivityStart : public testing::GameTest {};

TEST_F(SensitivityStart, AStoreWithoutAUsableValueStartsAt150) {
    // Pairs of stored value and starting value. 0, 5, -3 and 601 are refused and give 150, while
    // 10 and 420 are kept as they are.
    const std::pair<int, float> cases[] = {{0, 150}, {5, 150}, {601, 150}, {-3, 150}, {10, 10}, {420, 420}};
    for (auto [stored, expected] : cases) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        SetSetting(keys::slideData, stored);
        // Each case gets its own world, so that the holder and the slider start up again and read
        // the store anew.
        World fresh;
        fresh.MakeCurrent();
        ASSERT_TRUE(SceneLoader(fresh).LoadText(R"({"objects": [
            {"name": "Holder", "components": [{"type": "saveSensitivityData"}]},
            {"name": "Slider", "components": [{"type": "SensitivitySlider", "savedValue": "Holder"}]}]})",
                                                "slider.json").ok);
        fresh.Step(0.02f);
        auto* slider = fresh.Find("Slider")->GetComponent<SensitivitySlider>();
        EXPECT_FLOAT_EQ(slider->hSliderValue, expected);
        // The corrected value is also written back: a stored 5 has become 150 in the settings, not
        // just on the slider.
        EXPECT_EQ(GetSetting(keys::slideData), static_cast<int>(expected));
        EXPECT_FLOAT_EQ(fresh.Find("Holder")->GetComponent<saveSensitivityData>()->sliderValue, expected);
    }
    // The worlds made in the loop are gone by now, so the fixture's own world has to be made the
    // current one again.
    world.MakeCurrent();
}

// ------------------------------------------------------------ menu to house and back

// Where the centre of a named control is, as a replay script writes a point.
std::string PointOf(const Rect& r) {
    // Cuts the centre to whole pixels, as the script text uses integers.
    return std::to_string(static_cast<int>(r.center().x)) + " " + std::to_string(static_cast<int>(r.center().y));
}

class MenuToHouse : public testing::GameTest {};

TEST_F(MenuToHouse, HardAndDarkerFromTheMenuThenTheSliderAndBack) {
    ASSERT_TRUE(world.LoadSceneNow("Menu").ok) << world.lastLoadError();
    world.Step(0.02f);
    Input& input = world.GetModule<Input>();
    // The list of the difficulty drop-down opens below it; "Hard" is its second entry.
    world.FindIncludingInactive("MenuElements")->SetActive(true);
    // The panel is switched on by hand only to measure where the entry will be, then switched off
    // again, so that the replay starts from the base menu.
    world.Step(0.02f);
    Dropdown* difficulty = world.FindIncludingInactive("Difficulty")->GetComponent<Dropdown>();
    // The entry is measured with the list open, and the list is closed again afterwards because
    // the script opens it with its own tap.
    difficulty->Show();
    const std::string hard = PointOf(difficulty->OptionRect(1));
    difficulty->Hide();
    world.FindIncludingInactive("MenuElements")->SetActive(false);
    world.Step(0.02f);

    // The slider's bar: from its left end to three quarters along.
    const int w = static_cast<int>(input.screenWidth()), h = static_cast<int>(input.screenHeight());
    GuiRect bar = SensitivitySlider::SliderRect(w, h);
    // The slider's rectangle counts y from the top, so its middle has to be flipped. On a screen
    // 721 high the bar starts at 360 and is about 36.9 high, so its middle is at 378.4 and the
    // replay point at 342.
    const float y = h - (bar.y + bar.height / 2);  // replay points have a bottom-left origin
    // Two pixels in from the left end, so that the press lands on the bar and not on its edge.
    const std::string from = std::to_string(static_cast<int>(bar.x + 2)) + " " + std::to_string(static_cast<int>(y));
    const std::string to =
        std::to_string(static_cast<int>(bar.x + bar.width * 0.75f)) + " " + std::to_string(static_cast<int>(y));

    // The first five taps choose Hard and the darker option and start the game. After the wake-up,
    // the Back at 26 opens the panel, the swipe drags the slider, the Back at 27.5 closes it and
    // so stores the value, the one at 29 opens it again, and the last tap leaves for the menu.
    const std::string script = "0.1 tap PlayButton\n"
                               "0.3 tap Difficulty\n"
                               "0.5 tap " + hard + "\n"
                               "0.7 tap DarkerToggle\n"
                               "0.9 tap StartButton\n"
                               "26 back\n"
                               "26.5 swipe " + from + " to " + to + " over 0.4\n"
                               "27.5 back\n"
                               "29 back\n"
                               "29.5 tap MenuButton\n";
    InputScript parsed;
    // The parser returns its error text, so an empty string means that the script was accepted.
    ASSERT_EQ(ParseInputScript(script, "menu-to-house", parsed), "");
    input.Play(parsed);

    RunUntil(1.0);
    EXPECT_EQ(GetSetting(keys::DiffData), static_cast<int>(Mode::Hard));
    EXPECT_EQ(GetSetting(keys::fogOnOff), 1);
    world.Step(0.02f);
    ASSERT_EQ(world.sceneName(), "Scene");
    // After the controls are handed over and before the first Back at 26.
    RunUntil(25);
    EXPECT_TRUE(world.renderSettings().fog);
    Camera* view = world.FindPath("Player/Head/Main Camera")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(view->farClipPlane, 18.0f);

    // The panel halts game time, so the rest of the script runs on its own clock.
    for (int i = 0; i < 300 && world.sceneName() == "Scene"; ++i) world.Step(0.02f);
    // Read after the round trip, so it shows that the dragged value outlived the house scene.
    const int stored = GetSetting(keys::slideData);
    EXPECT_GT(stored, 300) << "the slider was dragged right of the default";
    EXPECT_LT(stored, 600);
    EXPECT_EQ(world.sceneName(), "Menu");
}

}  // namespace
}  // namespace morva
