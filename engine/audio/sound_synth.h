// The sound synthesiser: noise bursts, tones, creaks and thumps shaped by an
// envelope, from a short JSON description. Deterministic (seeded noise).
//
// Every voice takes:
//   "synth": "tone" | "noise" | "creak" | "thump"
//   "seconds": length (required, 0 < seconds <= 30)
//   "volume": peak level 0..1 (default 0.8)
//   "attack", "decay", "release": seconds of the envelope's ramps; "sustain": level 0..1 after the decay
//   "frequency", "frequencyEnd": Hz at the start and the end (tone, creak, thump)
//   "wave": "sine" | "square" | "saw" | "triangle" (tone; default sine)
//   "lowpass": cut-off in Hz (noise, creak)
//   "seed": whole number for the noise
// or "layers": [voice, ...] mixed together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace morva {

constexpr int kSynthSampleRate = 22050;

// Renders a description to mono 16-bit samples at kSynthSampleRate; false and `error` when it is broken.
bool SynthesizeSound(const nlohmann::json& description, std::vector<int16_t>& samples, std::string& error);

}  // namespace morva
