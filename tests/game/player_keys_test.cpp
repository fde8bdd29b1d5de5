// The keys of a desktop (and a controller's buttons, which come as the same
// keys): each one in a table with what it does to the player in a small room.
#include "engine/ui/controls.h"
#include "engine/window/desktop_loop.h"
#include "game/player/camera_look.h"
#include "game/player/crawl.h"
#include "player_fixture.h"

namespace morva {
namespace {

// Two buttons that keys can work: CrouchButton carries playerCrawl, and UseButton has a
// KeyShortcut on E that clicks it. SensitivityHolder is there for the look script that the key
// table adds to the camera.
std::string Controls() {
    return R"({"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
       {"name": "CrouchButton", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
         {"type": "playerCrawl", "player": "Player", "playerHead": "Player/Head", "soundHolder": "Sounds",
          "button": "HUD/CrouchButton", "btn1": "HUD/CrouchButton"}]},
       {"name": "UseButton", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0]}, {"type": "Image"},
         {"type": "Button"}, {"type": "KeyShortcut", "key": "E"}]}]},
      {"name": "SensitivityHolder", "components": [{"type": "saveSensitivityData"}]})";
}

// The one effect expected of a key. The test checks all the effects against it, so a key that does
// its own job and another one as well fails too.
enum class Does { Forward, Back, Left, Right, Crouch, Jump, Use, ReleaseMouse };

// fromGamepad chooses the way the key is fed in, and with it the device that the input should
// report afterwards.
struct KeyCase {
    Key key;
    bool fromGamepad;
    Does does;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << KeyName(c.key) << (c.fromGamepad ? " from a gamepad" : ""); }
// Test names have to be unique within the suite. Space appears twice in the table, so the
// controller's entry becomes SpaceFromGamepad.
std::string KeyCaseName(const ::testing::TestParamInfo<KeyCase>& info) {
    return std::string(KeyName(info.param.key)) + (info.param.fromGamepad ? "FromGamepad" : "");
}

// The TEST_F cases below share this class for its player setup. They run without a parameter, so
// they must not call GetParam.
class KeyTable : public testing::PlayerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, EachKeyDoesItsAction) {
    LoadPlayer({0, 1.4f, 0}, Controls());
    auto* look = camera->AddComponent<CameraFollowExample>();
    look->player = body;
    look->playerHead = world.Find("Head");
    look->playerActive = body;
    look->senseHolder = world.Find("SensitivityHolder");
    int uses = 0;
    world.Find("UseButton")->GetComponent<Button>()->AddClickHandler([&] { ++uses; });
    auto* crawl = world.Find("CrouchButton")->GetComponent<playerCrawl>();
    Display& display = world.GetModule<Display>();
    // The scripts start and the player settles before the start position is read, so a small drop
    // to the floor does not count as movement.
    RunFor(0.1);
    ASSERT_TRUE(display.WantsCapture(true)) << "the look asks for the mouse";
    const Vec3 start = body->transform().position();
    controller->jumpSpeed = 12;  // as in the house: above gravity, so a jump lifts
    float highest = start.y;

    const KeyCase c = GetParam();
    if (c.fromGamepad)
        input().FeedGamepadButton(c.key, true);
    else
        input().FeedKey(c.key, true);
    // The key stays down for 25 frames while a click on UseButton may count only once, so a
    // shortcut that repeated in each frame would be noticed.
    for (int i = 0; i < 25; ++i) {  // held for half a second
        world.Step(0.02f);
        // The highest point is kept during the hold, because the player may already be coming down
        // again when the key is released.
        highest = std::max(highest, body->transform().position().y);
    }
    if (c.fromGamepad)
        input().FeedGamepadButton(c.key, false);
    else
        input().FeedKey(c.key, false);
    world.Step(0.02f);
    const Vec3 moved = body->transform().position() - start;  // the body faces +z

    // Each line compares two truths, so it also fails when the effect appears for the wrong key. W
    // has to give z above 1 m and at the same time no sideways movement, crouch, jump or use.
    EXPECT_EQ(moved.z > 1.0f, c.does == Does::Forward);
    EXPECT_EQ(moved.z < -1.0f, c.does == Does::Back);
    EXPECT_EQ(moved.x < -1.0f, c.does == Does::Left);
    EXPECT_EQ(moved.x > 1.0f, c.does == Does::Right);
    EXPECT_EQ(crawl->PlayerHukarSig, c.does == Does::Crouch) << "one press, one toggle";
    EXPECT_EQ(highest > start.y + 0.1f, c.does == Does::Jump);
    EXPECT_EQ(uses, c.does == Does::Use ? 1 : 0);
    EXPECT_EQ(display.WantsCapture(true), c.does != Does::ReleaseMouse);
    EXPECT_EQ(input().device(), c.fromGamepad ? InputDevice::Gamepad : InputDevice::KeyboardMouse);
}

// Fifteen keyboard entries and four from a controller. Several keys share an action, such as W and
// Up, and the controller's entries repeat keys from the keyboard list to show that both ways in do
// the same.
INSTANTIATE_TEST_SUITE_P(
    Desktop, KeyTable,
    ::testing::Values(KeyCase{Key::W, false, Does::Forward}, KeyCase{Key::Up, false, Does::Forward},
                      KeyCase{Key::S, false, Does::Back}, KeyCase{Key::Down, false, Does::Back},
                      KeyCase{Key::A, false, Does::Left}, KeyCase{Key::Left, false, Does::Left},
                      KeyCase{Key::D, false, Does::Right}, KeyCase{Key::Right, false, Does::Right},
                      KeyCase{Key::LeftControl, false, Does::Crouch}, KeyCase{Key::RightControl, false, Does::Crouch},
                      KeyCase{Key::C, false, Does::Crouch}, KeyCase{Key::Space, false, Does::Jump},
                      KeyCase{Key::E, false, Does::Use}, KeyCase{Key::Escape, false, Does::ReleaseMouse},
                      KeyCase{Key::Tab, false, Does::ReleaseMouse},
                      // A controller's A, B, X and Start come as Space, C, E and Escape.
                      KeyCase{Key::Space, true, Does::Jump}, KeyCase{Key::C, true, Does::Crouch},
                      KeyCase{Key::E, true, Does::Use}, KeyCase{Key::Escape, true, Does::ReleaseMouse}),
    KeyCaseName);

TEST_F(KeyTable, TheUseKeyDoesNothingWhileItsButtonIsHiddenOrOff) {
    LoadPlayer({0, 1.4f, 0}, Controls());
    int uses = 0;
    Button* use = world.Find("UseButton")->GetComponent<Button>();
    use->AddClickHandler([&] { ++uses; });
    use->SetInteractable(false);
    input().FeedKey(Key::E, true);
    world.Step(0.02f);
    // The key is released and a frame passes before the next press, so the second try is a new
    // press and not one long hold.
    input().FeedKey(Key::E, false);
    world.Step(0.02f);
    use->SetInteractable(true);
    world.Find("UseButton")->SetActive(false);
    input().FeedKey(Key::E, true);
    world.Step(0.02f);
    input().FeedKey(Key::E, false);
    world.Step(0.02f);
    EXPECT_EQ(uses, 0);
    // The button is inactive here, so the plain Find used above is not enough. This last press is
    // the counter-check: with the button on and visible the same key gives one click, so the zero
    // before it was not caused by a dead shortcut.
    world.FindIncludingInactive("UseButton")->SetActive(true);
    input().FeedKey(Key::E, true);
    world.Step(0.02f);
    EXPECT_EQ(uses, 1);
}

TEST_F(KeyTable, SpaceInTheAirIsNotKeptForTheLanding) {
    LoadPlayer({0, 1.4f, 0}, Controls());
    controller->jumpSpeed = 12;
    input().FeedKey(Key::Space, true);
    world.Step(0.02f);
    input().FeedKey(Key::Space, false);
    world.Step(0.02f);
    // The rest of the test means something only if the player is off the ground, so it stops here
    // if the first jump failed.
    ASSERT_FALSE(capsule->isGrounded()) << "the first press jumps";
    RunFor(0.1);
    input().FeedKey(Key::Space, true);  // pressed again in the air
    world.Step(0.02f);
    input().FeedKey(Key::Space, false);
    RunUntilLanded();
    // A stored press would start its jump just after the landing; this tenth of a second gives it
    // time to show.
    RunFor(0.1);
    EXPECT_TRUE(capsule->isGrounded()) << "no second jump on landing";
}

}  // namespace
}  // namespace morva
