// Shared by the sound tests: the synthesiser's samples for a description.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_synth.h"

namespace morva::testing {

// The samples `description` synthesises; the test fails if it is refused.
inline std::vector<int16_t> Synth(const nlohmann::json& description) {
    std::vector<int16_t> samples;
    std::string error;
    EXPECT_TRUE(SynthesizeSound(description, samples, error)) << error;
    return samples;
}

}  // namespace morva::testing
