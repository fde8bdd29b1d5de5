// Text as the menus need it: Latin labels laid out and wrapped in their box,
// Arabic labels shaped into their joining forms and ordered right to left at
// draw time while the stored string stays in logical order, and the glyph
// atlas rasterising each glyph once.
#include <gtest/gtest.h>

#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace morva {
namespace {

class TextShaping : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        if (!font) GTEST_SKIP() << "no DejaVu font installed (fonts-dejavu-core)";
    }
    std::shared_ptr<Font> font;
};

// "Easy" and "Hard" in Arabic, as the difficulty drop-down shows them.
constexpr const char* kEasy = "\xd8\xb3\xd9\x87\xd9\x84";              // سهل
constexpr const char* kHard = "\xd8\xb5\xd8\xb9\xd8\xa8";              // صعب

TEST_F(TextShaping, ArabicLettersAreShapedIntoOtherGlyphsThanTheirIsolatedForms) {
    for (const char* word : {kEasy, kHard}) {
        ShapedLine shaped = ShapeLine(*font, word, 32);
        ShapedLine plain = MapWithoutShaping(*font, word, 32);
        ASSERT_EQ(plain.glyphs.size(), 3u);
        ASSERT_FALSE(shaped.glyphs.empty());
        for (const auto& g : plain.glyphs) EXPECT_NE(g.glyph, 0u) << "the font lacks an Arabic letter";
        std::vector<uint32_t> shapedIds, plainIds;
        for (auto& g : shaped.glyphs) shapedIds.push_back(g.glyph);
        for (auto& g : plain.glyphs) plainIds.push_back(g.glyph);
        EXPECT_NE(shapedIds, plainIds);
        // No joined letter is left in its isolated form.
        for (uint32_t id : shapedIds) EXPECT_EQ(std::count(plainIds.begin(), plainIds.end(), id), 0);
        EXPECT_TRUE(shaped.rightToLeft);
    }
}

TEST_F(TextShaping, RightToLeftTextRunsFromTheLastLetterOnTheLeftToTheFirstOnTheRight) {
    ShapedLine line = ShapeLine(*font, kEasy, 32);
    ASSERT_GE(line.glyphs.size(), 2u);
    // Clusters are byte offsets in the stored (logical) string: the first letter is drawn rightmost.
    EXPECT_GT(line.glyphs.front().cluster, line.glyphs.back().cluster);
    EXPECT_EQ(line.glyphs.back().cluster, 0u);
    for (size_t i = 1; i < line.glyphs.size(); ++i) EXPECT_GE(line.glyphs[i].x, line.glyphs[i - 1].x);
}

TEST_F(TextShaping, MixedLatinAndArabicKeepsEachRunInItsOwnDirection) {
    std::string mixed = std::string("Mode: ") + kHard;
    ShapedLine line = ShapeLine(*font, mixed, 24);
    EXPECT_FALSE(line.rightToLeft);
    ASSERT_GE(line.glyphs.size(), 8u);
    // The Latin part comes first, left to right; the Arabic word follows, reversed.
    EXPECT_EQ(line.glyphs[0].cluster, 0u);
    EXPECT_EQ(line.glyphs[1].cluster, 1u);
    EXPECT_GT(line.glyphs[line.glyphs.size() - 2].cluster, line.glyphs.back().cluster);
    EXPECT_EQ(line.glyphs.back().cluster, 6u);
}

TEST_F(TextShaping, LatinTextAdvancesByTheFontsWidthsAndScalesWithTheSize) {
    ShapedLine small = ShapeLine(*font, "Find the key", 16);
    ShapedLine large = ShapeLine(*font, "Find the key", 32);
    EXPECT_EQ(small.glyphs.size(), 12u);
    EXPECT_GT(small.width, 50);
    EXPECT_NEAR(large.width, small.width * 2, small.width * 0.05f);
}

TEST_F(TextShaping, LongLinesWrapAtSpacesToFitTheBoxAndHardBreaksAlwaysBreak) {
    TextStyle style;
    style.pixelSize = 20;
    float oneLine = ShapeLine(*font, "You need a key to open this door", 20).width;
    TextLayoutResult wrapped = LayoutText(*font, "You need a key to open this door", style, oneLine * 0.55f, 200);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    for (auto& l : wrapped.lines) EXPECT_LE(l.shaped.width, oneLine * 0.55f);
    EXPECT_GT(wrapped.lines[1].baseline, wrapped.lines[0].baseline);

    TextLayoutResult broken = LayoutText(*font, "Day 1\nDay 2", style, 1000, 200);
    EXPECT_EQ(broken.lines.size(), 2u);
    style.wrap = false;
    EXPECT_EQ(LayoutText(*font, "You need a key to open this door", style, 10, 200).lines.size(), 1u);
}

struct AlignCase {
    const char* name;
    TextAlign align;
    float expectedX;      // fraction of the free width on the left
    float expectedTop;    // fraction of the free height above
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class Alignment : public TextShaping, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, PlacesTheTextInItsBox) {
    TextStyle style;
    style.pixelSize = 20;
    style.align = GetParam().align;
    const float w = 400, h = 100;
    TextLayoutResult r = LayoutText(*font, "Options", style, w, h);
    ASSERT_EQ(r.lines.size(), 1u);
    float freeW = w - r.lines[0].shaped.width, freeH = h - r.height;
    EXPECT_NEAR(r.lines[0].x, freeW * GetParam().expectedX, 0.5f);
    EXPECT_NEAR(r.lines[0].baseline - font->Ascent(20), freeH * GetParam().expectedTop, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Boxes, Alignment,
                         ::testing::Values(AlignCase{"UpperLeft", TextAlign::UpperLeft, 0, 0},
                                           AlignCase{"MiddleCenter", TextAlign::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{"LowerRight", TextAlign::LowerRight, 1, 1},
                                           AlignCase{"UpperCenter", TextAlign::UpperCenter, 0.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextShaping, TheAtlasRasterisesEachGlyphOnceAndStartsOverWhenFull) {
    GlyphAtlas atlas(64);
    uint32_t a = font->GlyphForCodepoint('A');
    const GlyphAtlas::Entry first = atlas.Get(*font, a, 20);
    uint64_t version = atlas.version();
    EXPECT_GT(first.width, 0);
    const GlyphAtlas::Entry again = atlas.Get(*font, a, 20);
    EXPECT_EQ(atlas.version(), version);
    EXPECT_EQ(again.x, first.x);
    // Coverage was copied in: some texel of the glyph is inked.
    int inked = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) inked += atlas.pixels()[size_t(first.y + y) * atlas.size() + first.x + x] > 128;
    EXPECT_GT(inked, 10);
    uint64_t generation = atlas.generation();
    for (char c = 'B'; c <= 'Z'; ++c) atlas.Get(*font, font->GlyphForCodepoint(c), 20);
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_LT(atlas.glyphCount(), 26u);
}

TEST(Fonts, AMissingFileIsAnErrorAndAnUnknownNameFallsBackToTheDefault) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("cannot read font"), std::string::npos);
    if (!Font::Default()) GTEST_SKIP() << "no default font";
    EXPECT_EQ(Font::Named("NoSuchFace", "/nonexistent"), Font::Default());
    EXPECT_EQ(Font::Named("../../etc/passwd", "/nonexistent"), Font::Default());
    auto bold = Font::Named("DejaVuSans-Bold", "/nonexistent");
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold, Font::Default());
}

}  // namespace
}  // namespace morva
