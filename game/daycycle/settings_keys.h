// The keys of the settings store and the game modes they hold. Every script
// names a key through these constants, so a misspelt key is a compile error.
#pragma once

#include "engine/core/settings.h"

namespace morva {

namespace keys {
inline constexpr const char* DiffData = "DiffData";
inline constexpr const char* fogOnExtreme = "fogOnExtreme";
inline constexpr const char* fogOnOff = "fogOnOff";
inline constexpr const char* twoLocksOnOff = "twoLocksOnOff";
inline constexpr const char* NightMareOnOff = "NightMareOnOff";
inline constexpr const char* musikOnOff = "musikOnOff";
inline constexpr const char* slideData = "slideData";
inline constexpr const char* graphSettings = "graphSettings";
inline constexpr const char* randomNR = "randomNR";
inline constexpr const char* DiffGOsceneData = "DiffGOsceneData";
inline constexpr const char* teddyInPlace = "teddyInPlace";
inline constexpr const char* MenuKey = "MenuKey";
inline constexpr const char* QuitSniff = "QuitSniff";
inline constexpr const char* GDPRoption = "GDPRoption";
}  // namespace keys

// Difficulty modes as "DiffData" stores them.
enum class Mode { Normal = 0, Easy = 1, Hard = 2, Extreme = 3, Practice = 4 };

// The stored difficulty value (may be outside the modes: readers test for the listed values only).
inline int StoredMode() { return GetSetting(keys::DiffData); }
inline bool IsMode(Mode mode) { return StoredMode() == static_cast<int>(mode); }
inline bool NightmareOn() { return GetSetting(keys::NightMareOnOff) == 1; }

// Look sensitivity from the store: the slider's range is 10 to 600; 0 or
// anything outside it (a broken or hand-edited store) reads as the default 150.
inline float StoredSensitivity() {
    int v = GetSetting(keys::slideData);
    return v >= 10 && v <= 600 ? static_cast<float>(v) : 150.0f;
}

}  // namespace morva
