// The app's first seconds: the studio logo on the splash scene, then the menu.
#pragma once

#include "engine/core/registry.h"

namespace morva {

// Shows the logo with a short glitch, then loads "Menu" (10.45 s in all).
class splashScreenStart : public Behaviour {
public:
    void Start() override;

    static void Reflect(TypeBuilder<splashScreenStart>&) {}

private:
    Routine ShowLogo();
};

}  // namespace morva
