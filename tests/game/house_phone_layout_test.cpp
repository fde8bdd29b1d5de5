// The touch controls in the house after waking, on a 19.5:9 phone (2340 x 1080,
// with its cut-out and gesture bar), full HD, 720p and a 4:3 tablet: every
// control lies inside the safe area, none overlaps another or the item-name,
// hint and message texts, the stick and buttons are at least 9 mm across at
// the device's density, and each shows on screen where its rectangle says.
#include "../engine/render_gl_fixture.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "engine/touch/touch_controls.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace morva {
namespace {

struct Screen {
    const char* name;
    int width, height;
    Input::Insets insets;  // the device's safe-area margins, pixels
    float dpi;             // 0: a screen of unknown density (sizes not checked)
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

bool Overlap(const Rect& a, const Rect& b) {
    const float slack = 0.5f;  // shared edges are not an overlap
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

bool Inside(const Rect& r, const Rect& area) {
    return r.x >= area.x - 0.01f && r.y >= area.y - 0.01f && r.x + r.width <= area.x + area.width + 0.01f &&
           r.y + r.height <= area.y + area.height + 0.01f;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height)) + ")";
}

bool UnderTouchControl(GameObject& o) {
    for (GameObject* p = &o; p; p = p->parent())
        if (p->GetComponent<TouchControl>()) return true;
    return false;
}

bool HideButtonPair(GameObject& a, GameObject& b) {
    auto hideButton = [](GameObject& o) { return o.parent() && o.parent()->name() == "allBedButtons"; };
    return hideButton(a) && hideButton(b);
}

void Collect(GameObject& o, std::vector<GameObject*>& controls, std::vector<GameObject*>& texts, bool inControl) {
    const bool isControl = o.GetComponent<TouchStick>() || o.GetComponent<Button>();
    if (isControl && UnderTouchControl(o)) controls.push_back(&o);
    if (!inControl && !isControl && o.GetComponent<Text>()) texts.push_back(&o);
    for (GameObject* child : o.children()) Collect(*child, controls, texts, inControl || isControl);
}

class PhoneLayout : public testing::GlTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(PhoneLayout, ControlsSitInsideTheSafeAreaApartFromEachOtherAndTheTexts) {
    const Screen screen = GetParam();
    auto dir = std::filesystem::temp_directory_path() / ("morva_layout_" + std::to_string(::getpid()) + screen.name);
    std::filesystem::remove_all(dir);
    SettingsStore::OpenGlobal(dir);
    Input& input = world.GetModule<Input>();
    input.SetTouchscreenDevice(true);
    input.SetSafeInsets(screen.insets);
    SetWorldScreenSize(world, screen.width, screen.height);
    ASSERT_TRUE(world.LoadSceneNow("Scene").ok) << world.lastLoadError();
    for (int i = 0; i < 1400; ++i) world.Step(0.02f);  // 28 s: awake, the controls are out

    GameObject* hud = world.Find("HUD");
    ASSERT_NE(hud, nullptr);
    std::vector<GameObject*> controls, texts;
    Collect(*hud, controls, texts, false);
    ASSERT_GE(controls.size(), 10u) << "the stick, pause, crouch and the item and weapon buttons";
    // The day titles show on a black screen before the controls come out, and the game-over title on one
    // after they are gone; every other text can meet them.
    std::erase_if(texts, [](GameObject* t) {
        return (t->name().starts_with("day") && t->name().ends_with("Text")) || t->Path().find("gameOverText") != std::string::npos;
    });
    ASSERT_GE(texts.size(), 20u) << "item names, hints and messages";

    const Input::Insets in = screen.insets;
    const Rect safe{in.left, in.bottom, screen.width - in.left - in.right, screen.height - in.top - in.bottom};
    const float nineMillimetres = screen.dpi * 9.0f / 25.4f;
    for (size_t i = 0; i < controls.size(); ++i) {
        const Rect r = controls[i]->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(Inside(r, safe)) << controls[i]->Path() << " " << Describe(r) << " leaves the safe area";
        EXPECT_GE(std::min(r.width, r.height), nineMillimetres) << controls[i]->Path() << " is under 9 mm";
        for (size_t j = i + 1; j < controls.size(); ++j) {
            // The hide buttons share one place: only the one by the bed or coffin the player stands at shows.
            if (HideButtonPair(*controls[i], *controls[j])) continue;
            const Rect o = controls[j]->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_FALSE(Overlap(r, o)) << controls[i]->Path() << " " << Describe(r) << " overlaps "
                                        << controls[j]->Path() << " " << Describe(o);
        }
        for (GameObject* t : texts) {
            const Rect o = t->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_FALSE(Overlap(r, o)) << controls[i]->Path() << " " << Describe(r) << " overlaps the text "
                                        << t->Path() << " " << Describe(o);
        }
    }

    // What is out now is drawn where its rectangle says: the frame changes there when the controls hide.
    RenderTarget frame(screen.width, screen.height);
    ASSERT_TRUE(frame.valid());
    renderer->RenderFrame(world, screen.width, screen.height, &frame);
    const std::vector<uint8_t> shown = renderer->ReadPixels(screen.width, screen.height, &frame);
    input.SetTouchscreenDevice(false);  // keys and mouse: hidden
    renderer->RenderFrame(world, screen.width, screen.height, &frame);
    const std::vector<uint8_t> hidden = renderer->ReadPixels(screen.width, screen.height, &frame);
    int out = 0;
    for (GameObject* c : controls) {
        if (!c->activeInHierarchy()) continue;
        ++out;
        const Rect r = c->GetComponent<RectTransform>()->ScreenRect();
        double difference = 0;
        int samples = 0;
        for (int y = int(r.y) + 2; y < int(r.y + r.height) - 2; y += 3)
            for (int x = int(r.x) + 2; x < int(r.x + r.width) - 2; x += 3) {
                const size_t at = (size_t(screen.height - 1 - y) * screen.width + x) * 4;
                for (int k = 0; k < 3; ++k) difference += std::abs(int(shown[at + k]) - int(hidden[at + k]));
                ++samples;
            }
        EXPECT_GT(difference / (samples * 3), 4.0) << c->Path() << " is not drawn in " << Describe(r);
    }
    EXPECT_GE(out, 3) << "the stick, crouch and pause are out after waking";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PhoneLayout,
    ::testing::Values(Screen{"Phone2340x1080", 2340, 1080, {96, 96, 0, 36}, 400},
                      Screen{"FullHd1920x1080", 1920, 1080, {}, 0}, Screen{"Hd1280x720", 1280, 720, {}, 0},
                      Screen{"Tablet2048x1536", 2048, 1536, {0, 0, 0, 30}, 264}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morva
