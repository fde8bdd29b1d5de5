/*
 * Turns UTF-8 text into glyphs placed in a box. LayoutText cuts the text at newlines,
 * WrapParagraph cuts each paragraph at spaces, and ShapeLine decodes, orders and shapes every
 * piece they try. Widths come from shaping alone, so wrapping shapes a line again for each word it
 * adds. Positions inside a line start at 0; LayoutText then gives each line its place in the box.
 */
#include "engine/text/text_layout.h"

#include <algorithm>

#include <fribidi.h>
#include <hb.h>

namespace morva {

namespace {

// UTF-8 -> code points, with the byte offset each starts at. Bad bytes become U+FFFD.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& cps, std::vector<uint32_t>& offsets) {
    // Both lists grow together, so an index into one fits the other. Each pass moves on at least
    // one byte, and a sequence cut off by the end of the text is taken byte by byte as U+FFFD.
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            // For example C3 A9: 3 << 6 is C0, and with the low six bits 29 it gives E9, the
            // letter é.
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        }
        cps.push_back(cp);
        offsets.push_back(static_cast<uint32_t>(i));
        i += len;
    }
}

// A stretch of code points at one bidi level; start and length count code points, not bytes. Odd
// levels read right to left.
struct Run {
    int start, length;
    FriBidiLevel level;
};

}  // namespace

ShapedLine ShapeLine(const Font& font, std::string_view utf8, float pixelSize) {
    ShapedLine line;
    std::vector<uint32_t> cps, offsets;
    DecodeUtf8(utf8, cps, offsets);
    if (cps.empty()) return line;
    const int n = static_cast<int>(cps.size());

    // Direction runs from the bidi algorithm.
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    std::vector<FriBidiChar> chars(cps.begin(), cps.end());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    // Neutral on input lets FriBidi take the direction from the first strong letter; it writes the
    // result back here.
    FriBidiParType base = FRIBIDI_PAR_ON;
    // Zero means the algorithm failed; the text is then treated as one left-to-right run.
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()))
        std::fill(levels.begin(), levels.end(), 0);
    line.rightToLeft = FRIBIDI_IS_RTL(base);

    std::vector<Run> runs;
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && levels[j] == levels[i]) ++j;
        runs.push_back({i, j - i, levels[i]});
        i = j;
    }
    // Visual order: from the highest level down, reverse every stretch of runs at or above it.
    FriBidiLevel maxLevel = 0, minOdd = 255;
    for (auto& r : runs) {
        maxLevel = std::max(maxLevel, r.level);
        if (r.level & 1) minOdd = std::min(minOdd, r.level);
    }
    // For runs A, B, C at levels 1, 2, 1, level 2 reverses B alone, which changes nothing, and
    // level 1 reverses all three into C, B, A. Only whole runs move here; the glyphs inside them
    // are ordered by HarfBuzz.
    for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl)
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < lvl) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= lvl) ++j;
            std::reverse(runs.begin() + i, runs.begin() + j);
            i = j;
        }

    const float scale = font.ScaleFor(pixelSize);
    float pen = 0;
    hb_buffer_t* buf = hb_buffer_create();
    for (const Run& r : runs) {
        hb_buffer_clear_contents(buf);
        // The whole text is passed with the run's range, so that letters at the run's edges see
        // their neighbours for joining. It also makes the cluster values indices into the whole
        // text, which the offsets lookup below relies on.
        hb_buffer_add_utf32(buf, cps.data(), n, static_cast<unsigned>(r.start), r.length);
        hb_buffer_guess_segment_properties(buf);
        // Set after the guess, which fills in script and language but may pick another direction
        // than the bidi level asks for.
        hb_buffer_set_direction(buf, (r.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_shape(font.hbFont(), buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        // HarfBuzz hands right-to-left runs back already in visual order.
        for (unsigned g = 0; g < count; ++g) {
            ShapedGlyph sg;
            // After shaping, this field holds a glyph index, no longer a code point.
            sg.glyph = info[g].codepoint;
            sg.cluster = info[g].cluster < offsets.size() ? offsets[info[g].cluster] : 0;
            // Font::Load set HarfBuzz's scale to font units, so one factor brings everything to
            // pixels. The offset moves this glyph only; the pen moves by the advance.
            sg.x = pen + pos[g].x_offset * scale;
            sg.y = pos[g].y_offset * scale;
            sg.advance = pos[g].x_advance * scale;
            pen += sg.advance;
            line.glyphs.push_back(sg);
        }
    }
    hb_buffer_destroy(buf);
    line.width = pen;
    return line;
}

// Yields exactly one glyph per code point in logical order; missing ones become glyph 0 and still
// take up its advance.
ShapedLine MapWithoutShaping(const Font& font, std::string_view utf8, float pixelSize) {
    ShapedLine line;
    std::vector<uint32_t> cps, offsets;
    DecodeUtf8(utf8, cps, offsets);
    float pen = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        ShapedGlyph g;
        g.glyph = font.GlyphForCodepoint(cps[i]);
        g.cluster = offsets[i];
        g.x = pen;
        g.advance = font.GlyphAdvance(g.glyph, pixelSize);
        pen += g.advance;
        line.glyphs.push_back(g);
    }
    line.width = pen;
    return line;
}

namespace {

// Breaks one paragraph into lines no wider than `width` at spaces (a word wider than the box gets a line of its own).
void WrapParagraph(const Font& font, std::string_view para, const TextStyle& style, float width,
                   std::vector<ShapedLine>& out) {
    // Shaped whole first, as text that fits or cannot be broken needs no more work.
    ShapedLine whole = ShapeLine(font, para, style.pixelSize);
    if (!style.wrap || whole.width <= width || para.find(' ') == std::string_view::npos) {
        out.push_back(std::move(whole));
        return;
    }
    size_t lineStart = 0;
    while (lineStart < para.size()) {
        // End of the longest piece from lineStart that is known to fit; npos until a first word
        // has been taken.
        size_t best = std::string_view::npos;
        size_t search = lineStart;
        while (true) {
            size_t space = para.find(' ', search);
            size_t end = space == std::string_view::npos ? para.size() : space;
            ShapedLine candidate = ShapeLine(font, para.substr(lineStart, end - lineStart), style.pixelSize);
            // With width 100, words of 40 and spaces of 10, "aa bb" measures 90 and is kept; "aa
            // bb cc" measures 140, so the line ends at byte 5 and the next starts at 6.
            if (candidate.width > width && best != std::string_view::npos) break;
            best = end;
            // A first word that is too wide is accepted here, so every line makes progress.
            if (candidate.width > width || space == std::string_view::npos) break;
            search = space + 1;
        }
        out.push_back(ShapeLine(font, para.substr(lineStart, best - lineStart), style.pixelSize));
        // Steps over the space at the break; after the last piece it passes the end and stops the
        // loop.
        lineStart = best + 1;
    }
}

}  // namespace

TextLayoutResult LayoutText(const Font& font, std::string_view utf8, const TextStyle& style, float boxWidth,
                            float boxHeight) {
    TextLayoutResult result;
    std::vector<ShapedLine> lines;
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        // Empty text, or a newline at the end, still gives an empty line, which takes up height.
        std::string_view para = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        WrapParagraph(font, para, style, boxWidth, lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    const float lineHeight = font.LineHeight(style.pixelSize) * style.lineSpacing;
    const float ascent = font.Ascent(style.pixelSize);
    // Line spacing counts between baselines only, so a single line is just ascent plus descent
    // high.
    result.height = lineHeight * (lines.size() ? lines.size() - 1 : 0) + ascent + font.Descent(style.pixelSize);
    // Relies on the order of TextAlign, three columns per row: MiddleRight is 5, so row 1 and
    // column 2.
    int row = static_cast<int>(style.align) / 3, col = static_cast<int>(style.align) % 3;
    // Text taller than its box sticks out: at height 120 in a box of 100, middle starts at -10 and
    // lower at -20.
    float top = row == 0 ? 0 : row == 1 ? (boxHeight - result.height) * 0.5f : boxHeight - result.height;
    for (size_t i = 0; i < lines.size(); ++i) {
        LaidOutLine l;
        l.shaped = std::move(lines[i]);
        l.x = col == 0 ? 0 : col == 1 ? (boxWidth - l.shaped.width) * 0.5f : boxWidth - l.shaped.width;
        l.baseline = top + ascent + lineHeight * i;
        result.lines.push_back(std::move(l));
    }
    return result;
}

}  // namespace morva
