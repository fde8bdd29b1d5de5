// The generated surface textures: the same seed gives the same bytes on every
// run, each pattern looks like itself (not flat, not like the others), and
// they tile without a seam. Scene definitions are checked when loaded.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/texture.h"

namespace morva {
namespace {

// Checks textures from three sides. The Patterns fixture turns a name from this list into a
// texture through ParseTexturePattern and GenerateTexture, then compares or measures its pixels.
// TextureAssets goes through a World's assets, defining a texture from JSON where a case has one
// and loading it by name. The remaining tests cover tinting, the noise, channel clamping and the
// life of the CPU pixels: made on first read, dropped by ReleasePixels, made or read again on the
// next read, and kept once painted.
const char* kPatterns[] = {"wood", "wallpaper", "plaster", "concrete", "gravel", "grass", "metal", "fabric"};

// Averages the byte differences and scales them to 0..1. Both textures must have the same size,
// since a's length drives the index into b. Alpha bytes count too, so for two opaque textures a
// result of 0.02 means the colour channels differ by about 0.027 on average.
float MeanAbsDiff(const Texture& a, const Texture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) sum += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
    return float(sum / a.pixels().size() / 255.0);
}

class Patterns : public ::testing::TestWithParam<const char*> {
protected:
    std::unique_ptr<Texture> Make(uint32_t seed) {
        TexturePattern p;
        // EXPECT rather than ASSERT, because gtest's fatal checks only work in functions that
        // return void.
        EXPECT_TRUE(ParseTexturePattern(GetParam(), p));
        return GenerateTexture(p, 64, seed);
    }
};

TEST_P(Patterns, TheSameSeedGivesTheSameBytesAndAnotherSeedOthers) {
    auto a = Make(7), b = Make(7), c = Make(8);
    EXPECT_EQ(a->pixels(), b->pixels());
    EXPECT_NE(a->pixels(), c->pixels());
}

TEST_P(Patterns, HaveVisibleDetailAndAreOpaque) {
    auto t = Make(1);
    double sum = 0, sq = 0;
    int n = t->width() * t->height();
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) {
            Color c = t->GetPixel(x, y);
            float l = (c.r + c.g + c.b) / 3;
            sum += l;
            // The deviation comes from the mean of the squares less the square of the mean. Half
            // the pixels at 0.4 and half at 0.6 give 0.26 - 0.25 = 0.01, so a deviation of 0.1.
            // Should rounding make the difference negative for a flat texture, the root is NaN and
            // the check below still fails.
            sq += l * l;
            EXPECT_FLOAT_EQ(c.a, 1);
        }
    double mean = sum / n, deviation = std::sqrt(sq / n - mean * mean);
    EXPECT_GT(deviation, 0.01) << GetParam();
    EXPECT_GT(mean, 0.1) << GetParam();
}

TEST_P(Patterns, WrapAroundWithoutASeam) {
    // Across the wrap (last column to first) colours change no more than between ordinary neighbours, on average.
    auto t = Make(3);
    // Mean colour change between two columns, summed over red, green and blue, so it runs from 0
    // to 3.
    auto step = [&](int x0, int x1) {
        double d = 0;
        for (int y = 0; y < t->height(); ++y) {
            Color a = t->GetPixel(x0, y), b = t->GetPixel(x1, y);
            d += std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
        }
        return d / t->height();
    };
    double inside = 0;
    for (int x = 0; x + 1 < t->width(); ++x) inside += step(x, x + 1);
    // 64 columns have 63 neighbouring pairs; the wrap itself is left out of this average.
    inside /= t->width() - 1;
    // An inside average of 0.05 allows 0.17 at the wrap. The added 0.02 leaves room for smooth
    // patterns, whose neighbours hardly differ.
    EXPECT_LT(step(t->width() - 1, 0), inside * 3 + 0.02) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Generated, Patterns, ::testing::ValuesIn(kPatterns),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(GeneratedTextures, EveryPatternDiffersFromEveryOther) {
    std::vector<std::unique_ptr<Texture>> all;
    for (const char* name : kPatterns) {
        TexturePattern p;
        ASSERT_TRUE(ParseTexturePattern(name, p));
        // One size and one seed for all, so that the bytes line up in MeanAbsDiff and only the
        // pattern can make the difference.
        all.push_back(GenerateTexture(p, 32, 1));
    }
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GT(MeanAbsDiff(*all[i], *all[j]), 0.02f) << kPatterns[i] << " vs " << kPatterns[j];
}

TEST(GeneratedTextures, ATintMultipliesThePattern) {
    auto plain = GenerateTexture(TexturePattern::Plaster, 16, 2);
    auto red = GenerateTexture(TexturePattern::Plaster, 16, 2, {1, 0, 0, 1});
    Color a = plain->GetPixel(5, 5), b = red->GetPixel(5, 5);
    // White in a channel leaves it as it was, give or take one byte step of rounding; zero wipes
    // it out exactly.
    EXPECT_NEAR(a.r, b.r, 1.0f / 255);
    EXPECT_FLOAT_EQ(b.g, 0);
}

TEST(NoiseGenerator, RepeatsWithItsPeriodAndStaysInRange) {
    NoiseGenerator n(42);
    for (float x : {0.3f, 1.7f, 5.5f})
        for (float y : {0.1f, 2.9f}) {
            // With period 4, x 0.3 and 4.3 must agree; the next line moves y by two whole periods.
            // The tolerance covers the float rounding of the added offset.
            EXPECT_NEAR(n.Value(x, y, 4), n.Value(x + 4, y, 4), 1e-5f);
            EXPECT_NEAR(n.Value(x, y, 4), n.Value(x, y + 8, 4), 1e-5f);
            float f = n.Fractal(x, y, 4, 5);
            EXPECT_GE(f, 0);
            EXPECT_LE(f, 1);
        }
}

// One load attempt; error is a piece of the expected message, not the whole of it.
struct AssetCase {
    const char* definition;  // JSON or "" for none
    const char* name;
    const char* error;       // "" when it loads
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of AssetCase.
void PrintTo(const AssetCase& c, std::ostream* os) { *os << c.name << (*c.definition ? ": " : "") << c.definition; }

class TextureAssets : public ::testing::TestWithParam<AssetCase> {};

TEST_P(TextureAssets, LoadOrFailWithAMessageSayingWhatToWrite) {
    World world;
    const AssetCase& c = GetParam();
    // An empty definition is skipped, as parsing an empty string would throw; the name alone must
    // then be enough, as with "grass".
    if (*c.definition) world.assets().Define("texture", c.name, nlohmann::json::parse(c.definition));
    std::string error;
    Asset* a = world.assets().Load("texture", c.name, error);
    if (!*c.error) {
        ASSERT_NE(a, nullptr) << error;
        EXPECT_EQ(a->name(), c.name);
    } else {
        EXPECT_EQ(a, nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The two large numbers would look valid if cut to 32 bits: 4294967328 is 2^32 + 32 and would
// become size 32, 4294967297 would become seed 1.
INSTANTIATE_TEST_SUITE_P(
    Definitions, TextureAssets,
    ::testing::Values(AssetCase{"", "grass", ""},
                      AssetCase{R"({"generate": "wood", "seed": 9, "size": 32, "tint": [1, 0.9, 0.8]})", "Boards", ""},
                      AssetCase{"", "Velvet", "no texture \"Velvet\""},
                      AssetCase{R"({"generate": "marble"})", "Floor", "expected one of wood"},
                      AssetCase{R"({"generate": "wood", "size": 3})", "Tiny", "pixels 4 to 2048"},
                      // Ranges are checked on the number as written, not after it was cut to 32 bits.
                      AssetCase{R"({"generate": "wood", "size": 4294967328})", "Wrapped", "pixels 4 to 2048"},
                      AssetCase{R"({"generate": "wood", "seed": 4294967297})", "Reseeded", "field \"seed\""},
                      AssetCase{R"({"generate": "wood", "seed": -1})", "Negative", "field \"seed\""},
                      AssetCase{R"({"file": "../../etc/passwd"})", "Escape", "inside the content folder"},
                      AssetCase{"", "../secret", "inside content/textures"}),
    [](const ::testing::TestParamInfo<AssetCase>& info) {
        // gtest rejects punctuation in test names, so "../secret" becomes "secret". Names must
        // still differ once stripped.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(TexturePixels, ChannelsAreClampedAndNaNIsTheLowest) {
    Texture t(2, 1);
    t.SetPixel(0, 0, Color{2.0f, -1.0f, 0.5f, std::nanf("")});
    Color c = t.GetPixel(0, 0);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    // 0.5 falls between bytes 127 and 128, so it can't come back exactly.
    EXPECT_NEAR(c.b, 0.5f, 1.0f / 255);
    EXPECT_EQ(c.a, 0.0f) << "a NaN alpha is see-through, not whatever the conversion makes of it";
}

TEST(GeneratedTextures, PixelsAreMadeOnFirstReadAndEachTextureOwnsItsCopy) {
    auto a = GenerateTexture(TexturePattern::Wood, 32, 5);
    auto b = GenerateTexture(TexturePattern::Wood, 32, 5);
    EXPECT_FALSE(a->hasPixels());
    EXPECT_EQ(a->width(), 32);
    EXPECT_EQ(a->height(), 32);
    EXPECT_FALSE(a->hasPixels()) << "asking the size makes no pixels";
    // A copy, not a reference, so that later painting of a can't alter what the others are
    // compared with.
    const std::vector<uint8_t> first = a->pixels();
    EXPECT_TRUE(a->hasPixels());
    EXPECT_FALSE(b->hasPixels());
    EXPECT_EQ(b->pixels(), first);  // the second one is the same pattern, made once
    a->SetPixel(0, 0, Color{1, 0, 0, 1});
    EXPECT_EQ(b->pixels(), first) << "painting one leaves the other as made";
    EXPECT_NE(a->pixels(), first);
    // A texture only written to is made first, then painted.
    auto c = GenerateTexture(TexturePattern::Wood, 32, 5);
    c->SetPixel(1, 1, Color{0, 0, 1, 1});
    std::vector<uint8_t> painted = first;
    // A pixel starts at (y * width + x) * 4, here byte 132; its four bytes are red, green, blue
    // and alpha.
    painted[(1 * 32 + 1) * 4 + 0] = 0;
    painted[(1 * 32 + 1) * 4 + 1] = 0;
    painted[(1 * 32 + 1) * 4 + 2] = 255;
    painted[(1 * 32 + 1) * 4 + 3] = 255;
    EXPECT_EQ(c->pixels(), painted);
}

TEST(GeneratedTextures, ReleasedPixelsAreMadeAgainWithTheSameBytes) {
    auto a = GenerateTexture(TexturePattern::Plaster, 32, 9);
    const std::vector<uint8_t> first = a->pixels();
    // Taken after the pixels were made, so only the release could change it before the check.
    const uint64_t version = a->version();
    EXPECT_TRUE(a->canReleasePixels());
    a->ReleasePixels();
    EXPECT_FALSE(a->hasPixels()) << "the CPU copy is gone";
    EXPECT_EQ(a->version(), version) << "releasing changes nothing a renderer would upload again";
    EXPECT_EQ(a->pixels(), first);
    EXPECT_TRUE(a->hasPixels());
    // Released while another texture of the same pattern still holds its pixels: they are shared.
    auto b = GenerateTexture(TexturePattern::Plaster, 32, 9);
    EXPECT_EQ(b->pixels(), first);
    // Dropping a's hold must not take the pixels away from b, which still uses them.
    a->ReleasePixels();
    EXPECT_EQ(b->pixels(), first);
    EXPECT_EQ(a->pixels(), first);
    // Once painted, a texture can no longer be made again: its pixels stay.
    b->SetPixel(2, 3, Color{0, 1, 0, 1});
    const std::vector<uint8_t> painted = b->pixels();
    EXPECT_FALSE(b->canReleasePixels());
    // On a painted texture the call does nothing, since making the pattern again would lose the
    // paint.
    b->ReleasePixels();
    EXPECT_TRUE(b->hasPixels());
    EXPECT_EQ(b->pixels(), painted);
    EXPECT_EQ(a->pixels(), first) << "painting one after a release leaves the other as made";
    // A texture made in memory has nothing to be made again from.
    Texture plain(4, 4);
    plain.SetPixel(0, 0, Color{1, 0, 0, 1});
    EXPECT_FALSE(plain.canReleasePixels());
    plain.ReleasePixels();
    EXPECT_EQ(plain.GetPixel(0, 0).r, 1.0f);
}

TEST(FileTextures, ReleasedPixelsAreReadAgainFromTheFile) {
    std::string error;
    auto tex = LoadTextureFile(std::string(MORVA_DEFAULT_CONTENT_DIR) + "/textures/ui/icon_take.png", error);
    ASSERT_TRUE(tex) << error;
    const std::vector<uint8_t> first = tex->pixels();
    EXPECT_TRUE(tex->canReleasePixels());
    tex->ReleasePixels();
    EXPECT_FALSE(tex->hasPixels());
    // This read goes back to the file, so the file must still be there after the release.
    EXPECT_EQ(tex->pixels(), first);
    tex->SetPixel(0, 0, Color{0, 0, 1, 1});
    EXPECT_FALSE(tex->canReleasePixels()) << "a painted file texture keeps its pixels";
}

}  // namespace
}  // namespace morva
