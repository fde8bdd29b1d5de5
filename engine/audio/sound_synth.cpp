/*
 * Turns a JSON description into samples in two stages: all voices are parsed and checked first,
 * and only then rendered. SynthesizeSound gathers one Voice, or one per layer, through ReadVoice;
 * Render then adds each into a shared float buffer, which is clamped and converted to 16 bits at
 * the end. Each Render call seeds its own generator, so a layer's noise does not depend on its
 * neighbours. The order of random draws inside Render shapes the output, so reordering them
 * changes existing sounds.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace morva {

using nlohmann::json;

namespace {

// Bounds the buffer as well: 30 s at 22050 Hz is 661500 samples.
constexpr float kMaxSeconds = 30;
constexpr double kTwoPi = 6.283185307179586;

struct Voice {
    std::string synth;
    float seconds = 0;
    float volume = 0.8f;
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.05f;
    // A frequencyEnd of -1 means "not given"; ReadVoice replaces it before Render sees the voice.
    float frequency = 0, frequencyEnd = -1;
    std::string wave = "sine";
    // 0 means no filtering.
    float lowpass = 0;
    uint64_t seed = 1;
};

// Returns an error text, or an empty one on success. A missing key leaves `out` alone, so the
// default already in it stands.
std::string ReadNumber(const json& d, const char* key, float& out, float lo, float hi) {
    auto it = d.find(key);
    if (it == d.end()) return {};
    if (!it->is_number()) return std::string("\"") + key + "\" must be a number";
    float v = it->get<float>();
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(v >= lo && v <= hi))
        return std::string("\"") + key + "\" must be from " + std::to_string(lo) + " to " + std::to_string(hi);
    out = v;
    return {};
}

// Fills `v` from one voice object and returns an error text, or an empty one on success. The
// kind's defaults go in before the numbers are read, so that keys in the description override
// them.
std::string ReadVoice(const json& d, Voice& v) {
    static const char* kKeys[] = {"synth", "seconds", "volume", "attack", "decay", "sustain", "release",
                                  "frequency", "frequencyEnd", "wave", "lowpass", "seed"};
    // Unknown keys are errors, so a misspelt one is reported instead of silently leaving a default
    // in place.
    for (auto it = d.begin(); it != d.end(); ++it)
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
            std::end(kKeys))
            return "unknown key \"" + it.key() +
                   "\" (synth, seconds, volume, attack, decay, sustain, release, frequency, frequencyEnd, wave, lowpass, seed)";
    auto s = d.find("synth");
    if (s == d.end() || !s->is_string()) return "\"synth\" must be \"tone\", \"noise\", \"creak\" or \"thump\"";
    v.synth = s->get<std::string>();
    if (v.synth != "tone" && v.synth != "noise" && v.synth != "creak" && v.synth != "thump")
        return "\"synth\" must be \"tone\", \"noise\", \"creak\" or \"thump\", not \"" + v.synth + "\"";
    // Defaults that make each kind sound like itself.
    if (v.synth == "tone") v.frequency = 440;
    if (v.synth == "creak") { v.frequency = 80; v.lowpass = 2500; v.attack = 0.05f; v.release = 0.15f; }
    // With sustain 0 the thump dies by itself: unless overridden, it is silent from 0.252 s
    // (attack plus decay) however long `seconds` is.
    if (v.synth == "thump") { v.frequency = 110; v.frequencyEnd = 40; v.attack = 0.002f; v.decay = 0.25f; v.sustain = 0; v.release = 0.02f; }
    if (!d.contains("seconds")) return "\"seconds\" is required";
    std::string err;
    if (!(err = ReadNumber(d, "seconds", v.seconds, 0.001f, kMaxSeconds)).empty()) return err;
    if (!(err = ReadNumber(d, "volume", v.volume, 0, 1)).empty()) return err;
    if (!(err = ReadNumber(d, "attack", v.attack, 0, kMaxSeconds)).empty()) return err;
    if (!(err = ReadNumber(d, "decay", v.decay, 0, kMaxSeconds)).empty()) return err;
    if (!(err = ReadNumber(d, "sustain", v.sustain, 0, 1)).empty()) return err;
    if (!(err = ReadNumber(d, "release", v.release, 0, kMaxSeconds)).empty()) return err;
    if (!(err = ReadNumber(d, "frequency", v.frequency, 1, 10000)).empty()) return err;
    if (!(err = ReadNumber(d, "frequencyEnd", v.frequencyEnd, 1, 10000)).empty()) return err;
    if (!(err = ReadNumber(d, "lowpass", v.lowpass, 20, 11000)).empty()) return err;
    if (auto w = d.find("wave"); w != d.end()) {
        if (!w->is_string()) return "\"wave\" must be \"sine\", \"square\", \"saw\" or \"triangle\"";
        v.wave = w->get<std::string>();
        if (v.wave != "sine" && v.wave != "square" && v.wave != "saw" && v.wave != "triangle")
            return "\"wave\" must be \"sine\", \"square\", \"saw\" or \"triangle\", not \"" + v.wave + "\"";
    }
    if (auto sd = d.find("seed"); sd != d.end()) {
        if (!sd->is_number_integer()) return "\"seed\" must be a whole number";
        // A negative seed wraps to a large unsigned value, so -1 and 1 remain different seeds.
        v.seed = static_cast<uint64_t>(sd->get<int64_t>());
    }
    // Must follow both frequency reads: a tone given only 600 Hz then holds 600, while a thump
    // keeps its default end of 40.
    if (v.frequencyEnd < 0) v.frequencyEnd = v.frequency;
    return {};
}

// Attack, decay to the sustain level, hold, release to silence at the end.
float Envelope(const Voice& v, float t) {
    // The > 0 tests keep zero-length ramps from dividing by zero. With attack 0.1, decay 0.2 and
    // sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75.
    float level;
    if (v.attack > 0 && t < v.attack) level = t / v.attack;
    else if (v.decay > 0 && t < v.attack + v.decay) level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    else level = v.sustain;
    float untilEnd = v.seconds - t;
    // Scales the level instead of replacing it, so a release that overlaps the attack still ends
    // in silence. A 0.1 s creak with its default ramps peaks at 0.05 / 0.15, about a third.
    if (v.release > 0 && untilEnd < v.release) level *= std::max(0.0f, untilEnd / v.release);
    return level;
}

float Wave(const std::string& wave, double phase) {  // phase in cycles
    // Keeps only the fraction of the cycle. The triangle, for example, runs from -1 at 0 through 0
    // at 0.25 to 1 at 0.5, then back down.
    double p = phase - std::floor(phase);
    if (wave == "square") return p < 0.5 ? 1.0f : -1.0f;
    if (wave == "saw") return static_cast<float>(2 * p - 1);
    if (wave == "triangle") return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    return static_cast<float>(std::sin(kTwoPi * p));
}

// One-pole low-pass: each sample moves a fraction of the way to the input.
struct LowPass {
    float alpha = 1, state = 0;
    // A cutoff of 0 leaves alpha at 1, which passes the input through. At 2500 Hz, alpha comes to
    // about 0.42.
    explicit LowPass(float cutoff) {
        if (cutoff > 0) {
            float rc = 1.0f / (static_cast<float>(kTwoPi) * cutoff);
            float dt = 1.0f / kSynthSampleRate;
            alpha = dt / (rc + dt);
        }
    }
    // State carries over between calls, so samples must arrive in order and each voice needs its
    // own filter.
    float operator()(float x) { return state += alpha * (x - state); }
};

// Mixes one voice into `out` from time zero. The buffer grows but never shrinks, so the mix ends
// up as long as its longest voice.
void Render(const Voice& v, std::vector<float>& out) {
    const size_t n = static_cast<size_t>(std::lround(v.seconds * kSynthSampleRate));
    if (out.size() < n) out.resize(n, 0.0f);
    Random random(v.seed);
    LowPass filter(v.lowpass);
    double phase = 0;
    // Creak: stick-slip of wood, a buzzing saw whose pitch and grip wander.
    float wobble = 0, wobbleTarget = 0, grip = 0;
    double gripPhase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSynthSampleRate;
        const float k = v.seconds > 0 ? t / v.seconds : 0;
        float f;
        // Equal ratios in equal times: 110 to 40 Hz passes about 66 Hz halfway, where a straight
        // line would give 75. The frequency is at least 1 here, so the division holds.
        if (v.synth == "thump") f = v.frequency * std::pow(v.frequencyEnd / v.frequency, k);  // falls fast, like a drum
        else f = LerpF(v.frequency, v.frequencyEnd, k);
        float s = 0;
        if (v.synth == "tone") {
            s = Wave(v.wave, phase);
        } else if (v.synth == "noise") {
            s = filter(random.Range(-1.0f, 1.0f));
        } else if (v.synth == "creak") {
            // A new target about every 23 ms; wobble eases towards it by 0.2% a sample, so the
            // pitch drifts smoothly and stays within a quarter of its base.
            if (i % 512 == 0) wobbleTarget = random.Range(-0.25f, 0.25f);
            wobble += (wobbleTarget - wobble) * 0.002f;
            f *= 1 + wobble;
            // Between 7.5 and 10.5 grips a second, as wobble stays within 0.25 of zero.
            gripPhase += (9.0 + 6.0 * wobble) / kSynthSampleRate;
            if (gripPhase >= 1) {
                gripPhase -= 1;
                // Each slip gets a random strength. Grip is 0 until the first wrap, roughly 0.1 s
                // in, so the creak opens at its 0.3 base level.
                grip = random.Range(0.4f, 1.0f);
            }
            float pulse = static_cast<float>(std::exp(-6.0 * gripPhase)) * grip;
            s = filter(Wave("saw", phase) * (0.3f + 0.7f * pulse) + random.Range(-0.08f, 0.08f));
        } else {  // thump
            // A noise click, fading out over the first 10 ms, marks the strike.
            s = Wave("sine", phase) + (t < 0.01f ? random.Range(-0.5f, 0.5f) * (1 - t / 0.01f) : 0.0f);
        }
        // Summing f per sample, rather than multiplying it by t, keeps the waveform unbroken while
        // the pitch moves.
        phase += static_cast<double>(f) / kSynthSampleRate;
        out[i] += s * v.volume * Envelope(v, t);
    }
}

}  // namespace

// Rendering starts only once every voice has parsed, so `samples` is unchanged on failure.
bool SynthesizeSound(const json& description, std::vector<int16_t>& samples, std::string& error) {
    if (!description.is_object()) {
        error = "a synthesised sound must be an object with \"synth\" and \"seconds\", or \"layers\"";
        return false;
    }
    std::vector<Voice> voices;
    if (auto layers = description.find("layers"); layers != description.end()) {
        if (description.size() != 1 || !layers->is_array() || layers->empty()) {
            error = "\"layers\" must be a non-empty array of voices, alone in its object";
            return false;
        }
        for (size_t i = 0; i < layers->size(); ++i) {
            Voice v;
            if (!(*layers)[i].is_object()) {
                error = "layer " + std::to_string(i) + ": expected an object with \"synth\" and \"seconds\"";
                return false;
            }
            // Layers cannot nest: "layers" inside a voice is an unknown key.
            if (auto err = ReadVoice((*layers)[i], v); !err.empty()) {
                error = "layer " + std::to_string(i) + ": " + err;
                return false;
            }
            voices.push_back(v);
        }
    } else {
        Voice v;
        if (auto err = ReadVoice(description, v); !err.empty()) {
            error = err;
            return false;
        }
        voices.push_back(v);
    }
    std::vector<float> mix;
    for (const Voice& v : voices) Render(v, mix);
    samples.resize(mix.size());
    // Layers can add up past full scale: two at 0.8 may reach 1.6, which is clamped to 1 and
    // stored as 32767.
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(Clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    return true;
}

}  // namespace morva
