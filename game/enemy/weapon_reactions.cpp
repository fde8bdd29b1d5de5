#include "game/enemy/weapon_reactions.h"

#include "engine/core/world.h"

namespace morva {

void MorvaGoneText::Update() {
    if (!textOnOff) return;
    if (text) text->SetEnabled(true);
    timer += Time::deltaTime();
    if (timer > 5.0f) {
        textOnOff = false;
        timer = 0;
        if (text) text->SetEnabled(false);
    }
}

MORVA_REGISTER(MorvaGoneText, Behaviour)

}  // namespace morva
