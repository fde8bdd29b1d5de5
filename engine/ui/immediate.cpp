/*
 * Keeps no slider objects between frames: each call hit-tests touches, works out the new value and
 * pushes a command for drawing. What lasts is Ui's GuiState, which holds the one dragged slider's
 * id and finger. Ids are call positions counted from 0 after Ui::InputPhase, so sliders must be
 * called in the same order each frame for a drag to stay with its slider.
 */
#include "engine/ui/immediate.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace morva {

namespace {

struct StyleType : FieldType {
    std::string Expected() const override { return "{\"sprite\": sprite name or null, \"color\": [r, g, b(, a)]}"; }
    std::string Read(const nlohmann::json& value, void* dst, FieldReader& reader) const override {
        auto* style = static_cast<GuiStyle*>(dst);
        if (!value.is_object()) return "expected " + Expected();
        // Keys left out keep what dst already held, and keys read before a failing one have
        // already been written.
        for (auto& [key, v] : value.items()) {
            std::string err;
            if (key == "sprite")
                err = FieldTypeOf<Ref<Sprite>>()->Read(v, &style->sprite, reader);
            else if (key == "color")
                err = FieldTypeOf<Color>()->Read(v, &style->color, reader);
            else
                err = "unknown key \"" + key + "\" in a style (sprite, color)";
            if (!err.empty()) return err;
        }
        return {};
    }
    std::string Format(const void* src) const override {
        auto* s = static_cast<const GuiStyle*>(src);
        return "{sprite " + FieldTypeOf<Ref<Sprite>>()->Format(&s->sprite) + ", color " + FieldTypeOf<Color>()->Format(&s->color) + "}";
    }
    void Copy(const void* src, void* dst, const CloneMap&) const override {
        *static_cast<GuiStyle*>(dst) = *static_cast<const GuiStyle*>(src);
    }
};

}  // namespace

const FieldType* FieldTraits<GuiStyle>::Get() {
    static StyleType t;
    return &t;
}

float Gui::HorizontalSlider(World& world, GuiRect rect, float value, float min, float max, const GuiStyle& slider,
                            const GuiStyle& thumb, float thumbWidth) {
    Ui& ui = world.GetModule<Ui>();
    Input& input = world.GetModule<Input>();
    Ui::GuiState& state = ui.guiState();
    const int id = state.nextId++;
    // min may be larger than max: the bounds for clamping are sorted, while valueAt keeps the
    // given direction, with min at the left end.
    const float lo = std::min(min, max), hi = std::max(min, max);

    // The same rectangle with the screen's bottom-left origin, as touches are.
    const float bottom = input.screenHeight() - rect.y - rect.height;
    auto inside = [&](Vec2 p) { return p.x >= rect.x && p.x < rect.x + rect.width && p.y >= bottom && p.y < bottom + rect.height; };
    auto valueAt = [&](float x) {
        // The thumb's centre travels only between half a thumb from either edge. With x 100, width
        // 220 and thumb 20 the track is 200, so a touch at 160 gives (160 - 100 - 10) / 200 =
        // 0.25, which is 157.5 between 10 and 600.
        float track = rect.width - thumbWidth;
        if (track <= 0) return min;
        float f = Clamp01((x - rect.x - thumbWidth * 0.5f) / track);
        return min + (max - min) * f;
    };

    // One drag runs at a time across all sliders; where rectangles overlap, the slider called
    // first takes the finger.
    if (state.activeId < 0)
        for (const Touch& t : input.touches())
            if (t.phase == TouchPhase::Began && inside(t.position)) {
                state.activeId = id;
                state.activeFinger = t.fingerId;
                break;
            }
    // Also runs in the frame the finger comes down, so a tap moves the value at once. A cancelled
    // or missing finger leaves the caller's value, while a lifted one still applies its last
    // position.
    if (state.activeId == id) {
        const Touch* t = input.FindTouch(state.activeFinger);
        if (!t || t->phase == TouchPhase::Canceled) {
            state.activeId = state.activeFinger = -1;
        } else {
            value = valueAt(t->position.x);
            if (t->phase == TouchPhase::Ended) state.activeId = state.activeFinger = -1;
        }
    }
    // NaN has no place in an ordering, so it is replaced before clamping.
    value = std::isnan(value) ? lo : Clamp(value, lo, hi);
    ui.guiCommands().push_back({GuiCommand::Kind::HorizontalSlider, rect, value, min, max, thumbWidth, slider, thumb});
    return value;
}

}  // namespace morva
