/*
 * Turns anchors, pivots and offsets into screen pixels by walking up the parents to a canvas or to
 * an object whose parent has no RectTransform, where the whole screen is the starting rectangle.
 * Nothing is cached, so a result follows the current fields and screen size, at the cost of a walk
 * per call.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace morva {

namespace {

Rect ScreenOf(World& world) {
    Vec2 s = world.GetModule<Input>().screenSize();
    return {0, 0, s.x, s.y};
}

}  // namespace

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

float RectTransform::scaleFactor() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

Rect RectTransform::ScreenRect() const {
    Rect parent;
    GameObject* p = gameObject().parent();
    RectTransform* parentRect = p ? p->GetComponent<RectTransform>() : nullptr;
    // A canvas is the screen, whatever its own rectangle says.
    if (gameObject().GetComponent<Canvas>() || !parentRect)
        parent = ScreenOf(world());
    else
        parent = parentRect->ScreenRect();
    // Returning here means a canvas object's own anchors, offsets and insideSafeArea have no
    // effect.
    if (gameObject().GetComponent<Canvas>()) return parent;
    // The margins come off the parent's rectangle wherever it lies, so setting this on both a
    // parent and its child takes them off twice.
    if (insideSafeArea) {
        const Input::Insets in = world().GetModule<Input>().safeInsets();
        parent.x += in.left;
        parent.y += in.bottom;
        parent.width = std::max(0.0f, parent.width - in.left - in.right);
        parent.height = std::max(0.0f, parent.height - in.top - in.bottom);
    }

    // Parent and anchor positions are already pixels; only sizeDelta and anchoredPosition are
    // canvas units and need the scale.
    const float s = scaleFactor();
    const float x0 = parent.x + parent.width * anchorMin.x, x1 = parent.x + parent.width * anchorMax.x;
    const float y0 = parent.y + parent.height * anchorMin.y, y1 = parent.y + parent.height * anchorMax.y;
    const float w = (x1 - x0) + sizeDelta.x * s, h = (y1 - y0) + sizeDelta.y * s;
    // With a parent from 0 to 1280, anchors and pivot at 1, offset -20, size 100 and scale 1.5, px
    // is 1250 and w is 150, so the rectangle spans 1100 to 1250.
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x * s;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y * s;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

// The pivot can stay as it is: with no offsets it cancels out of the position.
void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("insideSafeArea", &RectTransform::insideSafeArea);
}

float Canvas::scaleFactor() const {
    if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    Rect screen = ScreenOf(world());
    float m = Clamp01(matchWidthOrHeight);
    // Logs make opposite ratios cancel: twice the reference width and half its height at match 0.5
    // give 1 and -1, so the scale is 1, where a plain average would give 1.25.
    float logW = std::log2(screen.width / referenceResolution.x);
    float logH = std::log2(screen.height / referenceResolution.y);
    return std::exp2(LerpF(logW, logH, m));
}

Rect Canvas::ScreenRect() const { return ScreenOf(world()); }

// The result is dropped; the call ensures the Ui module exists, whose constructor gives Input its
// control locator.
void Canvas::EngineAwake() { world().GetModule<Ui>(); }

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleWithScreen", &Canvas::scaleWithScreen);
}

MORVA_REGISTER(RectTransform, Component)
MORVA_REGISTER(Canvas, Component)

}  // namespace morva
