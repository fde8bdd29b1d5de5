// Fonts for the game's labels and hints: TrueType files read once, shared by
// every text that uses them. The default is DejaVu Sans, which also covers
// the Arabic letters of the language menu.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct hb_font_t;

namespace morva {

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a TrueType file; nullptr and `error` when it cannot be used.
    static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
    // The default font (DejaVu Sans; $MORVA_FONT overrides the file); nullptr, reported once, when missing.
    static std::shared_ptr<Font> Default();
    // A font by name: "" is the default; else NAME.ttf in `fontDir` (the content's fonts), then among the
    // installed DejaVu faces ("DejaVuSans-Bold"). Falls back to the default, reported once.
    static std::shared_ptr<Font> Named(const std::string& name, const std::string& fontDir);
    // The default font's file path, or "" when none is installed.
    static std::string DefaultPath();

    const std::string& path() const { return path_; }
    int unitsPerEm() const { return unitsPerEm_; }
    // Pixels per font unit at a font size of `pixelSize` pixels per em.
    float ScaleFor(float pixelSize) const { return pixelSize / float(unitsPerEm_); }
    // Distances at `pixelSize`: above the baseline, below it (positive), and the line height.
    float Ascent(float pixelSize) const { return ascent_ * ScaleFor(pixelSize); }
    float Descent(float pixelSize) const { return -descent_ * ScaleFor(pixelSize); }
    float LineHeight(float pixelSize) const { return (ascent_ - descent_ + lineGap_) * ScaleFor(pixelSize); }

    // The glyph the font's character map gives for a code point (0 when missing), without shaping.
    uint32_t GlyphForCodepoint(uint32_t codepoint) const;
    // Horizontal advance of a glyph in pixels at `pixelSize`.
    float GlyphAdvance(uint32_t glyph, float pixelSize) const;

    // A glyph's coverage bitmap (one byte per pixel, rows from the top) and its
    // offset from the pen position (x right, y down to the bitmap's top row).
    struct GlyphBitmap {
        int width = 0, height = 0;
        int offsetX = 0, offsetY = 0;
        std::vector<uint8_t> pixels;
    };
    GlyphBitmap Rasterize(uint32_t glyph, float pixelSize) const;

    // For the shaper.
    hb_font_t* hbFont() const { return hb_; }
    // Unique per font loaded in this run.
    uint64_t id() const { return id_; }

private:
    Font() = default;
    struct Info;
    std::string path_;
    std::vector<unsigned char> data_;
    std::unique_ptr<Info> info_;
    hb_font_t* hb_ = nullptr;
    int unitsPerEm_ = 2048;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    uint64_t id_ = 0;
};

}  // namespace morva
