/*
 * Turns rectangles, convex polygons and text into one growing list of triangle vertices, cut into
 * batches that each name what to sample. Each shape first opens or extends a batch through Begin,
 * then appends vertices and raises that batch's count, so the batches cover the list in draw order
 * without gaps. Clear empties both lists but leaves the glyph atlas alone, so rasterised glyphs
 * need not be made again for the next frame.
 */
#include "engine/render/overlay.h"

namespace morva {

Overlay2D::Overlay2D() : atlas_(1024) {}

void Overlay2D::Clear() {
    vertices_.clear();
    batches_.clear();
}

void Overlay2D::Begin(OverlayBatch::Source source, const Texture* texture) {
    // Only the last batch may grow: joining an earlier one would break its contiguous vertex range
    // and change what is painted over what.
    if (!batches_.empty() && batches_.back().source == source && batches_.back().texture == texture) return;
    batches_.push_back({source, texture, static_cast<uint32_t>(vertices_.size()), 0});
}

void Overlay2D::Quad(Vec2 a, Vec2 b, Vec2 uva, Vec2 uvb, Color color) {
    OverlayVertex v[4] = {{{a.x, a.y}, {uva.x, uva.y}, color},
                          {{b.x, a.y}, {uvb.x, uva.y}, color},
                          {{b.x, b.y}, {uvb.x, uvb.y}, color},
                          {{a.x, b.y}, {uva.x, uvb.y}, color}};
    // Two triangles share the diagonal from corner 0 to corner 2. Begin must have run before,
    // since the count goes to the last batch.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[i]);
    batches_.back().vertexCount += 6;
}

void Overlay2D::DrawRect(Vec2 min, Vec2 max, Color color, const Texture* texture, Vec2 uvMin, Vec2 uvMax) {
    if (max.x <= min.x || max.y <= min.y || color.a <= 0) return;
    Begin(texture ? OverlayBatch::Source::Texture : OverlayBatch::Source::None, texture);
    // Texture rows run from the top; screen y runs up.
    Quad(min, max, {uvMin.x, uvMax.y}, {uvMax.x, uvMin.y}, color);
}

void Overlay2D::DrawPolygon(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, Color color,
                            const Texture* texture) {
    if (points.size() < 3 || uvs.size() != points.size() || color.a <= 0) return;
    Begin(texture ? OverlayBatch::Source::Texture : OverlayBatch::Source::None, texture);
    // Fans out from point 0: five points give triangles 0-1-2, 0-2-3 and 0-3-4, which fill the
    // outline correctly only if it is convex.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        for (size_t k : {size_t(0), i, i + 1}) {
            vertices_.push_back({points[k], {uvs[k].x, 1 - uvs[k].y}, color});
            batches_.back().vertexCount += 1;
        }
}

void Overlay2D::DrawText(std::string_view utf8, Vec2 min, Vec2 max, const TextStyle& style, Color color,
                         const Font* font) {
    // Keeps the default font alive while the raw pointer is in use.
    std::shared_ptr<Font> fallback;
    if (!font) {
        fallback = Font::Default();
        font = fallback.get();
    }
    if (!font || utf8.empty() || color.a <= 0) return;
    TextLayoutResult layout = LayoutText(*font, utf8, style, max.x - min.x, max.y - min.y);
    // Rasterise every glyph first: if the atlas starts over meanwhile, earlier texel positions would be stale.
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint64_t generation = atlas_.generation();
        for (const auto& line : layout.lines)
            for (const auto& g : line.shaped.glyphs) atlas_.Get(*font, g.glyph, style.pixelSize);
        if (atlas_.generation() == generation) break;
    }
    Begin(OverlayBatch::Source::GlyphAtlas, nullptr);
    const float inv = 1.0f / atlas_.size();
    for (const auto& line : layout.lines) {
        for (const auto& g : line.shaped.glyphs) {
            const GlyphAtlas::Entry& e = atlas_.Get(*font, g.glyph, style.pixelSize);
            if (e.width == 0) continue;
            // Pen position in screen pixels (y up); the bitmap hangs down from offsetY below the baseline's top.
            float penX = min.x + line.x + g.x;
            float penY = max.y - line.baseline + g.y;
            // Rounding the pen keeps glyph texels aligned with screen pixels. With penY 99.6,
            // offsetY -12 and height 15, the quad spans y 97 to 112.
            float x0 = std::round(penX) + e.offsetX;
            float yTop = std::round(penY) - e.offsetY;
            Vec2 a{x0, yTop - e.height}, b{x0 + e.width, yTop};
            Quad(a, b, {e.x * inv, (e.y + e.height) * inv}, {(e.x + e.width) * inv, e.y * inv}, color);
        }
    }
}

}  // namespace morva
