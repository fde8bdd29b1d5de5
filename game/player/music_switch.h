// The background music's on/off switch: "musikOnOff" 0 plays it, 1 keeps it silent.
#pragma once

#include "engine/core/registry.h"

namespace morva {

// Sits on the music's own audio source.
class stopMusik : public Behaviour {
public:
    bool musicOnOff = true;

    // Plays the music unless the store says it is switched off.
    void Start() override;
    // Switches the music on and stores it.
    void turnOn();
    // Switches the music off and stores it.
    void turnOff();

    static void Reflect(TypeBuilder<stopMusik>& t) {
        t.Field("musicOnOff", &stopMusik::musicOnOff)
            .Method("turnOn", &stopMusik::turnOn)
            .Method("turnOff", &stopMusik::turnOff);
    }
};

}  // namespace morva
