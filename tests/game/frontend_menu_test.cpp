// The main menu as a player uses it: the Back key through its layers, the quit
// pop-up, the Play panel's difficulty, options and graphics, and starting a game.
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_module.h"
#include "game/common/settings_keys.h"
#include "game/frontend/app_start.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/menu_options.h"
#include "game/frontend/ingame_options.h"
#include "game/frontend/menu_touch_areas.h"
#include "game_fixture.h"

namespace morva {
namespace {

// Drives the real menu scene by clicking its buttons, feeding it keys and touches, and reading
// back the settings and which layers are on. Settings the menu should find at start-up must be
// stored before LoadMenu is called.
class MainMenu : public testing::GameTest {
protected:
    void LoadMenu() {
        ASSERT_TRUE(world.LoadSceneNow("Menu").ok) << world.lastLoadError();
        // Lets the menu's start-up code run. That code sets the layer key to 1 and the quit arming
        // to 0, so a test that wants another layer must set it after this.
        world.Step(0.02f);
    }
    Input& input() { return world.GetModule<Input>(); }
    // The key goes down in one step and up in the next, so a further call is seen as a new press.
    void PressBack() {
        input().FeedKey(Key::Escape, true);
        world.Step(0.02f);
        input().FeedKey(Key::Escape, false);
        world.Step(0.02f);
    }
    // Calls the button directly, with no touch involved, then runs one frame so that work put off
    // to the next step is done when the test goes on. A test that needs two clicks within one
    // frame has to call Button::Click itself.
    void Click(const char* name) {
        Button* b = Obj(name)->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << name;
        b->Click();
        world.Step(0.02f);
    }
    Dropdown* DropdownOf(const char* name) { return Obj(name)->GetComponent<Dropdown>(); }
};

// The Back key from each layer of the menu, with and without a pop-up open.
struct BackCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // The layer the menu believes it is on: 1 is the base menu, 2 the Play panel, 3 the loading
    // screen.
    int menuKey;
    bool onlineOpen, quitOpen;
    // After the Back key:
    int keyAfter;
    // This and the next name may be null, in which case that check is skipped.
    const char* shown;   // a layer that is on
    const char* hidden;  // a layer that is off
    bool quits;
};

// Found by the test framework when it reports a parameter; without it a failure would print the
// bytes of the struct.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class MenuBackKey : public MainMenu, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MenuBackKey, StepsBackOneLayer) {
    const BackCase& c = GetParam();
    LoadMenu();
    // Set after loading, because the menu's start-up would put it back to 1.
    SetSetting(keys::MenuKey, c.menuKey);
    Obj("PlayOnlineMenu")->SetActive(c.onlineOpen);
    Obj("QuitMenu")->SetActive(c.quitOpen);
    // The loading screen lies over the Play panel, so both layers need the panel on and the base
    // menu off. The key alone would leave the scene in a state play never reaches.
    if (c.menuKey == 2 || c.menuKey == 3) {
        Obj("BaseMenuelements")->SetActive(false);
        Obj("MenuElements")->SetActive(true);
        Obj("OptionMenuBg")->SetActive(true);
    }
    if (c.menuKey == 3) Obj("LoadingScreen")->SetActive(true);
    // Starts after the scene has been arranged, so "app quit" is counted for the key press alone.
    LogCapture log;
    PressBack();
    EXPECT_EQ(GetSetting(keys::MenuKey), c.keyAfter);
    if (c.shown) EXPECT_TRUE(Obj(c.shown)->activeSelf()) << c.shown;
    if (c.hidden) EXPECT_FALSE(Obj(c.hidden)->activeSelf()) << c.hidden;
    EXPECT_EQ(world.quitRequested(), c.quits);
    EXPECT_EQ(log.Count("app quit"), c.quits ? 1 : 0);
}

// On the base layer an open pop-up takes the key first: it closes, the layer stays 1 and the game
// goes on. Only with both pop-ups closed does the same key quit. Layer 7 belongs to no screen, and
// the key must leave it untouched.
INSTANTIATE_TEST_SUITE_P(
    Layers, MenuBackKey,
    ::testing::Values(BackCase{"loading_to_play_panel", 3, false, false, 2, "MenuElements", "LoadingScreen", false},
                      BackCase{"play_panel_to_base", 2, false, false, 1, "BaseMenuelements", "MenuElements", false},
                      BackCase{"closes_online_popup", 1, true, false, 1, "BaseMenuelements", "PlayOnlineMenu", false},
                      BackCase{"closes_quit_popup", 1, false, true, 1, "BaseMenuelements", "QuitMenu", false},
                      BackCase{"base_menu_quits_at_once", 1, false, false, 1, nullptr, nullptr, true},
                      BackCase{"unknown_layer_does_nothing", 7, false, false, 7, "BaseMenuelements", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenu, StartingResetsTheLayerAndTheQuitArming) {
    // Stands for values left in the store by an earlier session: loading layer, quit already
    // armed. Starting must clear both, or the first Yes would quit at once.
    SetSetting(keys::MenuKey, 3);
    SetSetting(keys::QuitSniff, 1);
    LoadMenu();
    EXPECT_EQ(GetSetting(keys::MenuKey), 1);
    EXPECT_EQ(GetSetting(keys::QuitSniff), 0);
}

TEST_F(MainMenu, QuitNeedsYesTwiceAndNoDoesNotDisarm) {
    LoadMenu();
    Click("QuitButton");
    EXPECT_TRUE(Obj("QuitMenu")->activeSelf());
    EXPECT_FALSE(Obj("BaseMenuelements")->activeSelf());
    // The first Yes only arms: it stores QuitSniff as 1 and does not quit.
    Click("YesButton");
    EXPECT_FALSE(world.quitRequested());
    EXPECT_EQ(GetSetting(keys::QuitSniff), 1);
    Click("NoButton");
    EXPECT_FALSE(Obj("QuitMenu")->activeSelf());
    EXPECT_TRUE(Obj("BaseMenuelements")->activeSelf());
    Click("QuitButton");
    // The No in between closed the pop-up but left QuitSniff at 1, so this single Yes is the
    // second one and quits.
    Click("YesButton");
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(MainMenu, PlayOpensThePanelAndStartLoadsTheHouseOnce) {
    LoadMenu();
    AudioSystem& audio = world.GetModule<AudioSystem>();
    // Drops sounds from loading the menu, so the last entry in the log belongs to the click under
    // test.
    audio.ClearPlayLog();
    Click("PlayButton");
    EXPECT_EQ(GetSetting(keys::MenuKey), 2);
    EXPECT_TRUE(Obj("MenuElements")->activeSelf());
    EXPECT_FALSE(Obj("BaseMenuelements")->activeSelf());
    EXPECT_FALSE(Obj("MenuBg")->activeSelf());
    ASSERT_FALSE(audio.playLog().empty());
    EXPECT_EQ(audio.playLog().back().clip, "MenuClick");
    // The Play button's own flag is set, and must not keep the start button from working.
    Button* start = Obj("StartButton")->GetComponent<Button>();
    // Two clicks with no step between them, as from a quick double tap. The layer must go to 3,
    // not further, and the scene is changed only in the step below.
    start->Click();
    start->Click();
    EXPECT_EQ(GetSetting(keys::MenuKey), 3);
    EXPECT_TRUE(Obj("LoadingScreen")->activeSelf());
    world.Step(0.02f);
    EXPECT_EQ(world.sceneName(), "Scene");
}

TEST_F(MainMenu, BackOnThePlayPanelReturnsToTheBaseMenu) {
    LoadMenu();
    Click("PlayButton");
    Click("BackButton");
    EXPECT_EQ(GetSetting(keys::MenuKey), 1);
    EXPECT_TRUE(Obj("BaseMenuelements")->activeSelf());
    EXPECT_FALSE(Obj("MenuElements")->activeSelf());
}

// The second click finds the trap already closed, so it must change nothing and stay silent.
TEST_F(MainMenu, TheBearTrapSnapsOnce) {
    LoadMenu();
    AudioSystem& audio = world.GetModule<AudioSystem>();
    audio.ClearPlayLog();
    Click("BearTrap");
    Click("BearTrap");
    EXPECT_TRUE(Obj("Closed")->activeSelf());
    EXPECT_FALSE(Obj("Open")->activeSelf());
    int snaps = 0;
    // The comparison adds 1 for a matching entry and 0 for any other, so other sounds in the log
    // do not disturb the count.
    for (const PlayRecord& r : audio.playLog()) snaps += r.clip == "BearTrapSnap";
    EXPECT_EQ(snaps, 1);
}

TEST_F(MainMenu, HelpOpensAndClosesOnRelease) {
    LoadMenu();
    // The place of the button is read while it is on screen. The touch goes through the input
    // system, not through a direct click, because the difference between touch and release is what
    // is tested.
    Rect help = Obj("HelpButton")->GetComponent<RectTransform>()->ScreenRect();
    input().FeedTouchDown(1, help.center());
    world.Step(0.02f);
    EXPECT_FALSE(Obj("HelpMenu")->activeSelf()) << "opens on release, not on touch";
    input().FeedTouchUp(1, help.center());
    world.Step(0.02f);
    EXPECT_TRUE(Obj("HelpMenu")->activeSelf());
    EXPECT_FALSE(Obj("PlayButton")->activeSelf());
    // The way back works on release as well; opening help has hidden the Play button, and closing
    // it must bring that back.
    Rect back = Obj("HelpBackButton")->GetComponent<RectTransform>()->ScreenRect();
    input().FeedTouchDown(1, back.center());
    world.Step(0.02f);
    input().FeedTouchUp(1, back.center());
    world.Step(0.02f);
    EXPECT_FALSE(Obj("HelpMenu")->activeSelf());
    EXPECT_TRUE(Obj("PlayButton")->activeSelf());
}

TEST_F(MainMenu, MusicIsSilentWhenSwitchedOff) {
    // This setting counts backwards: 1 is music off, 0 is music on.
    SetSetting(keys::musikOnOff, 1);
    LoadMenu();
    EXPECT_FALSE(Obj("MenuMusic")->GetComponent<AudioSource>()->IsPlaying());
    Click("PlayButton");
    Toggle* music = Obj("MusicToggle")->GetComponent<Toggle>();
    EXPECT_FALSE(music->isOn());
    // Changing the toggle stores 0 and starts the music within the call; no step is run before it
    // is checked.
    music->SetIsOn(true);
    EXPECT_EQ(GetSetting(keys::musikOnOff), 0);
    EXPECT_TRUE(Obj("MenuMusic")->GetComponent<AudioSource>()->IsPlaying());
}

// ------------------------------------------------------------ difficulty

struct EntryCase {
    // Position in the drop-down list. It differs from the stored mode number: the first entry,
    // Extreme, stores 3, and Normal, third in the list, stores 0.
    int entry;
    // The mode number to be stored and the separate fog setting, which is 1 for Extreme alone.
    int diffData, fogOnExtreme;
    // Names the one flag that must be on after the pick. The check compares these member pointers
    // with the full list of flags, so it also proves that the other four are off.
    bool dropDownOptions::*flag;
};

TEST_F(MainMenu, EachDifficultyEntryStoresItsModeAndFlag) {
    const EntryCase cases[] = {{0, 3, 1, &dropDownOptions::extremeModeOn},
                               {1, 2, 0, &dropDownOptions::hardModeOn},
                               {2, 0, 0, &dropDownOptions::normalModeOn},
                               {3, 1, 0, &dropDownOptions::easyModeOn},
                               {4, 4, 0, &dropDownOptions::practiseModeOn}};
    LoadMenu();
    Click("PlayButton");
    auto* options = Obj("Difficulty")->GetComponent<dropDownOptions>();
    bool dropDownOptions::*flags[] = {&dropDownOptions::extremeModeOn, &dropDownOptions::hardModeOn,
                                      &dropDownOptions::normalModeOn, &dropDownOptions::easyModeOn,
                                      &dropDownOptions::practiseModeOn};
    for (const EntryCase& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry));
        DropdownOf("Difficulty")->SetValue(c.entry == 0 ? 1 : 0);  // make sure the next pick is a change
        DropdownOf("Difficulty")->SetValue(c.entry);
        EXPECT_EQ(GetSetting(keys::DiffData), c.diffData);
        EXPECT_EQ(GetSetting(keys::fogOnExtreme), c.fogOnExtreme);
        // The flag from the previous pick must be cleared by the new one. After Hard, for example,
        // hardModeOn is true and the remaining four are false.
        for (auto f : flags) EXPECT_EQ(options->*f, f == c.flag);
    }
}

TEST_F(MainMenu, TheDropDownStartsOnTheStoredMode) {
    // The reverse of the table in the test above: stored 3 selects entry 0 and stored 1 selects
    // entry 3. A number outside the known modes, here 7, shows as Normal, entry 2.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}, {2, 1}, {3, 0}, {4, 4}, {7, 2}};  // stored -> entry
    for (auto [stored, entry] : cases) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        SetSetting(keys::DiffData, stored);
        // Loaded again for each pair, since the stored mode is picked up when the options start.
        LoadMenu();
        Click("PlayButton");
        EXPECT_EQ(DropdownOf("Difficulty")->value(), entry);
        // Setting the list to its entry could itself store a mode. With 7 in the store, the list
        // shows Normal and yet the 7 must stay.
        EXPECT_EQ(GetSetting(keys::DiffData), stored) << "selecting the stored mode keeps it";
    }
}

TEST_F(MainMenu, ExtremeLocksBothOptionsOnAndNormalGivesBackTheStoredOnes) {
    // One option off and one on, so giving back the stored values cannot be confused with
    // switching both the same way.
    SetSetting(keys::fogOnOff, 0);
    SetSetting(keys::twoLocksOnOff, 1);
    LoadMenu();
    Click("PlayButton");
    Toggle* darker = Obj("DarkerToggle")->GetComponent<Toggle>();
    Toggle* locks = Obj("ExtraLockToggle")->GetComponent<Toggle>();
    EXPECT_FALSE(darker->isOn());
    EXPECT_TRUE(locks->isOn());

    // Extreme turns both toggles on and locks them. The stored 0 has to survive, as it is the only
    // record of what the player had chosen.
    DropdownOf("Difficulty")->SetValue(0);  // Extreme
    world.Step(0.02f);
    EXPECT_TRUE(darker->isOn());
    EXPECT_TRUE(locks->isOn());
    EXPECT_FALSE(darker->interactable());
    EXPECT_FALSE(locks->interactable());
    EXPECT_TRUE(Obj("diffExtremeText")->activeSelf());
    EXPECT_FALSE(Obj("diffNormalText")->activeSelf());
    EXPECT_EQ(GetSetting(keys::fogOnOff), 0) << "Extreme shows the options on without storing them";

    // Leaving Extreme reads the toggles back from the store: darker goes off again, the extra lock
    // stays on, and the player may change them once more.
    DropdownOf("Difficulty")->SetValue(2);  // Normal
    world.Step(0.02f);
    EXPECT_EQ(GetSetting(keys::fogOnOff), 0);
    EXPECT_EQ(GetSetting(keys::twoLocksOnOff), 1);
    EXPECT_FALSE(darker->isOn());
    EXPECT_TRUE(locks->isOn());
    EXPECT_TRUE(darker->interactable());
    EXPECT_TRUE(Obj("diffNormalText")->activeSelf());

    // With Extreme gone, a change of the toggle reaches the store again.
    darker->SetIsOn(true);
    EXPECT_EQ(GetSetting(keys::fogOnOff), 1);
    Obj("NightmareToggle")->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_EQ(GetSetting(keys::NightMareOnOff), 1);
    EXPECT_TRUE(Obj("ExtraScaryText")->activeSelf());
}

// ------------------------------------------------------------ graphics

TEST_F(MainMenu, OpeningTheOptionsResetsGraphicsToMedium) {
    // Stored numbers and list positions differ here too: stored 0 is medium, 1 is low and 2 is
    // high, while the list runs low, medium, high. High is stored first, so the 0 and the list
    // value 1 below both show the reset.
    SetSetting(keys::graphSettings, 2);
    LoadMenu();
    Click("PlayButton");
    EXPECT_EQ(GetSetting(keys::graphSettings), 0);
    EXPECT_EQ(DropdownOf("Graphics")->value(), 1);
    EXPECT_TRUE(Obj("WarningMedium")->activeSelf());
    EXPECT_FALSE(Obj("WarningHigh")->activeSelf());
}

TEST_F(MainMenu, SetQualityStoresTheChoiceAndShowsItsWarning) {
    struct Case {
        // The list position passed in and the number expected in the store afterwards.
        int index, stored;
        bool medium, high;
        int level;
    };
    // The order of the rows matters: index 5 comes after 2, so "changes nothing" means that the
    // values for high are still in place. The render quality follows the list position, not the
    // stored number.
    const Case cases[] = {{0, 1, false, false, 0}, {1, 0, true, false, 1}, {2, 2, false, true, 2},
                          {5, 2, false, true, 2}};  // an unknown index changes nothing
    // Opening the Play panel resets the graphics to medium, so it has to come before the first
    // choice.
    LoadMenu();
    Click("PlayButton");
    auto* graphics = Obj("Graphics")->GetComponent<graphicsSettings>();
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        graphics->SetQuality(c.index);
        EXPECT_EQ(GetSetting(keys::graphSettings), c.stored);
        EXPECT_EQ(Obj("WarningMedium")->activeSelf(), c.medium);
        EXPECT_EQ(Obj("WarningHigh")->activeSelf(), c.high);
        EXPECT_EQ(world.GetModule<RenderModule>().quality(), c.level);
    }
    // Picking from the list goes the same way.
    DropdownOf("Graphics")->SetValue(0);
    // List position 0 is low, which is stored as 1, the same as for a direct call with index 0.
    EXPECT_EQ(GetSetting(keys::graphSettings), 1);
}

// ------------------------------------------------------------ the older touch menu

constexpr const char* kTouchMenu = R"({"objects": [
  {"name": "Sounds", "components": [{"type": "AudioSource"}, {"type": "soundEffectsMenu", "knappLjud": "Click"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Menu", "components": [{"type": "RectTransform"}], "children": [
      {"name": "PlayButton", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [200, 80]}, {"type": "Image"},
        {"type": "TouchArea"},
        {"type": "fadeText", "image": "Canvas/Menu/PlayButton", "helpButton": "Canvas/Menu/HelpButton",
         "quitButton": "Canvas/Menu/QuitButton", "moreGamesButton": "Canvas/Menu/MoreButton",
         "difficultyMenu": "Canvas/Difficulty", "Menu": "Canvas/Menu", "ljudHolder": "Sounds"}]},
      {"name": "HelpButton", "active": false, "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 80]}, {"type": "TouchArea"},
        {"type": "pressHelpButton", "HelpMenu": "Canvas/Help", "playButton": "Canvas/Menu/PlayButton",
         "quitButton": "Canvas/Menu/QuitButton", "helpButton": "Canvas/Menu/HelpButton", "ljudHolder": "Sounds"}]},
      {"name": "QuitButton", "active": false, "components": [{"type": "RectTransform"}]},
      {"name": "MoreButton", "active": false, "components": [{"type": "RectTransform"}]}]},
    {"name": "Help", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "HelpClose", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 80]}, {"type": "TouchArea"},
        {"type": "PressCloseButton", "HelpMenu": "Canvas/Help", "playButton": "Canvas/Menu/PlayButton",
         "ljudHolder": "Sounds"}]}]},
    {"name": "Difficulty", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "DiffBack", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -250], "sizeDelta": [200, 80]}, {"type": "TouchArea"},
        {"type": "ClickBackButton", "difficultyMenu": "Canvas/Difficulty", "Menu": "Canvas/Menu",
         "ljudHolder": "Sounds"}]}]}]}],
 "assets": {"sound": {"Click": {"synth": "tone", "seconds": 0.05, "frequency": 600}}}})";

// Loads small scenes built in the test in place of the real menu, with touch areas laid out under
// a canvas. The button scripts in them act on real touches, so the tests work through the input
// system.
class TouchMenu : public testing::GameTest {
protected:
    // A full tap at the centre of the named control: down, a step, up, a step. It moves the clock
    // by 0.04 s, which counts in the tests that measure a fade.
    void Release(const char* name) {
        Vec2 p = Obj(name)->GetComponent<RectTransform>()->ScreenRect().center();
        Input& input = world.GetModule<Input>();
        input.FeedTouchDown(1, p);
        world.Step(0.02f);
        input.FeedTouchUp(1, p);
        world.Step(0.02f);
    }
};

TEST_F(TouchMenu, ThePlayButtonFadesInThenOpensTheDifficultyPage) {
    Load(kTouchMenu);
    auto* play = Obj("PlayButton")->GetComponent<fadeText>();
    // Just short of the one-second fade. The tap that follows ends at about 0.94 s, so it still
    // falls within the fade and must be ignored.
    RunUntil(0.9);
    EXPECT_FALSE(play->buttonReady);
    Release("PlayButton");
    EXPECT_TRUE(Obj("Menu")->activeSelf()) << "a release before the fade ends does nothing";
    RunUntil(1.1);
    EXPECT_TRUE(play->buttonReady);
    // Help and Quit are inactive in the scene and come on once the Play button has faded in.
    EXPECT_TRUE(Obj("HelpButton")->activeSelf());
    EXPECT_TRUE(Obj("QuitButton")->activeSelf());
    Release("PlayButton");
    // Opening the difficulty page takes the readiness away again, so a later return needs a new
    // fade before the button works.
    EXPECT_FALSE(play->buttonReady);
    EXPECT_FALSE(Obj("Menu")->activeSelf());
    EXPECT_TRUE(Obj("Difficulty")->activeSelf());
    // The button's own switch is off, not just its parent's, so it does not come back by itself
    // when the Menu page is shown again.
    EXPECT_FALSE(Obj("HelpButton")->activeSelf());
    Release("DiffBack");
    EXPECT_TRUE(Obj("Menu")->activeSelf());
    EXPECT_FALSE(Obj("Difficulty")->activeSelf());
}

TEST_F(TouchMenu, ClosingHelpFadesThePlayButtonInAgain) {
    Load(kTouchMenu);
    // Past the fade, because the Help button does not show before it ends.
    RunUntil(1.2);
    Release("HelpButton");
    EXPECT_TRUE(Obj("Help")->activeSelf());
    EXPECT_FALSE(Obj("PlayButton")->activeSelf());
    Release("HelpClose");
    EXPECT_FALSE(Obj("Help")->activeSelf());
    EXPECT_TRUE(Obj("PlayButton")->activeSelf());
    auto* play = Obj("PlayButton")->GetComponent<fadeText>();
    // Switching the Play button on again starts it from the beginning: not ready now, ready after
    // another second.
    EXPECT_FALSE(play->buttonReady);
    RunFor(1.1);
    EXPECT_TRUE(play->buttonReady);
    int clicks = 0;
    for (const PlayRecord& r : world.GetModule<AudioSystem>().playLog()) clicks += r.clip == "Click";
    // One click for opening help and one for closing it; the fade makes no sound.
    EXPECT_EQ(clicks, 2);
}

constexpr const char* kOlderPanel = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Open", "components": [
      {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [150, 80]}, {"type": "TouchArea"},
      {"type": "PressOptionButton", "optionMenu": "Canvas/Panel", "joystick": "Canvas/Stick", "mapButton": "Canvas/Map"}]},
    {"name": "Close", "components": [
      {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [150, 80]}, {"type": "TouchArea"},
      {"type": "CloseOptionButton", "optionMenu": "Canvas/Panel", "joystick": "Canvas/Stick", "mapButton": "Canvas/Map"}]},
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}]},
    {"name": "Stick", "components": [{"type": "RectTransform"}]},
    {"name": "Map", "components": [{"type": "RectTransform"}]},
    {"name": "Options", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -250], "sizeDelta": [150, 80]},
      {"type": "TouchArea", "firstTouchOnly": true},
      {"type": "ClickOptionButton", "OptionsMenu": "Canvas/Panel", "MenuButtons": "Canvas/Map"}]},
    {"name": "Online", "active": false, "components": [
      {"type": "RectTransform"}, {"type": "Animator", "bools": [{"name": "getdown"}]},
      {"type": "PlayOnlineController", "CloseButtonAnimator": "Canvas/Online"}]}]}]})";

TEST_F(TouchMenu, TheOlderPanelPairHaltsTimeAndLetsItRunAgain) {
    Load(kOlderPanel);
    world.Step(0.02f);
    Release("Open");
    EXPECT_TRUE(Obj("Panel")->activeSelf());
    EXPECT_FALSE(Obj("Stick")->activeSelf());
    EXPECT_FALSE(Obj("Map")->activeSelf());
    EXPECT_EQ(world.timeScale(), 0.0f);
    // The close button has to react while the time scale is 0, or the panel could never be left.
    Release("Close");
    EXPECT_FALSE(Obj("Panel")->activeSelf());
    EXPECT_TRUE(Obj("Stick")->activeSelf());
    EXPECT_EQ(world.timeScale(), 1.0f);
}

TEST_F(TouchMenu, TheOptionButtonSinksUnderTheFingerAndOpensWhenItLifts) {
    // The scene gives this button no sound holder, and the warning about that would otherwise fail
    // the test.
    ExpectWarnings({"ClickOptionButton.buttonsounds on \"Canvas/Options\": no object"});
    Load(kOlderPanel);
    world.Step(0.02f);
    auto* button = Obj("Options")->GetComponent<ClickOptionButton>();
    Input& input = world.GetModule<Input>();
    Vec2 p = Obj("Options")->GetComponent<RectTransform>()->ScreenRect().center();
    // Touching only presses the button in; the panel waits for the finger to lift.
    input.FeedTouchDown(1, p);
    world.Step(0.02f);
    EXPECT_TRUE(button->buttonPressed);
    EXPECT_FALSE(Obj("Panel")->activeSelf());
    // The point is near the corner of the screen, well outside the button, so the press is dropped
    // while the finger is still down.
    input.FeedTouchMove(1, {5, 5});  // slid off: cancelled
    world.Step(0.02f);
    EXPECT_FALSE(button->buttonPressed);
    // Lifting outside must not open the panel, although the touch began on the button.
    input.FeedTouchUp(1, {5, 5});
    world.Step(0.02f);
    EXPECT_FALSE(Obj("Panel")->activeSelf());
    // A new touch after the cancelled one must work as usual. Two steps follow its release, since
    // the panel may open one frame after the finger lifts.
    input.FeedTouchDown(1, p);
    world.Step(0.02f);
    input.FeedTouchUp(1, p);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_TRUE(Obj("Panel")->activeSelf());
    EXPECT_FALSE(Obj("Map")->activeSelf());
}

TEST_F(TouchMenu, TheOnlinePopupsCloseButtonComesDownFourSecondsAfterItOpens) {
    Load(kOlderPanel);
    // The popup is inactive in the scene, so its wait begins here and not when the scene loads.
    Obj("Online")->SetActive(true);
    auto* animator = Obj("Online")->GetComponent<Animator>();
    // The four seconds are bracketed: 3.95 s is too early, and 0.1 s more makes 4.05 s, by which
    // time the animator's switch must be on.
    RunFor(3.95);
    EXPECT_FALSE(animator->GetBool("getdown"));
    RunFor(0.1);
    EXPECT_TRUE(animator->GetBool("getdown"));
}

}  // namespace
}  // namespace morva
