#include "game/frontend/main_menu.h"

#include "engine/core/world.h"
#include "game/common/scene_refs.h"

namespace morva {

void ClickContinueButton::Start() {
    if (Button* b = Present(button, "ClickContinueButton.button")) {
        Ref<ClickContinueButton> self(this);
        b->AddClickHandler([self] {
            if (self) self->TaskOnClick();
        });
    }
}

void ClickContinueButton::TaskOnClick() {
    if (buttonPressed) return;
    LoadScene("Scene");
    SetActive(LoadingScreen, true, "LoadingScreen");
    if (Button* b = button.get()) b->gameObject().SetActive(false);
}

MORVA_REGISTER(ClickContinueButton, Behaviour)

}  // namespace morva
