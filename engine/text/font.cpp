/*
 * Loads a TrueType file into memory and opens it twice, with stb_truetype for metrics and bitmaps
 * and with HarfBuzz for shaping. Both keep pointing into the font's own copy of the file, so that
 * copy must stay unchanged for as long as the font lives. Default and Named sit on top of Load and
 * remember their outcome, failures included, each behind its own mutex. The measuring and drawing
 * methods only read the loaded state.
 */
#include "engine/text/font.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include <hb.h>

// The stb decoders are compiled into Debian's libstb, which the engine links.
#include <stb_truetype.h>

#include "engine/core/log.h"

namespace morva {

// Defined here so that the header needs no stb types; the destructor must therefore stay in this
// file, where the type is complete.
struct Font::Info {
    stbtt_fontinfo font;
};

namespace {
// Starts at 1, so a loaded font never has the 0 that id_ begins with.
std::atomic<uint64_t> nextFontId{1};
}

Font::~Font() {
    // Null when Load gave up early. This body runs before the members are destroyed, so HarfBuzz
    // lets go before data_ is freed.
    if (hb_) hb_font_destroy(hb_);
}

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read font \"" + path + "\"";
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->info_ = std::make_unique<Info>();
    // Index 0 is the first face of a collection, or the only one of a plain file; a negative
    // offset means no font was recognised.
    int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_->font, font->data_.data(), offset)) {
        error = "\"" + path + "\" is not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->info_->font, &font->ascent_, &font->descent_, &font->lineGap_);
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font->data_.data()),
                                     static_cast<unsigned>(font->data_.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    // The face holds its own reference to the blob, as the font does to the face below, so
    // hb_font_destroy later releases the whole chain.
    hb_blob_destroy(blob);
    font->unitsPerEm_ = static_cast<int>(hb_face_get_upem(face));
    // Keeps ScaleFor from dividing by zero.
    if (font->unitsPerEm_ <= 0) font->unitsPerEm_ = 2048;
    font->hb_ = hb_font_create(face);
    hb_face_destroy(face);
    // Positions come back in font units; the layout scales them to pixels.
    hb_font_set_scale(font->hb_, font->unitsPerEm_, font->unitsPerEm_);
    font->id_ = nextFontId++;
    return font;
}

std::string Font::DefaultPath() {
    // A variable that is empty or names no existing file is passed over.
    if (const char* env = std::getenv("MORVA_FONT"); env && *env && std::filesystem::exists(env)) return env;
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
                          "/usr/share/fonts/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

std::shared_ptr<Font> Font::Default() {
    static std::mutex mutex;
    static std::shared_ptr<Font> font;
    static bool tried = false;
    std::lock_guard lock(mutex);
    // Set before loading, so a missing font is searched for and warned about just once; later
    // calls return the same null.
    if (!tried) {
        tried = true;
        std::string path = DefaultPath();
        std::string error = "no default font installed (install fonts-dejavu-core or set MORVA_FONT)";
        if (!path.empty()) font = Load(path, error);
        if (!font) Log::Warn(error + "; text is not drawn");
    }
    return font;
}

std::shared_ptr<Font> Font::Named(const std::string& name, const std::string& fontDir) {
    if (name.empty()) return Default();
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Font>> loaded;
    std::lock_guard lock(mutex);
    std::string key = fontDir + "|" + name;
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    std::shared_ptr<Font> font;
    // Names come from content: no paths out of the font folders.
    if (name.find('/') == std::string::npos && name.find("..") == std::string::npos) {
        std::string error;
        for (const std::string& dir : {fontDir, std::string("/usr/share/fonts/truetype/dejavu")}) {
            std::string path = dir + "/" + name + ".ttf";
            // An empty folder is skipped, as its path would start at the file system's root. A
            // file that fails to load lets the search go on.
            if (!dir.empty() && std::filesystem::exists(path) && (font = Load(path, error))) break;
        }
    }
    if (!font) {
        Log::WarnOnce("no font \"" + name + "\" (put NAME.ttf in content/fonts); using the default font");
        font = Default();
    }
    // The fallback is stored under the asked name too, so a font file added later is not noticed
    // in this run.
    return loaded[key] = font;
}

uint32_t Font::GlyphForCodepoint(uint32_t codepoint) const {
    return static_cast<uint32_t>(stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)));
}

float Font::GlyphAdvance(uint32_t glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, static_cast<int>(glyph), &advance, &bearing);
    // With 2048 units per em, an advance of 1024 at 16 pixels gives 8 pixels; fractions are kept.
    return advance * ScaleFor(pixelSize);
}

Font::GlyphBitmap Font::Rasterize(uint32_t glyph, float pixelSize) const {
    GlyphBitmap out;
    float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info_->font, static_cast<int>(glyph), scale, scale, &x0, &y0, &x1, &y1);
    out.width = x1 - x0;
    out.height = y1 - y0;
    // The box is relative to the pen on the baseline with y down: from (1, -12) to (9, 0) gives 8
    // x 12 pixels at offset (1, -12).
    out.offsetX = x0;
    out.offsetY = y0;
    if (out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        return out;
    }
    out.pixels.resize(size_t(out.width) * out.height);
    stbtt_MakeGlyphBitmap(&info_->font, out.pixels.data(), out.width, out.height, out.width, scale, scale,
                          static_cast<int>(glyph));
    return out;
}

}  // namespace morva
