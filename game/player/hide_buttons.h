// The hide buttons: under the three beds, in the two coffins. Pressing one
// hides the player there; the day end lets them out again.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class bedButton : public Behaviour {
public:
    // The player hides here now.
    bool PlayerHiding = false;

    static void Reflect(TypeBuilder<bedButton>& t) { t.Field("PlayerHiding", &bedButton::PlayerHiding); }
};
class bedButton2 : public bedButton {};
class bedButton3 : public bedButton {};

class coffinButton : public Behaviour {
public:
    bool PlayerHiding = false;

    static void Reflect(TypeBuilder<coffinButton>& t) { t.Field("PlayerHiding", &coffinButton::PlayerHiding); }
};
class coffinButtonBackyard : public coffinButton {};

}  // namespace morva
