// Textures: RGBA images the renderer samples, either generated from the
// deterministic noise generator (wood, wallpaper, plaster…) so the house looks
// like a house without an art pipeline, or read from an image file.
//
// Scene files name them as assets of kind "texture":
//   "assets": { "texture": { "HallFloor": { "generate": "wood", "seed": 4, "size": 256,
//                                           "tint": [0.8, 0.7, 0.6] },
//                            "Poster":    { "file": "textures/poster.png" } } }
// A texture named after a pattern ("wood", "metal"…) needs no definition.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace morva {

// The generated surface patterns.
enum class TexturePattern { Wood, Wallpaper, Plaster, Concrete, Gravel, Grass, Metal, Fabric };

class Texture : public Asset {
public:
    static constexpr const char* kAssetKind = "texture";

    Texture(int width, int height);
    // A generated pattern whose pixels are made the first time something reads them (a
    // renderer uploading it); a headless run never pays for them.
    Texture(TexturePattern pattern, int size, uint32_t seed, Color tint);
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows from the top, 4 bytes per pixel (RGBA).
    const std::vector<uint8_t>& pixels() const {
        MakePixels();
        return shared_ ? *shared_ : pixels_;
    }
    uint8_t* mutablePixels() {
        MakeOwnPixels();
        ++version_;
        return pixels_.data();
    }
    // False while a generated texture's pixels are still to be made, or after they were released.
    bool hasPixels() const { return !pending_; }
    // True when the pixels can be made again exactly as they are: a generated pattern or an image
    // file, never changed since. A renderer that has its own copy may then release the CPU one.
    bool canReleasePixels() const;
    // Frees the CPU copy of a texture that canReleasePixels(); the next read makes it again (the
    // pattern generated, the file read) with the same bytes. Nothing happens for any other texture.
    void ReleasePixels() const;
    // Marks a texture as read from `path`, so that released pixels are read from it again.
    void SetSourceFile(std::string path) { sourceFile_ = std::move(path); fileVersion_ = version_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Bumped on every change (the GPU copy follows).
    uint64_t version() const { return version_; }
    // Unique per texture made in this run (the GPU cache keys on it).
    uint64_t id() const { return id_; }
    // Repeats across faces (true) or clamps at the edges (UI sprites).
    bool repeat = true;

private:
    enum class Source { None, Pattern, File };
    Source source() const;
    void MakePixels() const;
    void MakeOwnPixels();
    int width_, height_;
    mutable std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    uint64_t id_;
    // What a generated texture is made from, until its pixels are.
    mutable bool pending_ = false;
    TexturePattern pattern_ = TexturePattern::Wood;
    uint32_t seed_ = 0;
    Color tint_ = Color::White();
    // A generated pattern's pixels, shared with every texture made from the same pattern while
    // none of them changes its own (the first change copies them into pixels_).
    mutable std::shared_ptr<const std::vector<uint8_t>> shared_;
    std::string sourceFile_;
    uint64_t fileVersion_ = 0;
    bool generated_ = false;
};

// Pattern by name ("wood", "wallpaper", "plaster", "concrete", "gravel",
// "grass", "metal", "fabric"); false for another name.
bool ParseTexturePattern(std::string_view name, TexturePattern& out);

// A square tiling texture of `size` pixels; the same seed gives the same bytes on every machine.
// Its pixels are made on first read, once per process for each pattern, size, seed and tint.
std::unique_ptr<Texture> GenerateTexture(TexturePattern pattern, int size, uint32_t seed, Color tint = Color::White());

// Reads a PNG/JPEG/TGA file; nullptr and `error` when it cannot be read.
std::unique_ptr<Texture> LoadTextureFile(const std::string& path, std::string& error);

// Tiling value noise in [0, 1] from integer hashing (no platform randomness).
class NoiseGenerator {
public:
    explicit NoiseGenerator(uint32_t seed) : seed_(seed) {}
    // Smooth noise at (x, y) repeating every `period` units (period >= 1).
    float Value(float x, float y, int period) const;
    // Sum of `octaves` layers of Value, each twice as fine and half as strong; in [0, 1].
    float Fractal(float x, float y, int period, int octaves) const;
    // Hash of a lattice point in [0, 1].
    float Hash(int x, int y) const;

private:
    uint32_t seed_;
};

}  // namespace morva
