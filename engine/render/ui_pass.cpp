// Draws the interface over the 3D view: every image and text of the active
// canvases in their draw order (the last on top), with sprites, colours and
// alpha, fill amounts, buttons dimmed while pressed or switched off, open
// drop-down lists, and the immediate-mode sliders. Interface rectangles are
// in logical pixels; the window's drawable may have more pixels than that.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_components.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/immediate.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"

namespace morva {

namespace {

// Tints of a control's graphic while a finger holds it and while it does not react.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

const Texture* SpriteTexture(World& world, const Sprite* sprite) {
    if (!sprite || sprite->texture.empty()) return nullptr;
    std::string error;
    Asset* a = world.assets().Load(Texture::kAssetKind, sprite->texture, error);
    if (!a) {
        Log::WarnOnce("sprite \"" + sprite->name() + "\": " + error + "; drawn as a plain rectangle");
        return nullptr;
    }
    return dynamic_cast<Texture*>(a);
}

struct Painter {
    World& world;
    Overlay2D& overlay;
    float scale;  // drawable pixels per logical pixel
    std::vector<const GameObject*> held;

    Vec2 Px(Vec2 logical) const { return logical * scale; }

    Color StateTint(const GameObject& o) const {
        const Selectable* s = o.GetComponent<Selectable>();
        if (!s) {
            // A button's label follows its button.
            if (o.parent()) s = o.parent()->GetComponent<Selectable>();
            if (!s) return Color::White();
        }
        if (!s->interactable()) return kDisabledTint;
        if (std::find(held.begin(), held.end(), &s->gameObject()) != held.end()) return kPressedTint;
        return Color::White();
    }

    void DrawImage(const Image& image, const Rect& r, Color color) {
        const Sprite* sprite = image.sprite();
        const Texture* tex = SpriteTexture(world, sprite);
        if (sprite) color = Mul(color, sprite->tint);
        // Sprite regions count from the texture's bottom-left; the overlay's texture coordinates from its top.
        Vec2 uv0{0, 0}, uv1{1, 1};
        if (sprite) {
            uv0 = sprite->regionMin;
            uv1 = sprite->regionMax;
        }
        Vec2 mn = Px(r.min()), mx = Px(r.max());
        float fill = image.fillAmount();
        auto topUv = [](Vec2 bottomUv) { return Vec2{bottomUv.x, 1 - bottomUv.y}; };
        switch (image.fillMethod()) {
            case FillMethod::None:
                overlay.DrawRect(mn, mx, color, tex, {uv0.x, 1 - uv1.y}, {uv1.x, 1 - uv0.y});
                break;
            case FillMethod::Horizontal: {
                float x = LerpF(mn.x, mx.x, fill), u = LerpF(uv0.x, uv1.x, fill);
                overlay.DrawRect(mn, {x, mx.y}, color, tex, {uv0.x, 1 - uv1.y}, {u, 1 - uv0.y});
                break;
            }
            case FillMethod::Vertical: {
                float y = LerpF(mn.y, mx.y, fill), v = LerpF(uv0.y, uv1.y, fill);
                overlay.DrawRect(mn, {mx.x, y}, color, tex, {uv0.x, 1 - v}, {uv1.x, 1 - uv0.y});
                break;
            }
            case FillMethod::Radial360: {
                if (fill <= 0) break;
                // A pie clockwise from the top, as a fan of thin slices.
                int steps = std::max(2, int(std::ceil(fill * 48)));
                Vec2 c = (mn + mx) * 0.5f, half = (mx - mn) * 0.5f;
                Vec2 uvc = (uv0 + uv1) * 0.5f, uvHalf = (uv1 - uv0) * 0.5f;
                std::vector<Vec2> pts{c}, uvs{topUv(uvc)};
                for (int i = 0; i <= steps; ++i) {
                    float a = 2 * kPi * fill * i / steps;
                    // A square's edge at this angle, so the pie fills the rectangle's corners too.
                    Vec2 d{std::sin(a), std::cos(a)};
                    float k = 1 / std::max(std::fabs(d.x), std::fabs(d.y));
                    d = d * k;
                    pts.push_back({c.x + d.x * half.x, c.y + d.y * half.y});
                    uvs.push_back(topUv({uvc.x + d.x * uvHalf.x, uvc.y + d.y * uvHalf.y}));
                }
                // Convex only up to half a turn: draw the fan in halves.
                for (size_t start = 1; start + 1 < pts.size(); start += 24) {
                    size_t end = std::min(pts.size(), start + 25);
                    std::vector<Vec2> p{pts[0]}, u{uvs[0]};
                    p.insert(p.end(), pts.begin() + start, pts.begin() + end);
                    u.insert(u.end(), uvs.begin() + start, uvs.begin() + end);
                    overlay.DrawPolygon(p, u, color, tex);
                }
                break;
            }
        }
    }

    void DrawText(const Text& text, const Rect& r, Color color) {
        if (text.text().empty()) return;
        RectTransform* rt = text.rectTransform();
        TextStyle style;
        style.pixelSize = text.fontSize() * (rt ? rt->scaleFactor() : 1.0f) * scale;
        style.align = text.alignment();
        std::shared_ptr<Font> font = Font::Named(text.font(), world.contentDir() + "/fonts");
        overlay.DrawText(text.text(), Px(r.min()), Px(r.max()), style, color, font.get());
    }

    void DrawOpenDropdown(const Dropdown& d) {
        const auto& options = d.options();
        RectTransform* rt = d.rectTransform();
        float unit = rt ? rt->scaleFactor() : 1.0f;
        for (int i = 0; i < int(options.size()); ++i) {
            Rect r = d.OptionRect(i);
            bool selected = i == d.value();
            overlay.DrawRect(Px(r.min()), Px(r.max()), selected ? Color{0.85f, 0.85f, 0.85f, 1} : Color{1, 1, 1, 1});
            TextStyle style;
            style.pixelSize = std::max(8.0f, r.height * 0.5f) * scale;
            style.align = TextAlign::MiddleLeft;
            Vec2 inset{10 * unit, 0};
            overlay.DrawText(options[i], Px(r.min() + inset), Px(r.max()), style, {0.1f, 0.1f, 0.1f, 1});
        }
    }

    void DrawGui(const GuiCommand& cmd, float screenHeight) {
        // Immediate-mode rectangles count from the top of the screen.
        Rect bar{cmd.rect.x, screenHeight - cmd.rect.y - cmd.rect.height, cmd.rect.width, cmd.rect.height};
        auto part = [&](const GuiStyle& style, Rect r) {
            const Texture* tex = SpriteTexture(world, style.sprite.get());
            overlay.DrawRect(Px(r.min()), Px(r.max()), style.color, tex);
        };
        part(cmd.style, bar);
        float span = cmd.max - cmd.min;
        float t = span != 0 ? Clamp01((cmd.value - cmd.min) / span) : 0;
        float thumbW = cmd.thumbWidth > 0 ? cmd.thumbWidth : bar.height;
        Rect thumb{bar.x + (bar.width - thumbW) * t, bar.y, thumbW, bar.height};
        part(cmd.thumbStyle, thumb);
    }
};

void DrawInterface(World& world, Overlay2D& overlay, int width, int height) {
    Ui* ui = world.FindModule<Ui>();
    if (!ui) return;
    Input& input = world.GetModule<Input>();
    float logicalW = input.screenWidth() > 0 ? input.screenWidth() : float(width);
    Painter p{world, overlay, float(width) / logicalW, {}};
    (void)height;
    for (const Touch& t : input.touches())
        if (GameObject* owner = ui->FingerOwner(t.fingerId)) p.held.push_back(owner);

    for (Graphic* g : ui->DrawOrder()) {
        if (!g->isActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Rect r = rt->ScreenRect();
        Color color = Mul(g->color(), p.StateTint(g->gameObject()));
        color.a = Clamp01(color.a);  // stored as written; drawn within [0, 1], NaN as see-through
        if (color.a <= 0) continue;
        if (auto* image = dynamic_cast<Image*>(g)) p.DrawImage(*image, r, color);
        else if (auto* text = dynamic_cast<Text*>(g)) p.DrawText(*text, r, color);
    }
    // Kept for the process (never freed, so nothing depends on the order statics go at exit).
    static auto* dropdowns = new SceneComponents<Dropdown>();
    static std::vector<Dropdown*> active;
    dropdowns->Active(world, active);
    for (Dropdown* d : active)
        if (d->isExpanded()) p.DrawOpenDropdown(*d);
    for (const GuiCommand& cmd : ui->guiCommands()) p.DrawGui(cmd, input.screenHeight());
}

const bool registered = [] {
    Renderer::AddOverlayPass(DrawInterface);
    return true;
}();

}  // namespace

}  // namespace morva
