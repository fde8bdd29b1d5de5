// One texture holding every glyph drawn so far, rasterised on first use
// (stb_truetype) and packed in shelves. When it fills up it starts over, so a
// long session with many sizes never grows it.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/text/font.h"

namespace morva {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024);

    struct Entry {
        int x = 0, y = 0, width = 0, height = 0;  // texels, rows from the top
        int offsetX = 0, offsetY = 0;             // from the pen position, y down to the top row
    };
    // The glyph at `pixelSize` (rounded to whole pixels), rasterised now if new.
    // May start the atlas over: entries fetched before are then stale (see generation()).
    const Entry& Get(const Font& font, uint32_t glyph, float pixelSize);

    int size() const { return size_; }
    // Coverage, one byte per texel, rows from the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Bumped whenever pixels change (the GPU copy follows).
    uint64_t version() const { return version_; }
    // Bumped when the atlas starts over.
    uint64_t generation() const { return generation_; }
    size_t glyphCount() const { return entries_.size(); }

private:
    void Clear();
    int size_;
    std::vector<uint8_t> pixels_;
    std::map<std::tuple<uint64_t, uint32_t, int>, Entry> entries_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    uint64_t version_ = 1, generation_ = 1;
};

}  // namespace morva
