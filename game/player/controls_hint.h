// The first minute: the first time the player can move, a short line of the
// controls for the input in use (keys and mouse, a controller, or touch),
// gone after a few seconds or at the first step; a settings key remembers it,
// so later days and later games never show it again.
#pragma once

#include <string>

#include "engine/core/registry.h"

namespace morva {

class controlsHint : public Behaviour {
public:
    // The line's object (a Text, off until shown).
    Ref<GameObject> line;
    // The player's body: the line waits until it is up and may walk.
    Ref<GameObject> player;
    // Seconds the line stays when the player does not move.
    float seconds = 8.0f;
    std::string keyboardText;
    std::string gamepadText;
    std::string touchText;

    void Start() override;

    static void Reflect(TypeBuilder<controlsHint>& t);

private:
    Routine ShowOnce();
    bool PlayerCanMove() const;
    bool PlayerMoved() const;
    void ShowTextForInputInUse();
};

}  // namespace morva
