/*
 * Turns the flags written by the player controller into footstep sounds and a head-bob clip. The
 * walking flag gates both the sound in step() and the clip in walk(), while the surface flags only
 * choose the clip list. Sounds go through the AudioSource on this object, the animation through
 * the object in headBob.
 */
#include "game/player/footsteps.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/player/fps_controller.h"

namespace morva {

// day2 is tested first, so it wins when both day flags are set.
const char* Footsteps::HeadBobClip() const {
    if (day2) return FPSControllerNEW::kHeadBobDay2;
    if (day3) return FPSControllerNEW::kHeadBobDay3;
    return FPSControllerNEW::kHeadBob;
}

Animation* Footsteps::HeadBobAnimation() const { return ComponentOf<Animation>(headBob, *this); }

void Footsteps::step() {
    if (!isWalking) return;
    // Gravel outranks water, and both outrank nightmare mode: a step in water during the nightmare
    // still uses footstepWater.
    const std::vector<Ref<AudioClip>>* clips = &footstepConcrete;
    if (walkGrus) clips = &footstepGrus;
    else if (walkWater) clips = &footstepWater;
    else if (NightmareOn()) clips = &footstepConcreteSticky;
    auto* source = gameObject().GetComponent<AudioSource>();
    if (!source) {
        Log::WarnOnce("Footsteps on \"" + gameObject().name() + "\" has no audio source");
        return;
    }
    // An empty list plays nothing, a null clip in it neither.
    source->PlayRandomOneShot(*clips, 1.0f);
}

void Footsteps::walk() {
    Animation* anim = HeadBobAnimation();
    // Returning here skips the Stop as well as the Play, so the hurt clip is left to run
    // undisturbed.
    if (!anim || anim->IsPlaying(kHurtClip)) return;
    if (isWalking) anim->Play(HeadBobClip());
    else anim->Stop(HeadBobClip());
}

void Footsteps::stopwalk() {
    // Sound and animation are looked up separately, so one missing does not keep the other
    // running.
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->Stop();
    if (Animation* anim = HeadBobAnimation()) anim->Stop(HeadBobClip());
}

void Footsteps::Reflect(TypeBuilder<Footsteps>& t) {
    t.Field("footstepConcrete", &Footsteps::footstepConcrete)
        .Field("footstepConcreteSticky", &Footsteps::footstepConcreteSticky)
        .Field("footstepGrus", &Footsteps::footstepGrus)
        .Field("footstepWater", &Footsteps::footstepWater)
        .Field("isWalking", &Footsteps::isWalking)
        .Field("walkGrus", &Footsteps::walkGrus)
        .Field("walkWater", &Footsteps::walkWater)
        .Field("headBob", &Footsteps::headBob)
        .Field("day2", &Footsteps::day2)
        .Field("day3", &Footsteps::day3)
        .Method("step", &Footsteps::step)
        .Method("walk", &Footsteps::walk)
        .Method("stopwalk", &Footsteps::stopwalk);
}

MORVA_REGISTER(Footsteps, Behaviour)

}  // namespace morva
