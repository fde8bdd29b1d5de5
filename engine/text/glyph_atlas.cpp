/*
 * Finds a glyph's place in the texture, or rasterises it and puts it on the current shelf, opening
 * a new shelf below when the row is full. With no height left, the whole atlas is emptied and that
 * glyph becomes its first.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>

namespace morva {

GlyphAtlas::GlyphAtlas(int size) : size_(std::clamp(size, 64, 4096)), pixels_(size_t(size_) * size_, 0) {}

void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    entries_.clear();
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++version_;
    ++generation_;
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const Font& font, uint32_t glyph, float pixelSize) {
    // Sizes 15.6 and 16.2 share the entry for 16; anything smaller counts as 1.
    int px = std::max(1, int(std::lround(pixelSize)));
    auto key = std::make_tuple(font.id(), glyph, px);
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    Font::GlyphBitmap bmp = font.Rasterize(glyph, float(px));
    // A glyph larger than the atlas is dropped (drawn as nothing).
    if (bmp.width + 2 > size_ || bmp.height + 2 > size_) bmp = {};
    // One empty texel stays between neighbours and along the edges.
    if (shelfX_ + bmp.width + 1 > size_) {
        shelfX_ = 1;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + bmp.height + 1 > size_) {
        Clear();
    }
    Entry e;
    e.x = shelfX_;
    e.y = shelfY_;
    e.width = bmp.width;
    e.height = bmp.height;
    e.offsetX = bmp.offsetX;
    e.offsetY = bmp.offsetY;
    for (int row = 0; row < bmp.height; ++row)
        std::copy_n(&bmp.pixels[size_t(row) * bmp.width], bmp.width, &pixels_[size_t(e.y + row) * size_ + e.x]);
    shelfX_ += bmp.width + 1;
    shelfHeight_ = std::max(shelfHeight_, bmp.height);
    // Blank glyphs such as the space leave the pixels alone, so no new version is needed.
    if (bmp.width > 0) ++version_;
    return entries_[key] = e;
}

}  // namespace morva
