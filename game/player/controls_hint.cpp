#include "game/player/controls_hint.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/graphics.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/player/fps_controller.h"

namespace morva {

namespace {
constexpr float kFadeInSeconds = 0.4f;
constexpr float kFadeOutSeconds = 0.8f;
}  // namespace

void controlsHint::Start() {
    if (GetSetting(keys::controlsShown) == 1) return;
    StartRoutine(ShowOnce());
}

// Waits for the player's first chance to move, then shows the line until the time is up or they walk.
Routine controlsHint::ShowOnce() {
    // 1. The player is up and may walk.
    while (!PlayerCanMove()) co_await NextFrame();
    // 2. Remembered at once: a game quit while it shows does not show it again.
    SetSetting(keys::controlsShown, 1);
    // 3. The line for the input in use fades in.
    Text* text = ComponentOf<Text>(line, *this);
    if (!text) co_return;
    ShowTextForInputInUse();
    text->SetAlpha(0);
    line->SetActive(true);
    text->CrossFadeAlpha(1, kFadeInSeconds);
    // 4. Until the time is up or the first step; a switch of input (a finger, a controller) changes the line.
    for (float shown = 0; shown < seconds && !PlayerMoved(); shown += Time::deltaTime()) {
        ShowTextForInputInUse();
        co_await NextFrame();
    }
    // 5. It fades out and goes.
    text->CrossFadeAlpha(0, kFadeOutSeconds);
    co_await Wait(kFadeOutSeconds);
    SetActive(line, false, *this);
}

bool controlsHint::PlayerCanMove() const {
    GameObject* body = player.get();
    if (!body || !body->activeInHierarchy()) return false;
    auto* controller = body->GetComponent<FPSControllerNEW>();
    return controller && controller->isActiveAndEnabled() && controller->forwardSpeed > 0;
}

bool controlsHint::PlayerMoved() const {
    Input& input = world().GetModule<Input>();
    return std::fabs(input.GetAxis(Axis::kVertical)) > 0 || std::fabs(input.GetAxis(Axis::kHorizontal)) > 0;
}

void controlsHint::ShowTextForInputInUse() {
    Text* text = line ? line->GetComponent<Text>() : nullptr;
    if (!text) return;
    const std::string* wanted = &keyboardText;
    switch (world().GetModule<Input>().device()) {
        case InputDevice::KeyboardMouse: wanted = &keyboardText; break;
        case InputDevice::Gamepad: wanted = &gamepadText; break;
        case InputDevice::Touch: wanted = &touchText; break;
    }
    if (text->text() != *wanted) text->SetText(*wanted);
}

void controlsHint::Reflect(TypeBuilder<controlsHint>& t) {
    t.Field("line", &controlsHint::line)
        .Field("player", &controlsHint::player)
        .Field("seconds", &controlsHint::seconds)
        .Field("keyboardText", &controlsHint::keyboardText)
        .Field("gamepadText", &controlsHint::gamepadText)
        .Field("touchText", &controlsHint::touchText);
}

MORVA_REGISTER(controlsHint, Behaviour)

}  // namespace morva
