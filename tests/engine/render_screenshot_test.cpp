// What the renderer puts on screen, checked in the pixels of an offscreen
// frame under a real GL ES 3 context (Xvfb when there is no display): the
// right colours where objects project, fog darkening with distance, blending,
// camera order and switching, the interface's images and text on top.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>

#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_module.h"
#include "engine/ui/graphics.h"
#include "tests/engine/render_gl_fixture.h"

namespace morva {
namespace {

using testing::GlTest;

// A camera at the origin looking along +Z at whatever the test adds.
constexpr const char* kCamera = R"(
    { "name": "Main Camera", "tag": "MainCamera", "components": [
        { "type": "Camera", "fieldOfView": 60, "farClipPlane": 50, "backgroundColor": [0, 0, 0] } ] })";

// Builds the scene's JSON from two fragments: settings is the inside of an object, objects a
// comma-separated list without brackets. The camera comes first, and the comma after it is left
// out for an empty list because JSON allows no trailing comma.
std::string Scene(const std::string& settings, const std::string& objects) {
    return "{ \"settings\": {" + settings + "}, \"objects\": [" + kCamera + (objects.empty() ? "" : ",") + objects + "] }";
}

// Adds access to the scene's main camera and to the pixel where an object appears. Both look
// objects up by name without a null check, so the scene must be loaded first and the name must
// exist.
class RenderedFrame : public GlTest {
protected:
    Camera& camera() { return *world.Find("Main Camera")->GetComponent<Camera>(); }
    // Projects the object's origin, not its visible surface, through the main camera, even when
    // another camera draws on top. The colour belongs to the last drawn frame, so Draw comes
    // before it.
    Color AtObject(const char* name) { return At(camera().WorldToScreenPoint(world.Find(name)->transform().position())); }
};

TEST_F(RenderedFrame, ALitBoxShowsItsColourWhereTheCameraProjectsItAndTheBackgroundElsewhere) {
    Load(Scene(R"("ambient": [0.1, 0.1, 0.1])", R"(
        { "name": "Box", "position": [0.8, 0, 4], "components": [
            { "type": "MeshRenderer", "mesh": "box", "size": [1, 1, 1], "materials": [ { "color": [0.9, 0.1, 0.1] } ] } ] },
        { "name": "Lamp", "position": [0.8, 0, 2], "components": [
            { "type": "Light", "lightType": "point", "intensity": 1, "range": 6 } ] })"));
    Draw();
    Color box = AtObject("Box");
    // The lamp stands at z = 2, between the camera and the box's front face at z = 3.5, so it
    // lights the side that is seen.
    EXPECT_GT(box.r, 0.4f);
    EXPECT_LT(box.g, 0.15f);
    EXPECT_LT(box.b, 0.15f);
    // The box sits right of centre: the left edge of the frame shows the black background.
    EXPECT_LT(Brightness(At(10, kHeight / 2)), 0.02f);
    // AtObject relies on the same projection, so a view mirrored in both places would still find
    // the box. This check ties +X to the right half of the screen.
    EXPECT_GT(camera().WorldToScreenPoint({0.8f, 0, 4}).x, kWidth / 2.0f);
}

TEST_F(RenderedFrame, AnUnlitBoxIsDarkWithoutLightsOnlyWhenLit) {
    Load(Scene(R"("ambient": [0, 0, 0])", R"(
        { "name": "Lit", "position": [-0.8, 0, 4], "components": [
            { "type": "MeshRenderer", "materials": [ { "color": [1, 1, 1] } ] } ] },
        { "name": "Unlit", "position": [0.8, 0, 4], "components": [
            { "type": "MeshRenderer", "materials": [ { "shader": "unlit", "color": [1, 1, 1] } ] } ] })"));
    Draw();
    // With no lamp and zero ambient nothing reaches the lit material, while the unlit one shows
    // its own colour. The two boxes differ only in shader and side.
    EXPECT_LT(Brightness(AtObject("Lit")), 0.02f);
    EXPECT_GT(Brightness(AtObject("Unlit")), 0.95f);
}

struct FogCase {
    bool fog;
    bool farDarker;
};
// GoogleTest finds this overload by the argument's namespace and prints the words in failure
// messages instead of the struct's raw bytes.
void PrintTo(const FogCase& c, std::ostream* os) { *os << (c.fog ? "fog on" : "fog off"); }

// RenderedFrame is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FogOverDistance : public RenderedFrame, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogOverDistance, DarkensFarObjectsOnlyWhileOn) {
    // The fog colour and distances are given in both cases, so the switch alone decides whether
    // they take effect.
    std::string settings = std::string("\"fog\": ") + (GetParam().fog ? "true" : "false") +
                           R"(, "fogColor": [0, 0, 0], "fogStart": 2, "fogEnd": 14)";
    Load(Scene(settings, R"(
        { "name": "Near", "position": [-1, 0, 3], "components": [
            { "type": "MeshRenderer", "materials": [ { "shader": "unlit", "color": [1, 1, 1] } ] } ] },
        { "name": "Far", "position": [3, 0, 10], "components": [
            { "type": "MeshRenderer", "materials": [ { "shader": "unlit", "color": [1, 1, 1] } ] } ] })"));
    Draw();
    float nearB = Brightness(AtObject("Near")), farB = Brightness(AtObject("Far"));
    if (GetParam().farDarker) {
        // Linear fog: about 1 - (3 - 2) / 12 near and 1 - (10.4 - 2) / 12 far.
        EXPECT_NEAR(nearB, 0.92f, 0.06f);
        // The 10.4 is the straight distance to the object, the root of 3² + 10², which gives 1 -
        // 8.4 / 12 = 0.3. The tolerance leaves room for the surface seen there lying off the
        // object's centre.
        EXPECT_NEAR(farB, 0.32f, 0.08f);
    } else {
        EXPECT_GT(nearB, 0.95f);
        EXPECT_GT(farB, 0.95f);
    }
}

INSTANTIATE_TEST_SUITE_P(Fog, FogOverDistance, ::testing::Values(FogCase{true, true}, FogCase{false, false}),
                         [](const auto& info) { return std::string(info.param.fog ? "On" : "Off"); });

TEST_F(RenderedFrame, FogSwitchedOffAtRunTimeClearsTheNextFrame) {
    Load(Scene(R"("fog": true, "fogColor": [0, 0, 0], "fogStart": 0, "fogEnd": 5)", R"(
        { "name": "Far", "position": [0, 0, 8], "components": [
            { "type": "MeshRenderer", "materials": [ { "shader": "unlit", "color": [1, 1, 1] } ] } ] })"));
    Draw();
    // The object at 8 is past the fog's end at 5, so it takes the fog colour completely and cannot
    // be told from the black background.
    EXPECT_LT(Brightness(AtObject("Far")), 0.02f);
    // Changed on the live world without loading again: the renderer has to take the fog settings
    // anew for the next frame.
    world.renderSettings().fog = false;
    Draw();
    EXPECT_GT(Brightness(AtObject("Far")), 0.95f);
}

TEST_F(RenderedFrame, TransparentMaterialsBlendByAlphaAndOpaqueOnesIgnoreIt) {
    // A plane has no height and lies flat, so turning it by -90 degrees about X stands it up with
    // its front towards the camera; seen from behind it would be culled.
    Load(Scene("", R"(
        { "name": "Glass", "position": [-0.8, 0, 3], "components": [
            { "type": "MeshRenderer", "mesh": "plane", "size": [1, 1, 1], "materials": [ { "shader": "transparent", "color": [1, 1, 1, 0.5], "emission": [1, 1, 1] } ] } ],
          "rotation": [-90, 0, 0] },
        { "name": "Solid", "position": [0.8, 0, 3], "components": [
            { "type": "MeshRenderer", "mesh": "plane", "size": [1, 1, 1], "materials": [ { "shader": "unlit", "color": [1, 1, 1, 0.5] } ] } ],
          "rotation": [-90, 0, 0] })"));
    Draw();
    // The white emission makes the glass white without a lamp, so blending over black leaves 1 x
    // 0.5 + 0 x 0.5 = 0.5.
    EXPECT_NEAR(Brightness(AtObject("Glass")), 0.5f, 0.06f);
    EXPECT_GT(Brightness(AtObject("Solid")), 0.95f);
    // Scripts fade a copy out by lowering its alpha; a value stored above 1 draws as 1.
    world.Find("Glass")->GetComponent<MeshRenderer>()->material().color.a = 1.7f;
    Draw();
    EXPECT_GT(Brightness(AtObject("Glass")), 0.95f);
}

TEST_F(RenderedFrame, TheHighestCameraDrawsOnTopAndSwitchingItOffShowsTheOtherAgain) {
    // Both cameras stand at the origin. BedCam is turned by 180 degrees and sees only the green
    // box at z = -4, the main camera only the red one at z = 4, so the centre pixel tells which of
    // them drew last.
    Load(Scene("", R"(
        { "name": "Red", "position": [0, 0, 4], "components": [
            { "type": "MeshRenderer", "materials": [ { "shader": "unlit", "color": [1, 0, 0] } ] } ] },
        { "name": "Green", "position": [0, 0, -4], "components": [
            { "type": "MeshRenderer", "materials": [ { "shader": "unlit", "color": [0, 1, 0] } ] } ] },
        { "name": "BedCam", "position": [0, 0, 0], "rotation": [0, 180, 0], "components": [
            { "type": "Camera", "depth": 1 } ] })"));
    Draw();
    Color centre = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.g, 0.9f);
    EXPECT_LT(centre.r, 0.1f);
    // Switches off the whole object, not just its Camera component; the next frame has to leave it
    // out and let the main camera's picture through.
    world.Find("BedCam")->SetActive(false);
    Draw();
    centre = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g, 0.1f);
}

TEST_F(RenderedFrame, NothingBeyondTheFarClipIsDrawnAndMovingItOutShowsIt) {
    Load(Scene("", R"(
        { "name": "Box", "position": [0, 0, 20], "components": [
            { "type": "MeshRenderer", "size": [4, 4, 1], "materials": [ { "shader": "unlit", "color": [1, 1, 1] } ] } ] })"));
    // The box's front face is at 19.5, beyond a far plane of 15 but within 30. The field is
    // written directly, so the new value must count from the next Draw without any further call.
    camera().farClipPlane = 15;
    Draw();
    EXPECT_LT(Brightness(At(kWidth / 2, kHeight / 2)), 0.02f);
    camera().farClipPlane = 30;
    Draw();
    EXPECT_GT(Brightness(At(kWidth / 2, kHeight / 2)), 0.95f);
}

TEST_F(RenderedFrame, LowQualityLightsEachObjectWithFewerOfTheNearestLights) {
    // A white wall lit by a red, a green and a farther blue lamp; quality 0 keeps only the two nearest.
    Load(Scene(R"("ambient": [0, 0, 0], "quality": 2)", R"(
        { "name": "Wall", "position": [0, 0, 4], "components": [
            { "type": "MeshRenderer", "size": [6, 4, 0.2], "materials": [ { "color": [1, 1, 1] } ] } ] },
        { "name": "Blue", "position": [0, 0, 1.5], "components": [ { "type": "Light", "color": [0, 0, 1], "range": 8 } ] },
        { "name": "Red", "position": [0, 0, 3], "components": [ { "type": "Light", "color": [1, 0, 0], "range": 8 } ] },
        { "name": "Green", "position": [0, 0.2, 3], "components": [ { "type": "Light", "color": [0, 1, 0], "range": 8 } ] })"));
    Draw();
    // The wall's centre is 1 from Red, about 1.02 from Green and 2.5 from Blue. Blue is made first
    // in the scene, so keeping the first two lamps instead of the nearest two would fail below.
    Color high = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(high.r, 0.3f);
    EXPECT_GT(high.g, 0.3f);
    EXPECT_GT(high.b, 0.1f);
    world.GetModule<RenderModule>().SetQuality(0);
    Draw();
    Color low = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(low.r, 0.3f);
    EXPECT_GT(low.g, 0.3f);
    // With zero ambient, blue can reach the white wall only from the blue lamp, so this shows that
    // the lamp was dropped and not merely dimmed.
    EXPECT_LT(low.b, 0.02f);
}

TEST_F(RenderedFrame, LivingParticlesShowAsDotsAndAStoppedSystemShowsNothing) {
    // With an emission rate of 0 all particles come from the burst. Equal start and end colours
    // keep the expected orange the same at every age.
    Load(Scene("", R"(
        { "name": "Spray", "position": [0, 0, 3], "rotation": [0, 90, 0], "components": [
            { "type": "ParticleSystem", "emissionRate": 0, "burst": 40, "speed": 0.3, "lifetime": 5, "size": 0.2,
              "startColor": [1, 0.6, 0.2, 1], "endColor": [1, 0.6, 0.2, 1] } ] })"));
    auto* spray = world.Find("Spray")->GetComponent<ParticleSystem>();
    spray->Play();
    world.Run(0.2f, 0.02f);
    // Stops here if nothing was emitted, since the pixel count would then say nothing about
    // drawing.
    ASSERT_GT(spray->particleCount(), 0);
    Draw();
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Asks for more red than blue, which orange meets with 1 against 0.2, while black,
            // grey and white pixels do not.
            Color c = At(x, y);
            lit += c.r > 0.3f && c.r > c.b + 0.1f;
        }
    EXPECT_GT(lit, 50);
    // Only 0.2 of the 5 seconds of lifetime have passed, so the dark centre below must come from
    // Stop and not from particles that aged out.
    spray->Stop();
    Draw();
    EXPECT_LT(Brightness(At(kWidth / 2, kHeight / 2)), 0.02f);
}

TEST_F(RenderedFrame, ADisabledRendererIsNotDrawn) {
    Load(Scene("", R"(
        { "name": "Box", "position": [0, 0, 4], "components": [
            { "type": "MeshRenderer", "enabled": false, "materials": [ { "shader": "unlit", "color": [1, 1, 1] } ] } ] })"));
    // The renderer is disabled in the scene data, so this frame covers the loaded state and the
    // next one a change at run time.
    Draw();
    EXPECT_LT(Brightness(At(kWidth / 2, kHeight / 2)), 0.02f);
    world.Find("Box")->GetComponent<MeshRenderer>()->SetEnabled(true);
    Draw();
    EXPECT_GT(Brightness(At(kWidth / 2, kHeight / 2)), 0.95f);
}

TEST_F(RenderedFrame, AShaderNeededOnlyAfterTheCompilerWasLetGoDrawsAsOneMadeAtTheStart) {
    // A red lamp first; a frame later a green one joins, so the box needs a program for two lights,
    // made after the first frame let the driver's compiler go.
    const std::string scene = Scene(R"("ambient": [0, 0, 0])", R"(
        { "name": "Box", "position": [0, 0, 4], "components": [
            { "type": "MeshRenderer", "size": [2, 2, 1], "materials": [ { "color": [1, 1, 1] } ] } ] },
        { "name": "Red", "position": [0, 0, 2], "components": [ { "type": "Light", "color": [1, 0, 0], "range": 6 } ] },
        { "name": "Green", "position": [0, 0.3, 2], "components": [
            { "type": "Light", "enabled": false, "color": [0, 1, 0], "range": 6 } ] })");
    Load(scene);
    Draw();
    // Confirms that the first frame had the red lamp alone; otherwise the program for two lights
    // would already exist before the step under test.
    EXPECT_LT(At(kWidth / 2, kHeight / 2).g, 0.02f);
    world.Find("Green")->GetComponent<Light>()->SetEnabled(true);
    Draw();
    // A copy, because the next Draw replaces the fixture's pixels.
    const std::vector<uint8_t> later = pixels;
    Color both = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(both.r, 0.3f);
    EXPECT_GT(both.g, 0.3f);

    // A new renderer that needs both lights from its first frame draws the same bytes.
    renderer = std::make_unique<Renderer>();
    std::string error;
    // The new renderer has none of the old one's programs and must be initialised before it draws.
    // The world is left as it was, so any difference in the picture comes from the renderer.
    ASSERT_TRUE(renderer->Init(error)) << error;
    Draw();
    // Compared byte for byte without a tolerance: when a program was made must not show in a
    // single pixel.
    EXPECT_EQ(pixels, later);

    // Broken shader text is still reported with the driver's reason after the compiler was let go.
    ReleaseShaderCompilerAfterLinks();
    // The vertex shader uses an undeclared name, so compiling fails and 0 comes back instead of a
    // program. The label "test" returns at the start of the message.
    EXPECT_EQ(LinkProgram("#version 300 es\nvoid main() { gl_Position = nope; }", "#version 300 es\nvoid main() {}",
                          "test", error),
              0u);
    // rfind with position 0 looks only at the start of the string, so a result of 0 means that the
    // message begins with this prefix.
    EXPECT_EQ(error.rfind("test shader does not compile: ", 0), 0u) << error;
    EXPECT_NE(error.find("nope"), std::string::npos) << error;
}

TEST_F(RenderedFrame, AScreenRayThroughAPixelHitsTheObjectDrawnThere) {
    Load(Scene("", R"(
        { "name": "Box", "position": [1.2, -0.5, 5], "components": [
            { "type": "MeshRenderer", "size": [0.6, 0.6, 0.6], "materials": [ { "shader": "unlit", "color": [1, 1, 1] } ] } ] })"));
    Draw();
    // Find the box's pixels and cast the ray through their middle.
    int sumX = 0, sumY = 0, count = 0;
    // Averages the positions of all bright pixels. The box is the only white thing on a black
    // background, so no other pixel enters the sums.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (Brightness(At(x, y)) > 0.5f) sumX += x, sumY += y, ++count;
    ASSERT_GT(count, 0);
    // The average is in whole pixel indices, and a pixel's centre lies half a pixel further, hence
    // the 0.5 on both axes.
    Ray ray = camera().ScreenPointToRay({sumX / float(count) + 0.5f, sumY / float(count) + 0.5f});
    // Where the ray crosses the box's front face (z = 4.7) it is inside the face.
    float t = (4.7f - ray.origin.z) / ray.direction.z;
    Vec3 p = ray.GetPoint(t);
    // The side at x = 0.9 is visible too. Its back edge at z = 5.3 appears at 0.9 x 4.7 / 5.3 =
    // 0.80 on the front plane, so the lit columns run from 0.80 to 1.5 and their middle is near
    // 1.15, within the tolerance.
    EXPECT_NEAR(p.x, 1.2f, 0.06f);
    EXPECT_NEAR(p.y, -0.5f, 0.06f);
}

TEST_F(RenderedFrame, AnInterfaceImageCoversTheViewAndItsAlphaFadeChangesThePixels) {
    // Anchors from 0 to 1 with a zero sizeDelta stretch the image over the whole canvas. Despite
    // its name it is white, which sets it apart from the blue box behind it.
    Load(Scene("", R"(
        { "name": "Box", "position": [0, 0, 4], "components": [
            { "type": "MeshRenderer", "materials": [ { "shader": "unlit", "color": [0, 0, 1] } ] } ] },
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
            { "name": "Black", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "type": "Image", "color": [1, 1, 1, 1] } ] } ] })"));
    world.Step(0.02f);
    Draw();
    EXPECT_GT(Brightness(At(kWidth / 2, kHeight / 2)), 0.97f);
    auto* image = world.Find("Black")->GetComponent<Image>();
    // Fades to alpha 0 over one second, so the 0.5 seconds run next reach the halfway point.
    image->CrossFadeAlpha(0, 1);
    world.Run(0.5f, 0.02f);
    Draw();
    Color half = At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(half.r, 0.5f, 0.08f);  // white at half alpha over the blue box
    // Blue stays full during the fade: 0.5 from the white image and 0.5 from the box behind it.
    // Red is the channel that shows the alpha.
    EXPECT_NEAR(half.b, 1.0f, 0.05f);
    // Brings the total to 1.1 seconds, past the end of the fade, so the image must be fully clear
    // and stay so.
    world.Run(0.6f, 0.02f);
    Draw();
    Color clear = At(kWidth / 2, kHeight / 2);
    EXPECT_LT(clear.r, 0.05f);
    EXPECT_GT(clear.b, 0.95f);
}

TEST_F(RenderedFrame, InterfaceTextPutsGlyphPixelsInsideItsBoxOnly) {
    // With scaleWithScreen off, canvas units are pixels. Anchors and pivot at the lower left
    // corner put the text box at 20 to 220 across and 20 to 80 up, the same limits the count uses.
    Load(Scene("", R"(
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "scaleWithScreen": false } ], "children": [
            { "name": "Hint", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                  "anchoredPosition": [20, 20], "sizeDelta": [200, 60] },
                { "type": "Text", "text": "Find the key", "fontSize": 24, "alignment": "MiddleCenter", "color": [1, 1, 0.6] } ] } ] })"));
    world.Step(0.02f);
    Draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool lit = Brightness(At(x, y)) > 0.3f;
            // The upper limits are exclusive, so the box is exactly 200 by 60 pixels. The
            // background is black, so any lit pixel belongs to the text.
            bool inBox = x >= 20 && x < 220 && y >= 20 && y < 80;
            (inBox ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderedFrame, QualityZeroDrawsTheViewAtHalfResolution) {
    Load(Scene(R"("quality": 0)", R"(
        { "name": "Box", "position": [0.03, 0.03, 4], "components": [
            { "type": "MeshRenderer", "size": [1, 1, 1], "materials": [ { "shader": "unlit", "color": [1, 1, 1] } ] } ] })"));
    Draw();
    // At half resolution neighbouring pixels come in pairs: count the edges of the box along a row.
    auto edgeColumns = [&] {
        // Collects each column whose pixel differs from its left neighbour in being bright or
        // dark. A single box gives two entries: its first bright column and the first dark one
        // after it. It reads the latest frame, so call it after Draw.
        std::vector<int> edges;
        for (int x = 1; x < kWidth; ++x)
            if ((Brightness(At(x, kHeight / 2)) > 0.5f) != (Brightness(At(x - 1, kHeight / 2)) > 0.5f)) edges.push_back(x);
        return edges;
    };
    auto low = edgeColumns();
    // Both edges must exist before they are indexed below.
    ASSERT_EQ(low.size(), 2u);
    world.GetModule<RenderModule>().SetQuality(2);
    Draw();
    auto high = edgeColumns();
    ASSERT_EQ(high.size(), 2u);
    // The low-resolution edge falls on even pixels only (one texel is two pixels).
    EXPECT_EQ(low[0] % 2, 0);
    EXPECT_EQ(low[1] % 2, 0);
    // One texel of the small picture is two pixels wide, so the edge may move by that much between
    // the two qualities.
    EXPECT_NEAR(low[0], high[0], 2);
}

// The player's brightness as a gamma step on the 3D view only: out = in^(1/b).
TEST_F(RenderedFrame, BrightnessLiftsOrDeepensTheViewButNotTheInterface) {
    // The grey patch covers the lowest 20 by 20 pixels at the left, where (5, 5) is sampled, and
    // the box of the same grey covers the centre. One frame thus shows both the view and the
    // interface.
    Load(Scene("", R"(
        { "name": "Box", "position": [0, 0, 4], "components": [
            { "type": "MeshRenderer", "size": [4, 4, 1], "materials": [ { "shader": "unlit", "color": [0.25, 0.25, 0.25] } ] } ] },
        { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas", "scaleWithScreen": false } ], "children": [
            { "name": "Patch", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [20, 20] },
                { "type": "Image", "color": [0.25, 0.25, 0.25, 1] } ] } ] })"));
    RenderModule& module = world.GetModule<RenderModule>();
    struct Case {
        float set, applied;
        int quality;
    };
    // Besides plain values the cases cover the limits, as 7 is held to 2 and 0.1 to 0.5, and all
    // three quality levels, including the half-resolution one.
    for (Case c : {Case{1.0f, 1.0f, 1}, Case{2.0f, 2.0f, 1}, Case{0.5f, 0.5f, 1}, Case{2.0f, 2.0f, 0},
                   Case{7.0f, 2.0f, 1}, Case{0.1f, 0.5f, 2}}) {
        module.SetBrightness(c.set);
        module.SetQuality(c.quality);
        EXPECT_FLOAT_EQ(module.brightness(), c.applied) << "set " << c.set;
        Draw();
        // For a grey of 0.25, brightness 2 gives the square root, 0.5, and brightness 0.5 gives
        // the square, 0.0625; brightness 1 leaves it unchanged.
        const float expected = std::pow(0.25f, 1.0f / c.applied);
        EXPECT_NEAR(At(kWidth / 2, kHeight / 2).r, expected, 0.02f) << "brightness " << c.set << " quality " << c.quality;
        EXPECT_NEAR(At(5, 5).r, 0.25f, 0.02f) << "the interface keeps its colours";
    }
}

TEST_F(RenderedFrame, AScreenshotFileHoldsTheDrawnFrame) {
    Load(Scene("", R"(
        { "name": "Box", "position": [0, 0, 4], "components": [
            { "type": "MeshRenderer", "materials": [ { "shader": "unlit", "color": [0, 1, 0] } ] } ] })"));
    std::string path = ::testing::TempDir() + "render_screenshot_test.png";
    // The screenshot is taken from the target, so the frame has to be drawn into that same target,
    // at the same size, before saving.
    renderer->RenderFrame(world, kWidth, kHeight, target.get());
    std::string error;
    ASSERT_TRUE(renderer->SaveScreenshot(path, kWidth, kHeight, target.get(), error)) << error;
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb deliver four channels whatever the file holds; n only reports the
    // file's own count. The offsets below rely on four bytes per pixel.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Rows follow each other without gaps, so the pixel at (x, y) starts at (y * w + x) * 4. The
    // size_t cast makes the product in the wider type.
    const unsigned char* centre = data + (size_t(h / 2) * w + w / 2) * 4;
    EXPECT_GT(centre[1], 240);
    EXPECT_LT(centre[0], 10);
    const unsigned char* corner = data;
    EXPECT_LT(corner[1], 10);
    // The file must be opaque even in the background, or viewers would show the empty parts as
    // see-through.
    EXPECT_EQ(corner[3], 255);
    stbi_image_free(data);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace morva
