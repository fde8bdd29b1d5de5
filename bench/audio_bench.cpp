// Cost of the audio module's frame with 64 voices sounding (looping sources
// that follow moving objects, and overlapping one-shots), on whatever device
// opens (the null device when headless).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"

namespace morva {
namespace {

void BM_Mix64Voices(benchmark::State& state) {
    World world;
    std::string error;
    auto clip = AudioClip::FromDefinition(nlohmann::json::parse(R"({"synth": "creak", "seconds": 2})"), "", error);
    clip->SetName("loop");
    auto* looped = static_cast<AudioClip*>(world.assets().Add("sound", std::move(clip)));
    world.CreateObject("Main Camera")->AddComponent<AudioListener>();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 48; ++i) {
        auto* s = world.CreateObject("Source" + std::to_string(i))->AddComponent<AudioSource>();
        s->SetClip(looped);
        s->SetLoop(true);
        s->SetSpatial(true);
        s->Play();
        sources.push_back(s);
    }
    for (int i = 0; i < 16; ++i) sources[static_cast<size_t>(i)]->PlayOneShot(looped);
    auto& audio = world.GetModule<AudioSystem>();
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (size_t i = 0; i < sources.size(); ++i)
            sources[i]->transform().SetPosition({std::sin(t + i) * 5, 0, std::cos(t + i) * 5});
        world.Step(0.02f);
        // Keep 64 voices: the one-shots are renewed as they end.
        for (int i = audio.voiceCount(); i < 64; ++i) sources[static_cast<size_t>(i % 48)]->PlayOneShot(looped);
        audio.ClearPlayLog();
    }
    state.counters["voices"] = audio.voiceCount();
}
BENCHMARK(BM_Mix64Voices);

}  // namespace
}  // namespace morva
