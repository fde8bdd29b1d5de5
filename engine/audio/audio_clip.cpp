/*
 * Builds clips of interleaved 16-bit samples from WAV and Ogg files or from JSON descriptions that
 * are synthesized. The loader registered at start-up sends a definition to FromDefinition and a
 * bare name to FromContent, which looks on disk; a description found there goes through
 * FromDefinition as well. Rendered samples are shared through a process-wide table under a mutex,
 * keyed by the description's text. Failures return nullptr and put the reason in `error`, to which
 * outer steps add the path.
 */
#include "engine/audio/audio_clip.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/sound_cache.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"

namespace morva {

using nlohmann::json;

// Replaces the shared block instead of editing it, because other clips made from the same
// description may point at the old one.
void AudioClip::SetSamples(std::vector<int16_t> samples) {
    samples_ = std::make_shared<const std::vector<int16_t>>(std::move(samples));
}

float AudioClip::length() const {
    return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate) : 0.0f;
}

namespace {

// Reads little-endian whatever the host's order: bytes 44 AC 00 00 give 0xAC44, or 44100. The top
// byte is cast first because shifting it as a signed int could overflow.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Any ".." is refused, even inside a name: "door" passes, while "a..b", "a/b" and the empty string
// do not.
bool IsSafeName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::unique_ptr<AudioClip> FromFileNamed(const std::filesystem::path& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(path, bytes)) {
        error = "cannot read " + path.string();
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip;
    std::string ext = path.extension().string();
    if (ext == ".wav") clip = AudioClip::FromWav(bytes, error);
    else if (ext == ".ogg") clip = AudioClip::FromOgg(bytes, error);
    else error = "sound files must be .wav or .ogg";
    if (!clip) error = path.string() + ": " + error;
    return clip;
}

// The samples rendered in this process, by description.
struct Made {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const std::vector<int16_t>>> samples;
    size_t synthesised = 0;
};
Made& MadeSounds() {
    static Made made;
    return made;
}

const bool kSoundLoaderRegistered = [] {
    AssetLibrary::RegisterLoader(
        AudioClip::kAssetKind,
        [](World& world, const std::string& name, const json* definition, std::string& error) -> std::unique_ptr<Asset> {
            if (definition) return AudioClip::FromDefinition(*definition, world.contentDir(), error);
            return AudioClip::FromContent(world.contentDir(), name, error);
        });
    return true;
}();

}  // namespace

size_t AudioClip::soundsSynthesised() {
    auto& made = MadeSounds();
    std::lock_guard lock(made.mutex);
    return made.synthesised;
}

// Clips already made keep their samples through their own shared pointers, and the synthesis count
// is not reset.
void AudioClip::ForgetMadeSounds() {
    auto& made = MadeSounds();
    std::lock_guard lock(made.mutex);
    made.samples.clear();
}

std::unique_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& bytes, std::string& error) {
    const uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Walks the chunks from just after the 12-byte header, taking "fmt " and "data" in either
    // order and stepping over others. The loop condition guarantees that a chunk's 8-byte header
    // can be read.
    for (size_t pos = 12; pos + 8 <= n;) {
        uint32_t size = U32(d + pos + 4);
        const uint8_t* body = d + pos + 8;
        size_t available = n - pos - 8;
        if (size > available) size = static_cast<uint32_t>(available);  // tolerate a short last chunk
        // `size` is already cut to the bytes left, so this test also keeps the reads up to offset
        // 15 inside the file.
        if (std::memcmp(d + pos, "fmt ", 4) == 0 && size >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // extensible: the sub-format
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            data = body;
            dataSize = size;
        }
        // Chunks are padded to an even length: a 5-byte body advances 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!data || channels == 0) {
        error = "no \"fmt \" or \"data\" chunk";
        return nullptr;
    }
    if (channels > 2 || rate < 1000 || rate > 192000) {
        error = "only mono or stereo at 1000 to 192000 Hz";
        return nullptr;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floats = format == 3 && bits == 32;
    if (!pcm && !floats) {
        error = "only PCM (8, 16, 24, 32-bit) or 32-bit float samples";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->sampleRate = static_cast<int>(rate);
    clip->channels = channels;
    const size_t bytesPer = static_cast<size_t>(bits / 8);
    // Drops a partial frame at the end: 11 bytes of 16-bit stereo hold 5 whole samples, so 2
    // frames, so 4 samples are kept. The format check above rules out a zero `bytesPer`.
    const size_t count = dataSize / bytesPer / static_cast<size_t>(channels) * static_cast<size_t>(channels);
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * bytesPer;
        int16_t v = 0;
        if (floats) {
            float f;
            std::memcpy(&f, s, 4);
            // Clamping comes before the conversion, since 1.5 would otherwise scale past the
            // int16_t range; it becomes 32767.
            v = static_cast<int16_t>(std::lround(Clamp(f, -1.0f, 1.0f) * 32767.0f));
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            v = static_cast<int16_t>((static_cast<int>(s[0]) - 128) << 8);
        } else {
            v = static_cast<int16_t>(U16(s + bytesPer - 2));  // the two most significant bytes
        }
        samples[i] = v;
    }
    clip->SetSamples(std::move(samples));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromOgg(const std::vector<uint8_t>& bytes, std::string& error) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    // The decoder allocates `output` with malloc, so both the failure path and the normal one must
    // free it. `frames` counts per channel; the sample total is frames times channels.
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output || channels < 1 || channels > 2) {
        if (output) std::free(output);
        error = "not an Ogg Vorbis file of one or two channels";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->SetSamples(std::vector<int16_t>(output, output + static_cast<size_t>(frames) * static_cast<size_t>(channels)));
    std::free(output);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromDefinition(const json& def, const std::string& contentDir, std::string& error) {
    if (def.is_object()) {
        if (auto file = def.find("file"); file != def.end()) {
            if (def.size() != 1 || !file->is_string() || !IsSafeName(file->get<std::string>())) {
                error = "\"file\" must be the plain name of a .wav or .ogg file in content/sounds, alone in its object";
                return nullptr;
            }
            return FromFileNamed(std::filesystem::path(contentDir) / "sounds" / file->get<std::string>(), error);
        }
    }
    auto clip = std::make_unique<AudioClip>();
    clip->sampleRate = kSynthSampleRate;
    clip->channels = 1;
    // Synthesis is deterministic, so each description is rendered once per process: a
    // reload of the house, or a second world, shares the samples made the first time.
    // A later run reads them back from the disk cache, when there is one.
    auto& made = MadeSounds();
    // The dump lists object keys in sorted order, so descriptions that differ only in key order or
    // spacing share one entry.
    const std::string key = def.dump();
    {
        // Held only for the lookup, so other threads are not blocked during disk reads or
        // rendering. Two threads may then render the same sound; emplace keeps the first result.
        std::lock_guard lock(made.mutex);
        if (auto it = made.samples.find(key); it != made.samples.end()) {
            clip->samples_ = it->second;
            return clip;
        }
    }
    std::vector<int16_t> samples;
    if (!SoundCache::Read(key, samples)) {
        if (!SynthesizeSound(def, samples, error)) return nullptr;
        SoundCache::Write(key, samples);
        // This lock ends with the if block; the mutex is not recursive, so still holding it at the
        // next lock would deadlock.
        std::lock_guard lock(made.mutex);
        ++made.synthesised;
    }
    clip->SetSamples(std::move(samples));
    std::lock_guard lock(made.mutex);
    made.samples.emplace(key, clip->samples_);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromContent(const std::string& contentDir, const std::string& name,
                                                  std::string& error) {
    if (!IsSafeName(name)) {
        error = "sound name \"" + name + "\" is not a plain file name";
        return nullptr;
    }
    const std::filesystem::path dir = std::filesystem::path(contentDir) / "sounds";
    // The first file that exists decides: .wav, then .ogg, then the .json description. One that
    // fails to decode is an error, not a reason to try the next.
    for (const char* ext : {".wav", ".ogg"}) {
        std::filesystem::path path = dir / (name + ext);
        if (std::filesystem::exists(path)) return FromFileNamed(path, error);
    }
    std::filesystem::path synth = dir / (name + ".json");
    std::ifstream in(synth);
    if (!in) {
        error = "no sound \"" + name + "\" (define it under \"assets\": {\"sound\": {...}} or add " +
                (dir / (name + ".wav")).string() + " or " + synth.string() + ")";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    json def;
    if (std::string problem; !json_text::Parse(text.str(), def, problem)) {
        error = synth.string() + ": " + problem;
        return nullptr;
    }
    // The description may itself be a "file" object, so a name can stand for a sound file with
    // another name.
    auto clip = FromDefinition(def, contentDir, error);
    if (!clip) error = synth.string() + ": " + error;
    return clip;
}

}  // namespace morva
