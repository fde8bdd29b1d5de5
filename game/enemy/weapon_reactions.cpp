#include "game/enemy/weapon_reactions.h"

#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_controller.h"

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

// ---- Morva's reactions to weapons and traps ----
// Her controller calls these from its physics step; the knock-out flags already
// make her inert everywhere. The take-outs, the sauna and the pepper blindness
// are not built yet: the dispatch, the sauna step and the take-out sequences do nothing.

void EnemyAIMorva::StepHitDispatch() {}

void EnemyAIMorva::StepSaunaAndPepper(float dt) { (void)dt; }

Routine EnemyAIMorva::morvaHitByArrow() { co_return; }

void EnemyAIMorva::morvaHitByCar() {}

void EnemyAIMorva::morvaHitByGun() {}

Routine EnemyAIMorva::morvaFreeze() { co_return; }

// Stops her and plays the pepper-hit clip.
void EnemyAIMorva::morvaHitByPepper() {
    SetAgentSpeed(0);
    if (auto* anim = ComponentOf<Animation>(animationHolder, *this)) anim->CrossFade("pepperHit", 0.3f);
}

// The pepper-hit clip has ended: she walks on to a new patrol point.
void EnemyAIMorva::pepperAnimDone() { newNav(); }

}  // namespace morva
