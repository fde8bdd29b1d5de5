#include "game/player/input_controller.h"

#include <cfloat>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "game/common/scene_refs.h"
#include "game/player/footsteps.h"

namespace morva {

void InputController::Update() {
    auto* steps = ComponentOf<Footsteps>(footstepScriptHolder, *this);
    if (!steps) return;
    Input& input = world().GetModule<Input>();
    const bool pushed = std::fabs(input.GetAxis(Axis::kVertical)) > FLT_MIN ||
                        std::fabs(input.GetAxis(Axis::kHorizontal)) > FLT_MIN;
    if (pushed) steps->walk();
    else steps->stopwalk();
}

void FootstepScript::walk() { startWalking = true; }

// Stopping silences the steps but leaves a running interval to its end, so
// stopping and walking again never brings the next footfall forward.
void FootstepScript::stopwalk() {
    startWalking = false;
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->Stop();
}

// `step` is set while one footfall's interval runs, so a new one starts only
// when it is over: one footfall every `audioStepLengthWalk` seconds of walking.
void FootstepScript::Update() {
    if (startWalking && !step) {
        step = true;
        StartRoutine(WalkOnConcrete());
    }
}

Routine FootstepScript::WalkOnConcrete() {
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayRandomOneShot(footstepConcrete, 1.0f);
    co_await Wait(audioStepLengthWalk);
    step = false;
}

void FootstepScript::Reflect(TypeBuilder<FootstepScript>& t) {
    t.Field("footstepConcrete", &FootstepScript::footstepConcrete)
        .Field("audioStepLengthWalk", &FootstepScript::audioStepLengthWalk)
        .Field("step", &FootstepScript::step)
        .Field("startWalking", &FootstepScript::startWalking)
        .Method("walk", &FootstepScript::walk)
        .Method("stopwalk", &FootstepScript::stopwalk);
}

MORVA_REGISTER(InputController, Behaviour)
MORVA_REGISTER(FootstepScript, Behaviour)

}  // namespace morva
