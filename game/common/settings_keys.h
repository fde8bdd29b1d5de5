// The keys of the settings store and the game modes they hold. Every script
// names a key through these constants, so a misspelt key is a compile error.
#pragma once

#include <optional>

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
// Screen brightness in percent (50 to 200; 0, never written, is the default 100).
inline constexpr const char* brightness = "brightness";
// 1 once the player has been shown the controls line of the first minute.
inline constexpr const char* controlsShown = "controlsShown";
}  // namespace keys

// Difficulty modes as "DiffData" stores them.
enum class Mode { Normal = 0, Easy = 1, Hard = 2, Extreme = 3, Practice = 4 };

// The stored difficulty; empty when the store holds a number that is no mode (a hand-edited or
// damaged store), which every script treats as none of the modes.
inline std::optional<Mode> StoredMode() {
    const int stored = GetSetting(keys::DiffData);
    if (stored < static_cast<int>(Mode::Normal) || stored > static_cast<int>(Mode::Practice)) return std::nullopt;
    return static_cast<Mode>(stored);
}
inline bool IsMode(Mode mode) { return StoredMode() == mode; }
// Stores the difficulty the player chose.
inline void StoreMode(Mode mode) { SetSetting(keys::DiffData, static_cast<int>(mode)); }
inline bool NightmareOn() { return GetSetting(keys::NightMareOnOff) == 1; }

// Look sensitivity from the store: the slider's range is 10 to 600; 0 or
// anything outside it (a broken or hand-edited store) reads as the default 150.
inline float StoredSensitivity() {
    int v = GetSetting(keys::slideData);
    return v >= 10 && v <= 600 ? static_cast<float>(v) : 150.0f;
}

// Brightness from the store as a factor: 1.0 when never set, else the stored
// percent clamped to 50..200 (a hand-edited store cannot blind or black out the view).
inline float StoredBrightness() {
    int v = GetSetting(keys::brightness);
    if (v == 0) return 1.0f;
    return static_cast<float>(v < 50 ? 50 : (v > 200 ? 200 : v)) / 100.0f;
}

// Stores a brightness factor (the options' slider), clamped to 0.5..2.0.
inline void StoreBrightness(float factor) {
    float percent = factor * 100.0f;
    percent = percent < 50 ? 50 : (percent > 200 ? 200 : percent);
    SetSetting(keys::brightness, static_cast<int>(percent + 0.5f));
}

}  // namespace morva
