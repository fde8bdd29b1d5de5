// The player's footsteps and head-bob: the camera's head-bob clip runs while
// the player walks, and its footfall events call `step`, which plays a
// footstep for the surface under the feet (gravel, water, concrete, or the
// sticky concrete of nightmare mode).
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"

namespace morva {

class Animation;

class Footsteps : public Behaviour {
public:
    // The clip that stops the head-bob while it plays.
    static constexpr const char* kHurtClip = "playerHurt";

    std::vector<Ref<AudioClip>> footstepConcrete;
    std::vector<Ref<AudioClip>> footstepConcreteSticky;
    std::vector<Ref<AudioClip>> footstepGrus;
    std::vector<Ref<AudioClip>> footstepWater;
    // Written by the controller every physics step: the body moves, and what it walks on.
    bool isWalking = true;
    bool walkGrus = false;
    bool walkWater = false;
    // Carries the head-bob clips.
    Ref<GameObject> headBob;
    // Day flags select the head-bob clip; the day start sets them.
    bool day2 = false;
    bool day3 = false;

    // One footfall: a random clip of the surface's list, at full volume.
    void step();
    // Runs the day's head-bob while the body moves (not while the hurt clip plays).
    void walk();
    // Silences the footsteps and stops the head-bob.
    void stopwalk();

    // The head-bob clip of the current day.
    const char* HeadBobClip() const;

    static void Reflect(TypeBuilder<Footsteps>& t);

private:
    Animation* HeadBobAnimation() const;
};

}  // namespace morva
