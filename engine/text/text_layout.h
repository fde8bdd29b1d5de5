// Turning a stored string into positioned glyphs at draw time: the text is
// kept in logical order (as typed), split into direction runs by the bidi
// algorithm (FriBidi), each run shaped (HarfBuzz: Arabic joining forms,
// ligatures, kerning), and the runs put in visual order left to right.
// Then lines are wrapped to a width and aligned in a box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/text_align.h"

namespace morva {

struct ShapedGlyph {
    uint32_t glyph = 0;    // glyph index in the font
    float x = 0, y = 0;    // pen position of the glyph (pixels, y up) from the line's start
    float advance = 0;     // pixels
    uint32_t cluster = 0;  // byte offset in the logical text of the characters it shows
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;  // visual order, left to right
    float width = 0;                  // pixels
    bool rightToLeft = false;         // the paragraph's resolved base direction
};

// Shapes one line of UTF-8 text at `pixelSize` pixels per em; glyphs come out in visual order.
ShapedLine ShapeLine(const Font& font, std::string_view utf8, float pixelSize);
// The same text mapped letter by letter through the character map, without shaping or bidi (for comparison).
ShapedLine MapWithoutShaping(const Font& font, std::string_view utf8, float pixelSize);

struct TextStyle {
    float pixelSize = 24;
    TextAlign align = TextAlign::UpperLeft;
    float lineSpacing = 1;  // multiple of the font's line height
    bool wrap = true;       // break lines at spaces to fit the box width
};

struct LaidOutLine {
    ShapedLine shaped;
    float x = 0;         // left of the line, from the box's left (pixels)
    float baseline = 0;  // from the box's top, downwards (pixels)
};

struct TextLayoutResult {
    std::vector<LaidOutLine> lines;
    float height = 0;  // of all lines
};

// Lays `utf8` out in a box `boxWidth` x `boxHeight` pixels: hard breaks at '\n', soft breaks at spaces.
TextLayoutResult LayoutText(const Font& font, std::string_view utf8, const TextStyle& style, float boxWidth,
                            float boxHeight);

}  // namespace morva
