// Morva's reactions to what the player does to her, and the short messages they show.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/graphics.h"

namespace morva {

// A message image shown for 5 s each time `textOnOff` is set.
class MorvaGoneText : public Behaviour {
public:
    bool textOnOff = false;
    float timer = 0;
    Ref<Graphic> text;  // the message (an image or a text)

    void Update() override;

    static void Reflect(TypeBuilder<MorvaGoneText>& t) {
        t.Field("textOnOff", &MorvaGoneText::textOnOff).Field("timer", &MorvaGoneText::timer).Field("text", &MorvaGoneText::text);
    }
};

}  // namespace morva
