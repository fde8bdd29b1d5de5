// What the interface shows: sprites, images (colour with alpha, fill amount,
// alpha cross-fades on game time) and text. Drawing is the renderer's job; it
// reads these components in the canvas's draw order (see Ui::DrawOrder).
#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/text/text_align.h"
#include "engine/ui/ui_fields.h"

namespace morva {

class RectTransform;

// A picture for images and buttons: a texture by name with an optional region.
// Scenes define sprites inline ("assets": {"sprite": {"StickRing": {"texture": "ui/ring.png"}}})
// or name a texture file directly (a sprite named "ui/ring.png" uses that texture).
class Sprite : public Asset {
public:
    static constexpr const char* kAssetKind = "sprite";
    std::string texture;        // path under content/textures, or a generated texture's name
    Vec2 regionMin{0, 0};       // the part of the texture used, in texture fractions
    Vec2 regionMax{1, 1};
    Color tint = Color::White();
};

// Something drawn on a canvas with a colour; the base of Image and Text.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    // Sets the colour; a changed alpha ends a running cross-fade (the latest instruction wins).
    void SetColor(Color c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a);
    // Fades the alpha from where it is now to `target` over `seconds` of scaled
    // game time (unscaled when asked); a new cross-fade replaces a running one,
    // so restarting it every frame approaches the target exponentially. It goes
    // on while the object is hidden; 0 seconds sets the alpha at once.
    void CrossFadeAlpha(float target, float seconds, bool ignoreTimeScale = false);
    bool isFading() const { return fade_.active; }
    // Whether touches stop at this graphic (a visible one; an alpha of 0 lets them through).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    bool CatchesTouches() const { return raycastTarget_ && isActiveAndEnabled() && color_.a > 0; }

    RectTransform* rectTransform() const;
    // Bumped whenever something the renderer caches changes (text, font, sprite).
    uint64_t revision() const { return revision_; }

    // Advances a running cross-fade; the UI module calls it once per frame.
    void AdvanceFade(float scaledDt, float unscaledDt);

    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    void EngineAwake() override;
    void Touched() { ++revision_; }

    Color color_ = Color::White();
    bool raycastTarget_ = true;

private:
    struct Fade {
        bool active = false;
        float from = 0, to = 0, seconds = 0, elapsed = 0;
        bool unscaled = false;
    } fade_;
    uint64_t revision_ = 1;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::pair<FillMethod, const char*>, 4> kNames{
        {{FillMethod::None, "None"}, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
         {FillMethod::Radial360, "Radial360"}}};
};
MORVA_ENUM_FIELD(FillMethod)

class Image : public Graphic {
public:
    Sprite* sprite() const { return sprite_.get(); }
    // Shows another sprite (null shows a plain colour rectangle).
    void SetSprite(Sprite* sprite);
    // How much of the image shows, from 0 to 1 (bars, meters); always within [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }

    static void Reflect(TypeBuilder<Image>& t);

protected:
    void EngineAwake() override;

private:
    Ref<Sprite> sprite_;
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::None;
};

template <>
struct EnumNames<TextAlign> {
    static constexpr std::array<std::pair<TextAlign, const char*>, 9> kNames{{
        {TextAlign::UpperLeft, "UpperLeft"}, {TextAlign::UpperCenter, "UpperCenter"},
        {TextAlign::UpperRight, "UpperRight"}, {TextAlign::MiddleLeft, "MiddleLeft"},
        {TextAlign::MiddleCenter, "MiddleCenter"}, {TextAlign::MiddleRight, "MiddleRight"},
        {TextAlign::LowerLeft, "LowerLeft"}, {TextAlign::LowerCenter, "LowerCenter"},
        {TextAlign::LowerRight, "LowerRight"},
    }};
};
MORVA_ENUM_FIELD(TextAlign)

// A label. The string is kept in logical order (as typed, Arabic included);
// shaping and right-to-left ordering happen when it is drawn.
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    // Font size in canvas units; sizes below 1 are raised to 1.
    void SetFontSize(int size);
    // Font by name ("" for the default font).
    const std::string& font() const { return font_; }
    void SetFont(std::string font);
    TextAlign alignment() const { return alignment_; }
    void SetAlignment(TextAlign a);

    static void Reflect(TypeBuilder<Text>& t);

protected:
    void EngineAwake() override;

private:
    std::string text_;
    int fontSize_ = 24;
    std::string font_;
    TextAlign alignment_ = TextAlign::MiddleCenter;
};

}  // namespace morva
