/*
 * Maps a description's text to a file path, and stores or loads that sound's samples there. Write
 * lays out a header, the text, a count, a hash and the raw samples, and Read walks the same layout
 * in the same order, so the two must change together. Both get their path from FileFor, which
 * copies the folder under a lock so that no disk work happens while it is held. With no folder
 * set, Read reports a miss and Write does nothing.
 */
#include "engine/audio/sound_cache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/audio/sound_synth.h"
#include "engine/core/file_io.h"
#include "engine/core/hash64.h"
#include "engine/core/log.h"

namespace morva::SoundCache {
namespace {

constexpr char kMagic[8] = {'M', 'O', 'R', 'V', 'A', 'S', 'N', 'D'};
// Part of both the file name's hash and the header, so a change here makes old files miss by name.
constexpr uint32_t kFormat = 1;

std::mutex& FolderMutex() {
    static std::mutex mutex;
    return mutex;
}
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void SetFolder(std::filesystem::path folder) {
    std::lock_guard lock(FolderMutex());
    Folder() = std::move(folder);
}

std::filesystem::path FileFor(const std::string& description) {
    std::filesystem::path folder;
    {
        std::lock_guard lock(FolderMutex());
        folder = Folder();
    }
    if (folder.empty()) return {};
    Hash64 h;
    h.Bytes(&kFormat, sizeof kFormat);
    h.Bytes(&kSynthSampleRate, sizeof kSynthSampleRate);
    h.Bytes(description.data(), description.size());
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.sound", static_cast<unsigned long long>(h.value));
    // 16 hex digits, ".sound" and the terminator take 23 of the 32 bytes.
    return folder / name;
}

bool Read(const std::string& description, std::vector<int16_t>& samples) {
    const std::filesystem::path file = FileFor(description);
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto reject = [&](const char* why) {
        Log::Warn("sound cache " + file.string() + " " + why + "; making the sound again");
        return false;
    };
    // magic, format, sample rate, description length; the description; sample count, samples' hash; the samples.
    size_t at = 0;
    // Copies instead of casting, since a field after the description may be unaligned. `at` never
    // passes the end, so the subtraction cannot wrap.
    auto take = [&](auto& v) {
        if (bytes.size() - at < sizeof v) return false;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
        return true;
    };
    char magic[8];
    uint32_t format = 0, rate = 0, length = 0;
    if (!take(magic) || !take(format) || !take(rate) || !take(length)) return reject("is cut short");
    if (std::memcmp(magic, kMagic, sizeof magic) != 0 || format != kFormat) return reject("is not a sound cache");
    // Must come before the memcmp below, which reads `length` bytes of the file.
    if (bytes.size() - at < length) return reject("is cut short");
    // Made from another description (or at another rate): quietly made again.
    if (rate != static_cast<uint32_t>(kSynthSampleRate) || length != description.size() ||
        std::memcmp(bytes.data() + at, description.data(), length) != 0)
        return false;
    at += length;
    uint64_t count = 0, stored = 0;
    if (!take(count) || !take(stored)) return reject("is cut short");
    // Dividing what is left, rather than multiplying `count`, cannot overflow on a corrupt count.
    // With 7 bytes left, the remainder of 1 rejects the file whatever the count says.
    if ((bytes.size() - at) / sizeof(int16_t) != count || (bytes.size() - at) % sizeof(int16_t) != 0)
        return reject("is damaged (wrong length)");
    Hash64 h;
    h.Bytes(bytes.data() + at, bytes.size() - at);
    if (h.value != stored) return reject("is damaged (its samples do not match)");
    // First touch of `samples`: on every false return above, the caller's vector is unchanged.
    samples.resize(count);
    if (count) std::memcpy(samples.data(), bytes.data() + at, count * sizeof(int16_t));
    return true;
}

void Write(const std::string& description, const std::vector<int16_t>& samples) {
    const std::filesystem::path file = FileFor(description);
    if (file.empty()) return;
    std::string out(kMagic, sizeof kMagic);
    // Writes raw bytes in the machine's own order; the casts below fix each field to the width
    // Read takes.
    auto put = [&](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(kFormat);
    put(static_cast<uint32_t>(kSynthSampleRate));
    put(static_cast<uint32_t>(description.size()));
    out += description;
    Hash64 h;
    h.Bytes(samples.data(), samples.size() * sizeof(int16_t));
    put(static_cast<uint64_t>(samples.size()));
    put(h.value);
    out.append(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
    // Written aside and renamed over, so a crash never leaves half a file behind.
    std::string error;
    if (!WriteFileAtomically(file, out, error)) Log::WarnOnce("sound cache: " + error);
}

}  // namespace morva::SoundCache
