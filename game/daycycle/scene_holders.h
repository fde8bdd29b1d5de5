// Small holders that keep their object alive across scene loads, and the
// look-sensitivity holder the player's look script reads.
#pragma once

#include "engine/core/registry.h"

namespace morva {

// Keeps its object across scene loads as soon as it comes to life.
class BetweenScenesValues : public Behaviour {
public:
    void Awake() override;
};

class gameOverScenes : public Behaviour {
public:
    void Awake() override;
};

// An older sensitivity holder: it only keeps its object; nothing reads its value.
class SaveSensitivityData : public Behaviour {
public:
    float sliderValue = 150;

    void Awake() override;

    static void Reflect(TypeBuilder<SaveSensitivityData>& t) { t.Field("sliderValue", &SaveSensitivityData::sliderValue); }
};

// Holds the look sensitivity across scenes: loaded from "slideData" when it starts.
class saveSensitivityData : public Behaviour {
public:
    float sliderValue = 150;

    void Start() override;
    // Reads "slideData" into sliderValue (150 when unset or out of range).
    void LoadFromStore();

    static void Reflect(TypeBuilder<saveSensitivityData>& t) { t.Field("sliderValue", &saveSensitivityData::sliderValue); }
};

}  // namespace morva
