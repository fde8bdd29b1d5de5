/*
 * Turns a pattern name or an image file into RGBA bytes and makes those bytes on demand. The asset
 * loader registered at the end reads a definition and returns a Texture; a pattern stays empty
 * until its first read, while a file is decoded at once. Reads go through MakePixels and writes
 * through MakeOwnPixels, which first takes a private copy of any shared pattern buffer. The
 * version counter ties this together: it shows whether the bytes still equal what the pattern or
 * file would give, and so whether they may be dropped and rebuilt. Pattern colours come from
 * seeded lattice noise, whose results are shared through a process-wide table.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

#include <stb_image.h>

#include "engine/core/value_io.h"
#include "engine/core/world.h"

namespace morva {

namespace {
// Atomic, so textures constructed on different threads still get distinct ids. The scratch texture
// in GeneratedPixels takes one too, so ids may skip.
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height * 4, 255), id_(nextTextureId++) {}

// pixels_ stays empty here; pending_ is what makes the first pixels() call fill the buffer.
Texture::Texture(TexturePattern pattern, int size, uint32_t seed, Color tint)
    : width_(size), height_(size), id_(nextTextureId++), pending_(true), pattern_(pattern), seed_(seed),
      tint_(tint), generated_(true) {}

namespace {

// A colour as the four bytes of one texel.
void StoreTexel(uint8_t* p, Color c) {
    // Adding 0.5 rounds to nearest instead of down: 0.5 gives 127.5 + 0.5 = 128. Clamping first
    // keeps an over-bright channel at 255 instead of letting it leave the byte's range.
    p[0] = uint8_t(Clamp01(c.r) * 255 + 0.5f);
    p[1] = uint8_t(Clamp01(c.g) * 255 + 0.5f);
    p[2] = uint8_t(Clamp01(c.b) * 255 + 0.5f);
    p[3] = uint8_t(Clamp01(c.a) * 255 + 0.5f);
}

}  // namespace

Color Texture::GetPixel(int x, int y) const {
    // x and y must lie inside the image, as nothing checks them. In a texture 4 wide, (2, 1)
    // starts at byte (1 * 4 + 2) * 4 = 24.
    const uint8_t* p = &pixels()[(size_t(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    // Must come before the version bump: a pending pattern is recognised by version 1, and bumping
    // first would make MakePixels miss it and leave white pixels.
    MakeOwnPixels();
    StoreTexel(&pixels_[(size_t(y) * width_ + x) * 4], c);
    ++version_;
}

namespace {

// Each step can be undone (a xor with a shifted copy, or a multiplication by an odd number modulo
// 2^32), so different inputs never give the same output.
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// The % of a negative number is negative or zero in C++, hence the second step: -1 with period 4
// gives -1 + 4 = 3. The period must be positive.
int Wrap(int v, int period) { return ((v % period) + period) % period; }

// Runs from 0 to 1 with zero slope at both ends, so neighbouring noise cells join without a
// visible crease.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float NoiseGenerator::Hash(int x, int y) const {
    // y is mixed with the seed before x joins in, so swapping x and y gives a different hash. The
    // casts make negative coordinates wrap in a defined way.
    uint32_t h = Mix(uint32_t(x) * 0x9E3779B1U ^ Mix(uint32_t(y) * 0x85EBCA77U ^ seed_));
    // Keeps 24 bits, as many as a float holds exactly; both 0 and 1 can come out.
    return (h & 0xFFFFFF) / float(0xFFFFFF);
}

float NoiseGenerator::Value(float x, float y, int period) const {
    if (period < 1) period = 1;
    // floor, not a plain cast, keeps the fraction in [0, 1) below zero: -0.25 lies in cell -1 at
    // fraction 0.75.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = Smooth(x - x0), fy = Smooth(y - y0);
    // Wrapping the corners makes the last cell blend back into the first. With period 4, x = 3.5
    // blends columns 3 and 0.
    int xa = Wrap(x0, period), xb = Wrap(x0 + 1, period), ya = Wrap(y0, period), yb = Wrap(y0 + 1, period);
    float top = LerpF(Hash(xa, ya), Hash(xb, ya), fx);
    float bottom = LerpF(Hash(xa, yb), Hash(xb, yb), fx);
    return LerpF(top, bottom, fy);
}

float NoiseGenerator::Fractal(float x, float y, int period, int octaves) const {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Value(x, y, period) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        // The period doubles along with the coordinates, so each finer layer still repeats over
        // the same distance as the first.
        period *= 2;
        weight *= 0.5f;
    }
    // Dividing by the summed weights keeps the result in [0, 1]; three octaves weigh 1 + 0.5 +
    // 0.25 = 1.75. With no octaves the result is 0.
    return total > 0 ? sum / total : 0;
}

bool ParseTexturePattern(std::string_view name, TexturePattern& out) {
    static const std::pair<const char*, TexturePattern> names[] = {
        {"wood", TexturePattern::Wood},         {"wallpaper", TexturePattern::Wallpaper},
        {"plaster", TexturePattern::Plaster},   {"concrete", TexturePattern::Concrete},
        {"gravel", TexturePattern::Gravel},     {"grass", TexturePattern::Grass},
        {"metal", TexturePattern::Metal},       {"fabric", TexturePattern::Fabric}};
    // Matching is exact and case-sensitive, and `out` is left untouched when nothing matches.
    for (auto& [n, p] : names)
        if (name == n) {
            out = p;
            return true;
        }
    return false;
}

namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Colour of one texel of a pattern; u, v in [0, 1) across the tile.
Color PatternTexel(TexturePattern pattern, const NoiseGenerator& noise, float u, float v, int size) {
    switch (pattern) {
        case TexturePattern::Wood: {
            // Floorboards along u: four planks, each with its own tone, grain stretched along the plank.
            int plank = int(v * 4);
            float inPlank = v * 4 - plank;
            float tone = 0.8f + 0.3f * noise.Hash(plank, 7);
            // u crosses 2 noise cells and v crosses 32, so the grain is sixteen times longer along
            // the board than across it.
            float grain = noise.Fractal(u * 2, v * 32, 2, 4);
            float rings = 0.5f + 0.5f * std::sin((grain * 12 + v * 40) * 1.7f);
            float k = tone * (0.7f + 0.2f * rings + 0.15f * noise.Fractal(u * 16, v * 16, 16, 2));
            // At size 256 a plank is 64 texels wide, so 3 texels darken at each side and a gap is
            // 6 wide.
            if (inPlank < 0.04f || inPlank > 0.96f) k *= 0.45f;  // the gaps between boards
            // The hash shifts u by a different amount for each plank, which staggers the end
            // joints from board to board.
            float joint = std::fmod(u + noise.Hash(plank, 3), 1.0f);
            if (joint < 0.012f) k *= 0.5f;
            return Shade({0.45f, 0.29f, 0.16f, 1}, k);
        }
        case TexturePattern::Wallpaper: {
            // Faded stripes with a small repeating flower dot, stained with age.
            float stripe = std::fmod(u * 8, 1.0f) < 0.5f ? 1.0f : 0.88f;
            // The dot is centred at 0.75 of a stripe period, the middle of the darker half.
            float du = std::fmod(u * 8, 1.0f) - 0.75f, dv = std::fmod(v * 8, 1.0f) - 0.5f;
            float dot = du * du + dv * dv < 0.012f ? 0.75f : 1.0f;
            float stain = 0.8f + 0.2f * noise.Fractal(u * 4, v * 4, 4, 4);
            return Shade({0.55f, 0.5f, 0.38f, 1}, stripe * dot * stain);
        }
        case TexturePattern::Plaster: {
            float k = 0.82f + 0.12f * noise.Fractal(u * 8, v * 8, 8, 5);
            // Small only where the noise crosses 0.5, so the darkened texels form thin winding
            // lines instead of blotches.
            float crack = std::fabs(noise.Fractal(u * 3, v * 3, 3, 3) - 0.5f);
            if (crack < 0.008f) k *= 0.7f;
            return Shade({0.78f, 0.75f, 0.68f, 1}, k);
        }
        case TexturePattern::Concrete: {
            float k = 0.7f + 0.2f * noise.Fractal(u * 6, v * 6, 6, 5);
            if (noise.Hash(int(u * size), int(v * size)) > 0.985f) k *= 0.6f;  // pores
            return Shade({0.55f, 0.55f, 0.53f, 1}, k);
        }
        case TexturePattern::Gravel: {
            float stones = noise.Value(u * 24, v * 24, 24);
            // Squaring darkens the middle values (0.5 becomes 0.25), so bright stones stand out
            // from the gaps.
            float k = 0.45f + 0.55f * stones * stones + 0.1f * noise.Hash(int(u * size), int(v * size));
            float hue = noise.Value(u * 24 + 0.5f, v * 24 + 0.5f, 24);
            return Shade({0.5f + 0.1f * hue, 0.47f, 0.42f - 0.08f * hue, 1}, k);
        }
        case TexturePattern::Grass: {
            float blades = noise.Fractal(u * 64, v * 8, 64, 2);
            float patch = noise.Fractal(u * 4, v * 4, 4, 3);
            return {0.12f + 0.15f * patch, 0.25f + 0.25f * blades, 0.08f + 0.05f * patch, 1};
        }
        case TexturePattern::Metal: {
            float brushed = noise.Fractal(u * 2, v * 64, 2, 3);
            float rust = noise.Fractal(u * 5, v * 5, 5, 5);
            Color base = Shade({0.6f, 0.62f, 0.65f, 1}, 0.75f + 0.2f * brushed);
            // The blend starts at zero on the threshold, so rust has no hard rim: 0.7 gives (0.7 -
            // 0.62) * 6 = 0.48, and it is full from about 0.79.
            return rust > 0.62f ? Lerp(base, Color{0.42f, 0.22f, 0.1f, 1}, Clamp01((rust - 0.62f) * 6)) : base;
        }
        case TexturePattern::Fabric: {
            int px = int(u * size), py = int(v * size);
            // Two light then two dark texels, moved by one on each row, which makes diagonal
            // threads.
            float weave = ((px + py) % 4 < 2) ? 1.0f : 0.85f;
            float k = weave * (0.8f + 0.2f * noise.Fractal(u * 8, v * 8, 8, 3));
            return Shade({0.45f, 0.18f, 0.16f, 1}, k);
        }
    }
    return Color::White();
}

}  // namespace

namespace {

// Every generated pattern still held by a texture, by what it was made from: a reload of the
// house, or a second world, shares them instead of making them again. Pixels no texture holds
// any more (released once a renderer has them) are made again when next read.
std::shared_ptr<const std::vector<uint8_t>> GeneratedPixels(TexturePattern pattern, int size, uint32_t seed,
                                                            Color tint) {
    using Key = std::tuple<int, int, uint32_t, float, float, float, float>;
    // Held while the pattern is being made, so a second request for the same key waits and then
    // finds the finished buffer.
    static std::mutex mutex;
    // Weak pointers, so this table keeps no pixels alive; the textures do. An expired entry stays
    // until its key is made again.
    static std::map<Key, std::weak_ptr<const std::vector<uint8_t>>> made;
    std::lock_guard lock(mutex);
    const Key key{static_cast<int>(pattern), size, seed, tint.r, tint.g, tint.b, tint.a};
    if (auto it = made.find(key); it != made.end())
        if (auto held = it->second.lock()) return held;
    Texture scratch(size, size);
    // The pattern number enters the seed, so wood and metal with the same seed do not share their
    // noise.
    NoiseGenerator noise(seed * 2654435761U + uint32_t(pattern));
    uint8_t* out = scratch.mutablePixels();
    auto rows = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < size; ++x) {
                // Sampling at texel centres keeps u and v inside (0, 1); at size 256 they run from
                // about 0.002 to 0.998.
                Color c = Mul(PatternTexel(pattern, noise, (x + 0.5f) / size, (y + 0.5f) / size, size), tint);
                StoreTexel(out + (size_t(y) * size + x) * 4, c);
            }
    };
    // Each row depends on nothing else, so a large pattern is made by a few threads at once (the same
    // bytes as one thread makes): a texture released after upload is made again quickly.
    const int threads = size >= 128 ? int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) : 1;
    std::vector<std::thread> helpers;
    // Neighbouring blocks share their bounds, so no row is skipped or written twice: size 130 on 4
    // threads splits at 32, 65 and 97. The calling thread takes the first block below.
    for (int t = 1; t < threads; ++t) helpers.emplace_back(rows, size * t / threads, size * (t + 1) / threads);
    rows(0, size / threads);
    // The helpers write into scratch and use locals by reference, so they must finish before the
    // copy is taken.
    for (std::thread& h : helpers) h.join();
    auto pixels = std::make_shared<const std::vector<uint8_t>>(scratch.pixels());
    made[key] = pixels;
    return pixels;
}

}  // namespace

Texture::Source Texture::source() const {
    // Version 1 means never written, since both mutablePixels and SetPixel raise it.
    if (generated_ && version_ == 1) return Source::Pattern;
    if (!sourceFile_.empty() && version_ == fileVersion_) return Source::File;
    return Source::None;
}

bool Texture::canReleasePixels() const { return source() != Source::None; }

void Texture::ReleasePixels() const {
    if (pending_ || source() == Source::None) return;
    // Swapping with an empty vector gives the memory back, which clear() would not. References
    // obtained from pixels() must not be used after this.
    std::vector<uint8_t>().swap(pixels_);
    shared_.reset();
    pending_ = true;
}

void Texture::MakePixels() const {
    if (!pending_) return;
    // pending_ is set only on textures with a source, and writers fill the pixels before raising
    // the version, so source() still names the right origin here. Nothing locks these mutable
    // fields, so a first read needs one thread at a time.
    pending_ = false;
    if (source() == Source::Pattern) {
        shared_ = GeneratedPixels(pattern_, width_, seed_, tint_);
        return;
    }
    // Read again from its file; one that has since gone or changed size leaves the texture white.
    pixels_.assign(size_t(width_) * height_ * 4, 255);
    int w = 0, h = 0, channels = 0;
    if (stbi_uc* data = stbi_load(sourceFile_.c_str(), &w, &h, &channels, 4)) {
        // The 4 passed to stbi_load forces RGBA, so equal dimensions mean equal byte counts and
        // the copy fits.
        if (w == width_ && h == height_) std::copy(data, data + pixels_.size(), pixels_.begin());
        stbi_image_free(data);
    }
}

void Texture::MakeOwnPixels() {
    MakePixels();
    if (!shared_) return;
    // Copies before the first write, so other textures sharing the pattern keep their bytes.
    pixels_ = *shared_;
    shared_.reset();
}

std::unique_ptr<Texture> GenerateTexture(TexturePattern pattern, int size, uint32_t seed, Color tint) {
    // Out-of-range sizes are pulled in, 0 to 4 and 5000 to 2048; the asset loader below reports
    // them as errors instead.
    return std::make_unique<Texture>(pattern, std::clamp(size, 4, 2048), seed, tint);
}

std::unique_ptr<Texture> LoadTextureFile(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = "cannot read image \"" + path + "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    auto tex = std::make_unique<Texture>(w, h);
    std::copy(data, data + size_t(w) * h * 4, tex->mutablePixels());
    stbi_image_free(data);
    // Must follow the copy: mutablePixels raises the version to 2, and SetSourceFile records that
    // as the file's version. Recorded earlier, the texture would count as changed and could not be
    // released.
    tex->SetSourceFile(path);
    return tex;
}

namespace {

std::unique_ptr<Asset> LoadTextureAsset(World& world, const std::string& name, const nlohmann::json* def,
                                        std::string& error) {
    TexturePattern pattern;
    if (!def) {
        // Pattern names win over files, so "wood" never reaches a wood.png in the folder.
        if (ParseTexturePattern(name, pattern)) return GenerateTexture(pattern, 256, 1);
        // A name may be a file under content/textures ("ui/ring.png"), with or without its extension.
        if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
            error = "texture \"" + name + "\": expected a name inside content/textures";
            return nullptr;
        }
        std::string base = world.contentDir() + "/textures/" + name;
        // The first existing file decides: if it cannot be decoded, the load fails without trying
        // the next extension.
        for (const std::string& path : {base, base + ".png", base + ".jpg"})
            if (std::filesystem::is_regular_file(path)) {
                auto tex = LoadTextureFile(path, error);
                if (tex) tex->repeat = false;  // pictures and interface sprites are not tiled
                return tex;
            }
        error = "no texture \"" + name + "\" (define it under \"assets\": {\"texture\": {...}} with \"generate\" "
                "or \"file\", or name a pattern: wood, wallpaper, plaster, concrete, gravel, grass, metal, fabric)";
        return nullptr;
    }
    if (!def->is_object()) {
        error = "texture \"" + name + "\": expected {\"generate\": pattern} or {\"file\": path}";
        return nullptr;
    }
    std::unique_ptr<Texture> tex;
    if (auto g = def->find("generate"); g != def->end()) {
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string.
        if (!g->is_string() || !ParseTexturePattern(g->get<std::string>(), pattern)) {
            error = "texture \"" + name + "\", field \"generate\": expected one of wood, wallpaper, plaster, concrete, "
                    "gravel, grass, metal, fabric, got " + value_io::Got(*g);
            return nullptr;
        }
        int size = 256;
        uint32_t seed = 1;
        Color tint = Color::White();
        if (auto s = def->find("size"); s != def->end()) {
            long long pixels = 0;
            if (!value_io::ReadWhole(*s, 4, 2048, pixels)) {
                error = "texture \"" + name + "\", field \"size\": expected pixels 4 to 2048, got " + value_io::Got(*s);
                return nullptr;
            }
            size = static_cast<int>(pixels);
        }
        if (auto s = def->find("seed"); s != def->end()) {
            // Wider than the seed itself, so the upper limit 4294967295 fits before the cast.
            long long n = 0;
            if (!value_io::ReadWhole(*s, 0, UINT32_MAX, n)) {
                error = "texture \"" + name + "\", field \"seed\": expected a whole number 0 to 4294967295, got " +
                        value_io::Got(*s);
                return nullptr;
            }
            seed = static_cast<uint32_t>(n);
        }
        if (auto t = def->find("tint"); t != def->end() && !value_io::ReadColor(*t, tint)) {
            error = "texture \"" + name + "\", field \"tint\": expected a colour [r, g, b], got " + value_io::Got(*t);
            return nullptr;
        }
        // With both fields present "generate" wins and "file" is not looked at.
        tex = GenerateTexture(pattern, size, seed, tint);
    } else if (auto f = def->find("file"); f != def->end() && f->is_string()) {
        std::string rel = f->get<std::string>();
        // Content paths stay inside the content folder.
        if (rel.empty() || rel.front() == '/' || rel.find("..") != std::string::npos) {
            error = "texture \"" + name + "\", field \"file\": expected a path inside the content folder, got \"" + rel + "\"";
            return nullptr;
        }
        tex = LoadTextureFile(world.contentDir() + "/" + rel, error);
        if (!tex) return nullptr;
    } else {
        error = "texture \"" + name + "\": expected {\"generate\": pattern} or {\"file\": path}";
        return nullptr;
    }
    // A value that is not a boolean is ignored, leaving the default of true; an image loaded
    // through a definition therefore tiles unless told otherwise, unlike one found by bare name.
    if (auto r = def->find("repeat"); r != def->end() && r->is_boolean()) tex->repeat = r->get<bool>();
    return tex;
}

// The variable exists for its initialiser, which registers the loader during static initialisation
// without an explicit call.
const bool registered = [] {
    AssetLibrary::RegisterLoader(Texture::kAssetKind, LoadTextureAsset);
    return true;
}();

}  // namespace

}  // namespace morva
