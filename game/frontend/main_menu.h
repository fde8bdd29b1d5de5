// The main menu's buttons: starting the game from the menu scene.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/controls.h"

namespace morva {

// Starts the game scene when its button is clicked (once: the press is then ignored).
class ClickContinueButton : public Behaviour {
public:
    bool buttonPressed = false;
    Ref<GameObject> LoadingScreen;
    Ref<Button> button;

    void Start() override;
    // What a click does: load "Scene", show the loading screen, hide the button.
    void TaskOnClick();

    static void Reflect(TypeBuilder<ClickContinueButton>& t) {
        t.Field("buttonPressed", &ClickContinueButton::buttonPressed)
            .Field("LoadingScreen", &ClickContinueButton::LoadingScreen)
            .Field("button", &ClickContinueButton::button);
    }
};

}  // namespace morva
