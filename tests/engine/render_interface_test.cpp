// The interface as drawn over the view: fill amounts cut images, sprites show
// their textures, controls dim while pressed or switched off, canvases stack
// by their sort order, and right-to-left labels put ink on screen.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/immediate.h"
#include "tests/engine/render_gl_fixture.h"

namespace morva {
namespace {

// A canvas in screen pixels with one full-screen image of the given fields, on a black view.
std::string CanvasWith(const std::string& imageFields, const std::string& extra = "", const std::string& assets = "") {
    // The arguments are spliced in as raw JSON text, so each must fit its place. imageFields
    // follows a comma inside the Image component and so cannot be empty, extra comes after that
    // component and has to bring its own leading comma, and assets fills the braces of the assets
    // object, where nothing at all is also valid.
    return R"({ "assets": {)" + assets + R"(}, "objects": [
        { "name": "Main Camera", "components": [ { "type": "Camera", "backgroundColor": [0, 0, 0] } ] },
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "scaleWithScreen": false } ],
          "children": [
            { "name": "Picture", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "type": "Image", )" + imageFields + R"( } )" + extra + R"( ] } ] } ] })";
}

// Where no display or GL window can be had, the base fixture's SetUp skips, and the bodies here do
// not run.
class InterfaceDrawing : public testing::GlTest {
protected:
    void LoadAndDraw(const std::string& scene) {
        Load(scene);
        // One 0.02 s step runs between loading and drawing, so the pixels show the scene after a
        // first step of the world. Tests that load for themselves keep the same order.
        world.Step(0.02f);
        Draw();
    }
};

// The points count from the bottom-left, as At() does, so a larger y is higher on the screen.
struct FillCase {
    const char* method;
    float amount;
    Vec2 inside, outside;  // fractions of the screen
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.method << " filled to " << c.amount; }

// The fixture already derives from ::testing::Test through GlTest, so only the parameter interface
// is mixed in; TestWithParam would bring in a second Test base.
class FilledImages : public InterfaceDrawing, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImages, ShowOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    LoadAndDraw(CanvasWith(std::string(R"("color": [1, 1, 1], "fillMethod": ")") + c.method +
                           R"(", "fillAmount": )" + std::to_string(c.amount)));
    // The probes sit close on either side of the fill's edge. Horizontal at 0.5 ends at x 160 and
    // is probed at 144 and 176; Vertical at 0.25 ends at y 45 and is probed at 36 and 54.
    EXPECT_GT(Brightness(At(int(c.inside.x * kWidth), int(c.inside.y * kHeight))), 0.95f);
    EXPECT_LT(Brightness(At(int(c.outside.x * kWidth), int(c.outside.y * kHeight))), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Fills, FilledImages,
                         ::testing::Values(FillCase{"Horizontal", 0.5f, {0.45f, 0.5f}, {0.55f, 0.5f}},
                                           FillCase{"Vertical", 0.25f, {0.5f, 0.2f}, {0.5f, 0.3f}},
                                           // A quarter pie clockwise from the top: the top-right corner only.
                                           FillCase{"Radial360", 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}}),
                         [](const auto& info) { return std::string(info.param.method); });

TEST_F(InterfaceDrawing, ASpriteShowsItsTextureTintedByTheImageColour) {
    // The image colour is white, which leaves the texture's own colour unchanged, so the green has
    // to come from the grass texture reached through the Lawn sprite.
    LoadAndDraw(CanvasWith(R"("color": [1, 1, 1], "sprite": "Lawn")", "", R"("sprite": { "Lawn": { "texture": "grass" } })"));
    Color c = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.g, c.r);
    EXPECT_GT(c.g, c.b);
    EXPECT_GT(c.g, 0.2f);
}

TEST_F(InterfaceDrawing, AButtonDimsWhileHeldAndWhenSwitchedOff) {
    LoadAndDraw(CanvasWith(R"("color": [1, 1, 1])", R"(, { "type": "Button" })"));
    float normal = Brightness(At(kWidth / 2, kHeight / 2));
    EXPECT_GT(normal, 0.97f);
    Input& input = world.GetModule<Input>();
    // The touch is fed before the step, and the finger stays down while the frame is drawn, so the
    // pixel shows the held state.
    input.FeedTouchDown(1, {kWidth / 2.0f, kHeight / 2.0f});
    world.Step(0.02f);
    Draw();
    float held = Brightness(At(kWidth / 2, kHeight / 2));
    EXPECT_NEAR(held, 0.78f, 0.03f);
    // The finger is lifted and a step run before the button is switched off, so the last reading
    // is not mixed with the held tint.
    input.FeedTouchUp(1, {kWidth / 2.0f, kHeight / 2.0f});
    world.Step(0.02f);
    // No step follows this change, so the switched-off look must show in the very next draw.
    world.Find("Picture")->GetComponent<Button>()->SetInteractable(false);
    Draw();
    EXPECT_NEAR(Brightness(At(kWidth / 2, kHeight / 2)), 0.39f, 0.04f);  // 0.78 at half alpha over black
}

TEST_F(InterfaceDrawing, AHigherSortOrderCanvasDrawsOnTop) {
    // The canvas with the higher order comes first in the scene. Drawn in scene order, the blue
    // image would cover the red one, so a red centre shows that sortOrder decided. The image named
    // Black is in fact red.
    Load(R"({ "objects": [
        { "name": "Main Camera", "components": [ { "type": "Camera" } ] },
        { "name": "Fade", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "sortOrder": 5 } ], "children": [
            { "name": "Black", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "type": "Image", "color": [1, 0, 0] } ] } ] },
        { "name": "Hud", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "sortOrder": 1 } ], "children": [
            { "name": "Ring", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "type": "Image", "color": [0, 0, 1] } ] } ] } ] })");
    world.Step(0.02f);
    Draw();
    Color c = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, 0.95f);
    EXPECT_LT(c.b, 0.05f);
}

TEST_F(InterfaceDrawing, AnArabicLabelPutsInkInsideItsBox) {
    Load(R"({ "objects": [
        { "name": "Main Camera", "components": [ { "type": "Camera" } ] },
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "scaleWithScreen": false } ], "children": [
            { "name": "Label", "components": [
                { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 60] },
                { "type": "Text", "text": "\u0633\u0647\u0644", "fontSize": 40, "alignment": "MiddleCenter" } ] } ] } ] })");
    world.Step(0.02f);
    Draw();
    int ink = 0, stray = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Faint edge pixels at or below 0.3 count neither as ink nor as stray.
            bool lit = Brightness(At(x, y)) > 0.3f;
            // The 200 x 60 label is centred on the 320 x 180 screen, so its box covers x 60 to 259
            // and y 60 to 119.
            bool inBox = x >= kWidth / 2 - 100 && x < kWidth / 2 + 100 && y >= kHeight / 2 - 30 && y < kHeight / 2 + 30;
            (inBox ? ink : stray) += lit;
        }
    EXPECT_GT(ink, 100);
    EXPECT_EQ(stray, 0);
}

TEST_F(InterfaceDrawing, AnOpenDropDownShowsItsOptionsBelowItAndTheListGoesWhenClosed) {
    Load(R"({ "objects": [
        { "name": "Main Camera", "components": [ { "type": "Camera" } ] },
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "scaleWithScreen": false } ], "children": [
            { "name": "Difficulty", "components": [
                { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                  "anchoredPosition": [0, -10], "sizeDelta": [160, 30] },
                { "type": "Dropdown", "options": ["Normal", "Easy", "Hard"] } ] } ] } ] })");
    world.Step(0.02f);
    auto* dropdown = world.Find("Difficulty")->GetComponent<Dropdown>();
    // Options count from zero, so 2 is the last one, "Hard". The rectangle is used directly as
    // screen pixels from the bottom-left.
    Rect last = dropdown->OptionRect(2);
    Vec2 probe{last.x + last.width - 5, last.y + last.height / 2};  // right of the label's text
    Draw();
    // The same pixel is read before opening, while open and after closing, so the change can only
    // come from the list. Show and Hide are each followed by a draw without a step.
    EXPECT_LT(Brightness(At(int(probe.x), int(probe.y))), 0.05f);
    dropdown->Show();
    Draw();
    EXPECT_GT(Brightness(At(int(probe.x), int(probe.y))), 0.95f);
    // The labels are dark ink on the list.
    int ink = 0;
    for (int x = int(last.x); x < int(last.x + last.width); ++x)
        for (int y = int(last.y); y < int(last.y + last.height); ++y) ink += Brightness(At(x, y)) < 0.4f;
    EXPECT_GT(ink, 20);
    dropdown->Hide();
    Draw();
    EXPECT_LT(Brightness(At(int(probe.x), int(probe.y))), 0.05f);
}

TEST_F(InterfaceDrawing, AnImmediateModeSliderShowsItsBarAndTheThumbAtItsValue) {
    Load(R"({ "objects": [ { "name": "Main Camera", "components": [ { "type": "Camera" } ] } ] })");
    world.Step(0.02f);
    GuiStyle bar, thumb;
    bar.color = {1, 0, 0, 1};
    thumb.color = {0, 1, 0, 1};
    // Top-left rectangle: 20 px from the left, 40 px from the top, 200 x 20.
    float v = Gui::HorizontalSlider(world, {20, 40, 200, 20}, 75, 0, 100, bar, thumb, 20);
    EXPECT_FLOAT_EQ(v, 75);
    Draw();
    int y = kHeight - 50;  // the middle of the bar, counted from the bottom
    // The thumb is 20 px long, so its left edge travels 200 - 20 = 180 px. At 75 of 100 it starts
    // at 20 + 135 = 155, and the probe is its middle, x 165.
    Color atThumb = At(20 + int((200 - 20) * 0.75f) + 10, y);
    Color onBar = At(30, y);
    EXPECT_GT(atThumb.g, 0.95f);
    EXPECT_LT(atThumb.r, 0.05f);
    EXPECT_GT(onBar.r, 0.95f);
    // This point is 80 px from the top, while the bar ends at 60, so a bar drawn too low or too
    // tall would show here.
    EXPECT_LT(Brightness(At(30, kHeight - 80)), 0.02f);
}

}  // namespace
}  // namespace morva
