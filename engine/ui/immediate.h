// Immediate-mode controls: a script calls them every frame (from Update) with
// a rectangle and the current value, and gets the new value back. Rectangles
// here use the immediate-mode convention: logical pixels from the TOP-left
// corner of the screen, y down. What was drawn is left in Ui::guiCommands()
// for the renderer.
//
//   value = Gui::HorizontalSlider(world, {0.69f * w, h * 1.0f, 0.61f * w, 0.1f * h}, value, 10, 600, style, thumbStyle, 0.06f * w);
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"

namespace morva {

// Top-left origin, y down, logical pixels.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// How an immediate-mode part looks: a sprite (or none) tinted with a colour.
// In a scene: {"sprite": "SliderBar", "color": [1, 1, 1, 0.8]}.
struct GuiStyle {
    Ref<Sprite> sprite;
    Color color = Color::White();
};
template <>
struct FieldTraits<GuiStyle> {
    static const FieldType* Get();
};

struct GuiCommand {
    enum class Kind { HorizontalSlider } kind = Kind::HorizontalSlider;
    GuiRect rect;
    float value = 0, min = 0, max = 1;
    float thumbWidth = 0;
    GuiStyle style, thumbStyle;
};

namespace Gui {
// A horizontal slider from `min` to `max`; a finger that comes down on it
// drags the thumb until it lifts. Returns the new value, within [min, max].
float HorizontalSlider(World& world, GuiRect rect, float value, float min, float max, const GuiStyle& slider,
                       const GuiStyle& thumb, float thumbWidth);
}  // namespace Gui

}  // namespace morva
