// Images and text on the canvas: alpha cross-fades on game time, fill amounts,
// and rectangles anchored to screens of different shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "ui_fixture.h"

namespace morva {
namespace {

using uitest::kFrame;
using uitest::SceneWorld;

// The black image starts out fully transparent, so the fades below begin at 0. Its fillAmount lies
// above the allowed range on purpose, to be clamped on load.
const char* kOverlayScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "BlackScreen", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 0], "fillAmount": 1.5}]},
    {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "اليوم الأول", "fontSize": 40, "alignment": "UpperCenter"}]}
  ]}]})";

// Alpha moves linearly with game time: 25 frames of 0.02 s give 0.5 and 49 give 0.98. At frame 50
// it must equal the target to float precision and stop counting as fading, whatever rounding the
// summed frame times carry.
TEST(ImageCrossFade, ReachesTheTargetAfterItsSecondsOfScaledTimeAndNotBefore) {
    SceneWorld s(kOverlayScene);
    Image* black = s.Get<Image>("BlackScreen");
    ASSERT_NE(black, nullptr);
    black->CrossFadeAlpha(1, 1.0f);
    s.Step(25);  // half a second
    EXPECT_NEAR(black->alpha(), 0.5f, 1e-4);
    s.Step(24);  // 0.98 s: just before the end
    EXPECT_NEAR(black->alpha(), 0.98f, 1e-4);
    EXPECT_TRUE(black->isFading());
    s.Step(1);
    EXPECT_FLOAT_EQ(black->alpha(), 1.0f);
    EXPECT_FALSE(black->isFading());
}

TEST(ImageCrossFade, HaltsAtTimeScaleZeroUnlessItIgnoresTheTimeScale) {
    SceneWorld s(kOverlayScene);
    Image* black = s.Get<Image>("BlackScreen");
    s.world.SetTimeScale(0);
    black->CrossFadeAlpha(1, 1.0f);
    // Two seconds of frames pass, twice the fade's length, but no game time does. The fade stays
    // pending instead of finishing or being dropped.
    s.Step(100);
    EXPECT_FLOAT_EQ(black->alpha(), 0.0f);
    EXPECT_TRUE(black->isFading());
    s.world.SetTimeScale(0.5f);  // half speed: 50 frames cover a quarter
    s.Step(50);
    // The 50 frames add 50 * 0.02 * 0.5 = 0.5 seconds of game time, half of the one-second fade.
    EXPECT_NEAR(black->alpha(), 0.5f, 1e-4);

    s.world.SetTimeScale(0);
    // Starts from the 0.5 reached above and takes 25 frames of real time, although the time scale
    // is 0 again.
    black->CrossFadeAlpha(0, 0.5f, /*ignoreTimeScale=*/true);
    s.Step(25);
    EXPECT_FLOAT_EQ(black->alpha(), 0.0f);
}

// Each call starts a new fade from the alpha reached so far, so a frame covers 0.02 / 4 = 0.005 of
// the remaining distance and not of the whole. After 100 frames that leaves 0.995^100, about
// 0.606, and alpha is near 0.394. Restarting from the original alpha would hold it at 0.005.
TEST(ImageCrossFade, RestartedEveryFrameApproachesTheTargetExponentially) {
    SceneWorld s(kOverlayScene);
    Image* black = s.Get<Image>("BlackScreen");
    // Each frame covers kFrame / 4 of what is left, as a freeze overlay fading in over 4 s does.
    float expected = 0;
    for (int i = 0; i < 100; ++i) {
        black->CrossFadeAlpha(1, 4.0f);
        s.Step();
        expected += (1 - expected) * (kFrame / 4.0f);
    }
    EXPECT_NEAR(black->alpha(), expected, 1e-4);
    EXPECT_NEAR(black->alpha(), 1 - std::pow(1 - kFrame / 4, 100.0f), 1e-4);
    EXPECT_LT(black->alpha(), 0.5f);  // a single 4 s fade would be at 0.5 by now
}

TEST(ImageCrossFade, ANewFadeOrADirectAlphaReplacesTheRunningOne) {
    SceneWorld s(kOverlayScene);
    Image* black = s.Get<Image>("BlackScreen");
    black->CrossFadeAlpha(1, 1.0f);
    s.Step(25);
    // If the first fade kept running beside this one, alpha would not end at 0.
    black->CrossFadeAlpha(0, 0.5f);  // from 0.5 down to 0 over half a second
    s.Step(25);
    EXPECT_FLOAT_EQ(black->alpha(), 0.0f);

    black->CrossFadeAlpha(1, 1.0f);
    s.Step(10);
    black->SetAlpha(0.25f);
    // The replaced fade had 0.8 seconds left; these frames show that it no longer writes to the
    // alpha.
    s.Step(10);
    EXPECT_FLOAT_EQ(black->alpha(), 0.25f);

    black->CrossFadeAlpha(0.75f, 0);  // no time: at once
    // Read without a Step: a fade of zero length sets the alpha inside the call itself.
    EXPECT_FLOAT_EQ(black->alpha(), 0.75f);
}

// A fade has to advance even when its object is inactive, so it cannot depend on the image being
// updated as an active component. The second half destroys the image in the middle of a fade, and
// the following steps must drop that fade instead of writing to it.
TEST(ImageCrossFade, GoesOnWhileTheImageIsHiddenAndSurvivesItsDestruction) {
    SceneWorld s(kOverlayScene);
    Image* black = s.Get<Image>("BlackScreen");
    black->CrossFadeAlpha(1, 0.2f);
    black->gameObject().SetActive(false);
    s.Step(10);
    EXPECT_FLOAT_EQ(black->alpha(), 1.0f);
    black->CrossFadeAlpha(0, 1.0f);
    s.world.Destroy(&black->gameObject());
    s.Step(3);  // the fading image is gone; nothing touches freed memory
    EXPECT_EQ(s.world.FindIncludingInactive("BlackScreen"), nullptr);
}

// Infinities go to the nearer end. NaN needs care, because comparisons with it are false and a
// clamp made of two comparisons can let it through; here it has to read 0.
TEST(ImageFill, StaysWithinZeroAndOneWhateverIsWritten) {
    SceneWorld s(kOverlayScene);
    Image* black = s.Get<Image>("BlackScreen");
    EXPECT_FLOAT_EQ(black->fillAmount(), 1.0f) << "the scene's 1.5 is clamped";
    struct Case {
        float written, read;
    } cases[] = {{0.3f, 0.3f}, {-0.2f, 0.0f}, {1.0001f, 1.0f}, {7, 1}, {std::numeric_limits<float>::infinity(), 1},
                 {-std::numeric_limits<float>::infinity(), 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto c : cases) {
        black->SetFillAmount(c.written);
        EXPECT_FLOAT_EQ(black->fillAmount(), c.read) << "written " << c.written;
    }
    // Written by a scene on an object that is off at load: clamped already, before it first wakes.
    World sleeping;
    // The object is inactive when loaded, so clamping cannot wait for its first wake-up. The font
    // size is held to its own minimum in the same way, from -3 to 1.
    ASSERT_TRUE(SceneLoader(sleeping).LoadText(R"({"objects": [{"name": "Bar", "active": false, "components": [
        {"type": "Image", "fillAmount": 1.5}, {"type": "Text", "fontSize": -3}]}]})",
                                               "fixture.json").ok);
    GameObject* bar = sleeping.FindIncludingInactive("Bar");
    EXPECT_FLOAT_EQ(bar->GetComponent<Image>()->fillAmount(), 1.0f);
    EXPECT_EQ(bar->GetComponent<Text>()->fontSize(), 1);
    s.world.MakeCurrent();
    // A bar raised by 0.5 per second from 0 stops exactly at 1.
    black->SetFillAmount(0);
    // The sum would reach 1.2 after 120 frames. Each write is clamped, so the bar stays at 1 once
    // it gets there, and the caller needs no check of its own.
    for (int i = 0; i < 120; ++i) black->SetFillAmount(black->fillAmount() + 0.5f * kFrame);
    EXPECT_FLOAT_EQ(black->fillAmount(), 1.0f);
}

TEST(UiText, KeepsItsStringInLogicalOrderWithItsStyle) {
    SceneWorld s(kOverlayScene);
    Text* title = s.Get<Text>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "اليوم الأول");  // as typed: shaping happens when drawn
    EXPECT_EQ(title->fontSize(), 40);
    EXPECT_EQ(title->alignment(), TextAlign::UpperCenter);
    // The revision stands for the text's visible state: whoever keeps a finished layout can
    // compare it to see whether the layout still fits. It must grow when the string changes and
    // stay put when the same string is set again.
    uint64_t before = title->revision();
    title->SetText("اليوم الأول");
    EXPECT_EQ(title->revision(), before) << "an unchanged string needs no new layout";
    title->SetText("Day 2");
    EXPECT_GT(title->revision(), before);
    title->SetFontSize(0);
    EXPECT_EQ(title->fontSize(), 1);
}

// "Middle" is close to a real name but not one. The load has to fail instead of picking a default,
// and the message must give both the field and an accepted spelling.
TEST(UiScene, RefusesUnknownAlignmentsAndFillMethodsNamingTheField) {
    World world;
    auto result = SceneLoader(world).LoadText(R"({"objects": [{"name": "Label", "components": [
        {"type": "RectTransform"}, {"type": "Text", "alignment": "Middle"}]}]})", "menu.json");
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.error.find("alignment"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("MiddleCenter"), std::string::npos) << result.error;
}

// With matchWidthOrHeight at 1 the scale is the screen height over 720, so 1080 gives 1.5: the
// stick's offset of 40 becomes 60 and its size of 200 becomes 300. The knob sits centred in it at
// 60 + 150 - 37.5 = 172.5. Anchors are fractions of the real screen, so the look area starts at
// 2340 / 2 = 1170.
TEST(RectLayout, AnchorsFollowTheScreenAndOffsetsScaleWithTheCanvas) {
    SceneWorld s(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}],
       "children": [
        {"name": "Stick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "pivot": [0, 0], "anchoredPosition": [40, 40], "sizeDelta": [200, 200]}],
         "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}]}]},
        {"name": "LookHalf", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}
      ]}]})");
    struct Case {
        Vec2 screen;
        Rect stick, knob, look;
    } cases[] = {
        {{1280, 720}, {40, 40, 200, 200}, {115, 115, 50, 50}, {640, 0, 640, 720}},
        {{2340, 1080}, {60, 60, 300, 300}, {172.5f, 172.5f, 75, 75}, {1170, 0, 1170, 1080}},  // a tall phone, matched by height
        {{1024, 768}, {42.6667f, 42.6667f, 213.333f, 213.333f}, {122.667f, 122.667f, 53.3333f, 53.3333f}, {512, 0, 512, 768}},
    };
    for (const Case& c : cases) {
        // One world serves all the cases, and the rectangles are read without a Step, so a new
        // screen size has to take effect at once.
        s.input().SetScreenSize(c.screen);
        auto expect = [&](const char* name, Rect want) {
            Rect got = s.Get<RectTransform>(name)->ScreenRect();
            EXPECT_NEAR(got.x, want.x, 1e-3) << name << " on " << c.screen.x;
            EXPECT_NEAR(got.y, want.y, 1e-3) << name << " on " << c.screen.x;
            EXPECT_NEAR(got.width, want.width, 1e-3) << name << " on " << c.screen.x;
            EXPECT_NEAR(got.height, want.height, 1e-3) << name << " on " << c.screen.x;
        };
        expect("Stick", c.stick);
        expect("Knob", c.knob);
        expect("LookHalf", c.look);
    }
}

// Overlay comes first in the scene but is drawn last, since its sort order of 5 is above Hud's
// default. Within a canvas a parent comes before its children and a whole branch before the next
// sibling, hence Ring, Label, Dot. The inactive object is left out.
TEST(UiDrawOrder, FollowsCanvasOrderThenTheHierarchy) {
    SceneWorld s(R"({"objects": [
      {"name": "Overlay", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
        {"name": "Blood", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ring", "components": [{"type": "RectTransform"}, {"type": "Image"}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Dot", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
    ]})");
    std::vector<std::string> names;
    for (Graphic* g : s.world.GetModule<Ui>().DrawOrder()) names.push_back(g->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Ring", "Label", "Dot", "Blood"}));
}

// The draw order is kept between frames: every change to the interface's trees shows in the next frame's
// pictures and touches, even though the order was already asked for before it.
TEST(UiDrawOrder, FollowsChangesMadeAfterItWasLastAskedFor) {
    // All elements fill the screen, so any point hits whichever one is drawn last, and a single
    // touch point can check the end of the order. Popup sorts below Hud and C starts inactive,
    // which makes the starting order P, A, B.
    const char* scene = R"({"objects": [
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
        {"name": "B", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
        {"name": "C", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
      {"name": "Popup", "components": [{"type": "Canvas", "sortOrder": -1}], "children": [
        {"name": "P", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]}]}
    ]})";
    struct Case {
        const char* change;
        std::function<void(World&)> apply;
        std::vector<std::string> drawn;
        const char* hit;
    };
    // Looks objects up when a change is applied and in the world it is given, because each case
    // runs in a new world. Inactive ones are included so that C can be switched on.
    auto find = [](World& w, const char* name) { return w.FindIncludingInactive(name); };
    const Case cases[] = {
        {"nothing", [](World&) {}, {"P", "A", "B"}, "B"},
        {"an element added", [&](World& w) {
             GameObject* d = w.CreateObject("D", find(w, "Hud"));
             // Without stretching, the new element would not be sure to cover the tested point.
             d->AddComponent<RectTransform>()->StretchToParent();
             d->AddComponent<Image>();
         }, {"P", "A", "B", "D"}, "D"},
        {"an element destroyed", [&](World& w) { w.Destroy(find(w, "B")); }, {"P", "A"}, "A"},
        {"an element's image removed", [&](World& w) { w.Destroy(find(w, "B")->GetComponent<Image>()); }, {"P", "A"}, "A"},
        {"an element put under its sibling", [&](World& w) {
             // A becomes B's child and is therefore drawn after it, which swaps the two.
             find(w, "A")->transform().SetParent(&find(w, "B")->transform(), false);
         }, {"P", "B", "A"}, "A"},
        {"an element moved to the end of its siblings", [&](World& w) {
             Transform& hud = find(w, "Hud")->transform();
             // Detaching and attaching again puts A behind its siblings. While detached it is a
             // root object, so the lookup by name on the next line still finds it.
             find(w, "A")->transform().SetParent(nullptr, false);
             find(w, "A")->transform().SetParent(&hud, false);
         }, {"P", "B", "A"}, "A"},
        {"an element moved to another canvas", [&](World& w) {
             find(w, "B")->transform().SetParent(&find(w, "Popup")->transform(), false);
         }, {"P", "B", "A"}, "A"},
        {"an element switched on", [&](World& w) { find(w, "C")->SetActive(true); }, {"P", "A", "B", "C"}, "C"},
        {"an element switched off", [&](World& w) { find(w, "B")->SetActive(false); }, {"P", "A"}, "A"},
        {"an element's image disabled", [&](World& w) { find(w, "B")->GetComponent<Image>()->SetEnabled(false); },
         {"P", "A"}, "A"},
        {"a canvas sorted above", [&](World& w) { find(w, "Popup")->GetComponent<Canvas>()->sortOrder = 1; },
         {"A", "B", "P"}, "P"},
        {"a canvas disabled", [&](World& w) { find(w, "Hud")->GetComponent<Canvas>()->SetEnabled(false); }, {"P"}, "P"},
        {"a canvas added above", [&](World& w) {
             GameObject* top = w.CreateObject("Top");
             top->AddComponent<Canvas>()->sortOrder = 3;
             GameObject* t = w.CreateObject("T", top);
             t->AddComponent<RectTransform>()->StretchToParent();
             t->AddComponent<Image>();
         }, {"P", "A", "B", "T"}, "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SceneWorld s(scene);
        Ui& ui = s.world.GetModule<Ui>();
        s.Step();
        // Asking for the order and a hit before the change makes sure that a kept order exists.
        // Without this the later checks would pass even if changes never refreshed it.
        ASSERT_EQ(ui.DrawOrder().size(), 3u);  // the order is built and kept
        ASSERT_NE(ui.HitTest({640, 360}), nullptr);
        c.apply(s.world);
        // Changes are due in the next frame, so one Step lies between the change and the checks.
        s.Step();
        std::vector<std::string> names;
        for (Graphic* g : ui.DrawOrder()) names.push_back(g->gameObject().name());
        EXPECT_EQ(names, c.drawn);
        // Touches are checked next to the drawn order because both have to follow the change; an
        // outdated hit result could otherwise send a tap to an element that is gone.
        GameObject* hit = ui.HitTest({640, 360});
        EXPECT_EQ(hit ? hit->name() : "nothing", c.hit);
    }
}

}  // namespace
}  // namespace morva
