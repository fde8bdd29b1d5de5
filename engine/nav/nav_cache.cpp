#include "engine/nav/navigation.h"

#include <cctype>
#include <cstring>
#include <string>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/nav/nav_build.h"

namespace morva {

using namespace nav_internal;

// ---------------- the disk cache ----------------

namespace {
constexpr char kCacheMagic[8] = {'M', 'O', 'R', 'V', 'A', 'N', 'A', 'V'};

std::filesystem::path& CacheFolder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

void Navigation::SetCacheFolder(std::filesystem::path folder) { CacheFolder() = std::move(folder); }

std::filesystem::path Navigation::CacheFile() const {
    const std::filesystem::path& folder = CacheFolder();
    if (folder.empty()) return {};
    // The scene name becomes a file name: anything but letters, digits, '-' and '_' is replaced.
    std::string name = world_.sceneName();
    if (name.empty()) return {};
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') ch = '_';
    return folder / (name + ".navmesh");
}

bool Navigation::ReadCache(const std::filesystem::path& file, uint64_t key) {
    std::string bytes, unread;
    if (!ReadWholeFile(file, bytes, unread)) return false;  // no cache yet: built and written afresh
    // magic, format, key, tile count, payload size, payload hash; then per tile its size and bytes.
    constexpr size_t kHeader = sizeof kCacheMagic + 4 + 8 + 4 + 8 + 8;
    auto reject = [&](const char* why) {
        Log::Warn("navmesh cache " + file.string() + " " + why + "; building the navmesh again");
        return false;
    };
    if (bytes.size() < kHeader) return reject("is cut short");
    size_t at = 0;
    auto take = [&](auto& v) {
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
    };
    char magic[8];
    take(magic);
    uint32_t format = 0, count = 0;
    uint64_t storedKey = 0, payload = 0, payloadHash = 0;
    take(format);
    take(storedKey);
    take(count);
    take(payload);
    take(payloadHash);
    if (std::memcmp(magic, kCacheMagic, sizeof magic) != 0 || format != kCacheFormat) return reject("is not a navmesh cache");
    if (storedKey != key) return false;  // made from other geometry or settings: quietly made again
    if (payload != bytes.size() - kHeader) return reject("is damaged (wrong length)");
    Hash64 h;
    h.Bytes(bytes.data() + kHeader, payload);
    if (h.value != payloadHash) return reject("is damaged (its contents do not match)");
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        if (bytes.size() - at < sizeof size) return reject("is damaged (a tile is cut short)");
        take(size);
        if (size == 0 || bytes.size() - at < size) return reject("is damaged (a tile is cut short)");
        DetourBlockOwner data(static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM)));
        std::memcpy(data.get(), bytes.data() + at, size);
        at += size;
        dtCompressedTileRef ref = 0;
        // The tile cache owns the data once it has taken the tile.
        if (dtStatusSucceed(tileCache_->addTile(data.get(), static_cast<int>(size), DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
            data.release();
        } else {
            data.reset();
            // Start again from empty: the tiles read so far must not stay.
            for (int k = 0; k < tileCache_->getTileCount(); ++k)
                if (const dtCompressedTile* t = tileCache_->getTile(k); t && t->header)
                    tileCache_->removeTile(tileCache_->getTileRef(t), nullptr, nullptr);
            return reject("holds a tile the navmesh cannot take");
        }
    }
    if (at != bytes.size()) return reject("is damaged (trailing bytes)");
    return true;
}

void Navigation::WriteCache(const std::filesystem::path& file, uint64_t key) const {
    std::string payload;
    uint32_t count = 0;
    for (int i = 0; i < tileCache_->getTileCount(); ++i) {
        const dtCompressedTile* t = tileCache_->getTile(i);
        if (!t || !t->header || !t->data) continue;
        const uint32_t size = static_cast<uint32_t>(t->dataSize);
        payload.append(reinterpret_cast<const char*>(&size), sizeof size);
        payload.append(reinterpret_cast<const char*>(t->data), size);
        ++count;
    }
    Hash64 h;
    h.Bytes(payload.data(), payload.size());
    std::string out(kCacheMagic, sizeof kCacheMagic);
    auto put = [&](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(kCacheFormat);
    put(key);
    put(count);
    put(static_cast<uint64_t>(payload.size()));
    put(h.value);
    out += payload;
    // Written aside and renamed over, so a crash never leaves half a cache behind.
    std::string error;
    if (!WriteFileAtomically(file, out, error)) Log::WarnOnce("navmesh cache: " + error);
}

}  // namespace morva
