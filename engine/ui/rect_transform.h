// Where a piece of the on-screen interface sits: a rectangle anchored to its
// parent's rectangle (or to the screen), so one layout fits phone and desktop
// aspect ratios. A Canvas at the top of a tree of rectangles scales their pixel
// offsets with the screen and orders canvases for drawing.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace morva {

// An axis-aligned rectangle in logical screen pixels (bottom-left origin, y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included on the low side, excluded on the high side, so neighbours never share a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

class Canvas;

class RectTransform : public Component {
public:
    // Anchors as fractions of the parent rectangle: equal anchors pin a point, apart they stretch.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle (fractions of its size) that sits at the anchors plus anchoredPosition.
    Vec2 pivot{0.5f, 0.5f};
    // Offset of the pivot from the anchors, in canvas units (pixels at the canvas's reference resolution).
    Vec2 anchoredPosition;
    // Size beyond the anchors' span, in canvas units; with equal anchors it is the size.
    Vec2 sizeDelta{100, 100};
    // Lays this rectangle out in its parent's rectangle less the screen's safe-area margins
    // (rounded corners, a camera cut-out), so controls anchored to an edge stay reachable.
    bool insideSafeArea = false;

    // The rectangle on the screen now, in logical pixels.
    Rect ScreenRect() const;
    // True when the screen point lies inside ScreenRect().
    bool Contains(Vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
    // Stretches over the whole parent (anchors 0..1, no offsets).
    void StretchToParent();
    // The canvas this rectangle belongs to (nearest above or on it), or nullptr.
    Canvas* canvas() const;
    // Pixels per canvas unit here (the canvas's scale factor, 1 without a canvas).
    float scaleFactor() const;

    static void Reflect(TypeBuilder<RectTransform>& t);
};

// The root of an interface tree: the screen rectangle, the scale of canvas
// units, and the order among canvases (higher draws later, on top).
class Canvas : public Component {
public:
    int sortOrder = 0;
    // The layout's design size in canvas units; offsets scale as the real screen differs.
    Vec2 referenceResolution{1280, 720};
    // 0 scales by width, 1 by height, between blends the two (in log space).
    float matchWidthOrHeight = 0.5f;
    // Off: canvas units are screen pixels.
    bool scaleWithScreen = true;

    // Pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // The whole screen, in logical pixels.
    Rect ScreenRect() const;

    static void Reflect(TypeBuilder<Canvas>& t);

protected:
    void EngineAwake() override;
};

}  // namespace morva
