/*
 * Carries out the two small effects on an object's own component, a clip played or a body
 * released, and warns instead of failing when that component is absent.
 */
#include "game/escape/lock_effects.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/common/scene_refs.h"

namespace morva {

void PlayOn(GameObject& object, const char* clip) {
    if (auto* clips = object.GetComponent<Animation>())
        clips->Play(clip);
    else
        Log::WarnOnce("\"" + object.name() + "\" has no animation to play \"" + clip + "\"");
}

void PlayOn(const Ref<GameObject>& object, const char* clip, const Behaviour& owner) {
    // Present rules out a missing object first, because the overload above takes a reference and
    // cannot check.
    if (GameObject* o = Present(object, owner)) PlayOn(*o, clip);
}

void Fall(GameObject& object) {
    if (auto* body = object.GetComponent<Rigidbody>())
        body->SetKinematic(false);
    else
        Log::WarnOnce("\"" + object.name() + "\" has no rigid body to fall with");
}

}  // namespace morva
