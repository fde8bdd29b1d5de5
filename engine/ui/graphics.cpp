/*
 * Holds what the interface's graphics show: colour with alpha fades, an image's sprite and fill,
 * and a text's content and style. The sprite and text setters call Touched only when the value
 * differs. A fade is recorded by CrossFadeAlpha, which hands the graphic to the interface module
 * to watch; AdvanceFade then moves the alpha by the frame time it is given. The sprite loader is
 * registered with the asset library during static initialisation.
 */
#include "engine/ui/graphics.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/value_io.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace morva {

namespace detail {
// Returns an empty string on success and the error text otherwise, leaving `out` untouched on
// failure. It does not check that the word names an enum value.
std::string ReadEnumWord(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) return "got " + value_io::Got(value);
    out = value.get<std::string>();
    return {};
}
}  // namespace detail

namespace {

// Sprites: inline {"texture": "...", "region": [u0, v0, u1, v1], "tint": [r, g, b, a]},
// or no definition, when the sprite's name is the texture's.
std::unique_ptr<Asset> LoadSprite(World&, const std::string& name, const nlohmann::json* def, std::string& error) {
    auto sprite = std::make_unique<Sprite>();
    sprite->SetName(name);
    // Stays in force when the definition has no "texture" key, so one with only a tint still uses
    // the sprite's name.
    sprite->texture = name;
    if (!def) return sprite;
    if (!def->is_object()) {
        error = "sprite \"" + name + "\": expected an object like {\"texture\": \"ui/ring.png\"}";
        return nullptr;
    }
    for (auto& [key, v] : def->items()) {
        if (key == "texture") {
            if (!v.is_string() || v.get<std::string>().empty()) {
                error = "sprite \"" + name + "\": \"texture\" must be a texture name";
                return nullptr;
            }
            sprite->texture = v.get<std::string>();
        } else if (key == "region") {
            float f[4];
            if (!value_io::ReadFloats(v, f, 4)) {
                error = "sprite \"" + name + "\": \"region\" must be [u0, v0, u1, v1] in texture fractions";
                return nullptr;
            }
            sprite->regionMin = {f[0], f[1]};
            sprite->regionMax = {f[2], f[3]};
        } else if (key == "tint") {
            // Alpha starts at 1 so that three numbers give an opaque tint: [1, 0, 0] becomes 1, 0,
            // 0, 1. This relies on the failed four-number read leaving f[3] alone.
            float f[4] = {1, 1, 1, 1};
            if (!value_io::ReadFloats(v, f, 4) && !value_io::ReadFloats(v, f, 3)) {
                error = "sprite \"" + name + "\": \"tint\" must be [r, g, b] or [r, g, b, a]";
                return nullptr;
            }
            sprite->tint = {f[0], f[1], f[2], f[3]};
        } else {
            // Refused rather than skipped, so a misspelt key is reported.
            error = "sprite \"" + name + "\": unknown key \"" + key + "\" (texture, region, tint)";
            return nullptr;
        }
    }
    return sprite;
}

// The constant exists only to run the registration before main, so RegisterLoader must already
// work at that stage.
const bool kSpriteLoaderRegistered = [] {
    AssetLibrary::RegisterLoader(Sprite::kAssetKind, LoadSprite);
    return true;
}();

}  // namespace

// ---------------- Graphic ----------------

void Graphic::SetColor(Color c) {
    // Only a different alpha ends a running fade. Changing just the red, green or blue lets it go
    // on, since AdvanceFade writes nothing but alpha.
    if (c.a != color_.a) fade_.active = false;
    color_ = c;
}

void Graphic::SetAlpha(float a) {
    fade_.active = false;
    color_.a = a;
}

void Graphic::CrossFadeAlpha(float target, float seconds, bool ignoreTimeScale) {
    // Written as a negation so that NaN is caught along with zero and negative times; AdvanceFade
    // divides by this value.
    if (!(seconds > 0)) {
        fade_.active = false;
        color_.a = target;
        return;
    }
    // Starts from the current alpha, so a fade that replaces a running one continues without a
    // jump.
    fade_ = {true, color_.a, target, seconds, 0, ignoreTimeScale};
    world().GetModule<Ui>().WatchFade(*this);
}

void Graphic::AdvanceFade(float scaledDt, float unscaledDt) {
    if (!fade_.active) return;
    // An unscaled fade keeps moving while the game's time scale is zero.
    fade_.elapsed += fade_.unscaled ? unscaledDt : scaledDt;
    float t = Clamp01(fade_.elapsed / fade_.seconds);
    // Fading from 1 to 0 over 2 seconds, 0.5 seconds elapsed gives t = 0.25 and an alpha of 0.75.
    color_.a = LerpF(fade_.from, fade_.to, t);
    // Frame times summed in floats fall a hair short of the duration; that hair is the end.
    if (fade_.elapsed >= fade_.seconds * (1 - 1e-5f)) {
        color_.a = fade_.to;
        fade_.active = false;
    }
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

void Graphic::EngineAwake() { world().GetModule<Ui>(); }

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

// ---------------- Image ----------------

void Image::SetSprite(Sprite* sprite) {
    if (sprite_.get() == sprite) return;
    sprite_ = sprite;
    Touched();
}

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

void Image::EngineAwake() { Graphic::EngineAwake(); }

void Image::Reflect(TypeBuilder<Image>& t) {
    // The limits 0 and 1 given for fillAmount match the clamp in SetFillAmount; change both
    // together.
    t.Field("sprite", &Image::sprite_).Field("fillAmount", &Image::fillAmount_, 0.0f, 1.0f).Field("fillMethod", &Image::fillMethod_);
}

// ---------------- Text ----------------

void Text::SetText(std::string text) {
    // Setting the same text every frame therefore costs only this comparison.
    if (text == text_) return;
    text_ = std::move(text);
    Touched();
}

void Text::SetFontSize(int size) {
    // Raised to 1 before the comparison, so asking for 0 when the size is already 1 changes
    // nothing. Reflect gives the field the same lower limit.
    size = size < 1 ? 1 : size;
    if (size == fontSize_) return;
    fontSize_ = size;
    Touched();
}

void Text::SetFont(std::string font) {
    if (font == font_) return;
    font_ = std::move(font);
    Touched();
}

void Text::SetAlignment(TextAlign a) {
    if (a == alignment_) return;
    alignment_ = a;
    Touched();
}

void Text::EngineAwake() { Graphic::EngineAwake(); }

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text_).Field("fontSize", &Text::fontSize_, 1, std::numeric_limits<int>::max()).Field("font", &Text::font_).Field("alignment", &Text::alignment_);
}

MORVA_REGISTER(Graphic, Component)
MORVA_REGISTER(Image, Graphic)
MORVA_REGISTER(Text, Graphic)

}  // namespace morva
