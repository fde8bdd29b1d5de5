// Sound clips: the "sound" assets that sources and one-shots play. A clip
// named NAME comes from the scene's inline definition, or else from
// content/sounds/NAME.wav, NAME.ogg or NAME.json (a synthesis description),
// so that every sound the game names exists without recorded files:
//
//   "doorCreak": { "synth": "creak", "seconds": 0.9, "frequency": 70, "volume": 0.7 }
//   "thud":      { "layers": [ { "synth": "thump", "seconds": 0.3 },
//                              { "synth": "noise", "seconds": 0.05, "lowpass": 1500 } ] }
//   "gunShot":   { "file": "gunShot.wav" }      // a file in content/sounds
//
// Synthesis is deterministic: the same description always gives the same samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset.h"

namespace morva {

class AudioClip : public Asset {
public:
    static constexpr const char* kAssetKind = "sound";

    int sampleRate = 22050;
    int channels = 1;

    // The samples, interleaved by channel. Clips made from the same description share one copy.
    const std::vector<int16_t>& samples() const { return *samples_; }
    // Gives the clip its own samples.
    void SetSamples(std::vector<int16_t> samples);

    // Length in seconds.
    float length() const;
    size_t frameCount() const { return channels > 0 ? samples_->size() / static_cast<size_t>(channels) : 0; }

    // Decodes a RIFF WAVE file (PCM 8/16/24/32-bit or 32-bit float, mono or stereo).
    static std::unique_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, std::string& error);
    // Decodes an Ogg Vorbis file.
    static std::unique_ptr<AudioClip> FromOgg(const std::vector<uint8_t>& bytes, std::string& error);
    // Builds a clip from a definition: a synthesis description or {"file": "NAME.wav"}.
    static std::unique_ptr<AudioClip> FromDefinition(const nlohmann::json& definition, const std::string& contentDir,
                                                     std::string& error);
    // Looks for content/sounds/NAME.wav, .ogg, then .json.
    static std::unique_ptr<AudioClip> FromContent(const std::string& contentDir, const std::string& name,
                                                  std::string& error);

    // How many descriptions this process has rendered (rather than found made or read from the disk cache).
    static size_t soundsSynthesised();
    // Lets go of the samples this process has made; clips keep theirs, and new clips make or read them again.
    static void ForgetMadeSounds();

private:
    std::shared_ptr<const std::vector<int16_t>> samples_ = std::make_shared<const std::vector<int16_t>>();
};

}  // namespace morva
