// The 2D layer drawn over the 3D view each frame: coloured and textured
// rectangles and text, in screen pixels from the bottom-left corner. The UI
// pass fills it from the canvases; tools and tests may draw into it directly.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace morva {

struct OverlayVertex {
    Vec2 position;  // pixels, bottom-left origin
    Vec2 uv;
    Color color;
};

// A run of triangles sharing one texture (or the glyph atlas, or none).
struct OverlayBatch {
    enum class Source { None, Texture, GlyphAtlas } source = Source::None;
    const Texture* texture = nullptr;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class Overlay2D {
public:
    Overlay2D();

    // A rectangle `min`..`max` in pixels, tinted `color`, showing `uvMin`..`uvMax` of `texture` (or plain).
    void DrawRect(Vec2 min, Vec2 max, Color color, const Texture* texture = nullptr, Vec2 uvMin = {0, 0},
                  Vec2 uvMax = {1, 1});
    // A convex polygon (fills of radial meters); `uvs` match `points`.
    void DrawPolygon(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, Color color,
                     const Texture* texture = nullptr);
    // Text laid out in the box `min`..`max` (shaped and wrapped now); `font` null uses the default font.
    void DrawText(std::string_view utf8, Vec2 min, Vec2 max, const TextStyle& style, Color color,
                  const Font* font = nullptr);

    // Forgets everything drawn (the renderer calls it after each frame).
    void Clear();
    bool empty() const { return vertices_.empty(); }
    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    const std::vector<OverlayBatch>& batches() const { return batches_; }
    GlyphAtlas& atlas() { return atlas_; }

private:
    void Begin(OverlayBatch::Source source, const Texture* texture);
    void Quad(Vec2 a, Vec2 b, Vec2 uva, Vec2 uvb, Color color);
    std::vector<OverlayVertex> vertices_;
    std::vector<OverlayBatch> batches_;
    GlyphAtlas atlas_;
};

}  // namespace morva
