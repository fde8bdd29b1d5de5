// The `Animation` component: plays named clips on its object and its
// children. Doors, drawers, the car, the player's camera and the enemies all
// move by it; the door scripts watch their own clips with IsPlaying.
//
// Rules scripts rely on:
//  - Play(name) stops the object's other clips; playing a clip that already
//    plays does not rewind it; a name with no clip is a no-op.
//  - IsPlaying(name) is true from the call on.
//  - A once-clip holds its last pose when it ends, then stops.
//  - Speed is per clip and persists until set again; it is read when the clip
//    is sampled, so a speed set in the same frame as a cross-fade applies.
//  - A negative speed runs the clip back from its current time and stops at
//    0 showing the first pose (speed -50 snaps back at once). A finished
//    clip played with a negative speed runs back from its end, whether the
//    speed was set before or after the Play in that frame.
//  - Events call a registered public operation of the scripts on this object
//    when sampling passes their time, once per pass, in either direction.
//  - Clips are sampled every frame after LateUpdate, on scaled time (they
//    halt at time scale 0).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace morva {

// Per-clip playback speeds, set in a scene as {"Walk": 0.9} or by scripts.
struct ClipSpeeds {
    std::vector<std::pair<std::string, float>> entries;
    // The speed of `clip` (1 when never set).
    float Get(std::string_view clip) const;
    void Set(std::string_view clip, float speed);
};

template <>
struct FieldTraits<ClipSpeeds> {
    static const FieldType* Get();
};

class Animation : public Component {
public:
    static constexpr float kDefaultFadeSeconds = 0.3f;

    // Default clip, played on enable when `playOnEnable` is set and by Play().
    Ref<AnimationClip> clip;
    // Every clip this object can play (the default clip need not be listed).
    std::vector<Ref<AnimationClip>> clips;
    bool playOnEnable = true;
    ClipSpeeds speeds;

    // Plays `name` at full weight and stops the other clips; no rewind when it already plays.
    // Returns false (and does nothing) when the object has no such clip.
    bool Play(std::string_view name);
    // Plays the default clip.
    bool Play();
    // Fades `name` in and every other clip out over `seconds`; no rewind when it already plays.
    void CrossFade(std::string_view name, float seconds = kDefaultFadeSeconds);
    // True while `name` plays (from the frame of the Play or CrossFade call on).
    bool IsPlaying(std::string_view name) const;
    // True while any clip plays.
    bool IsPlaying() const;
    // Stops one clip (rewinding it); the pose stays where it is.
    void Stop(std::string_view name);
    // Stops every clip.
    void Stop();

    // Playback speed of a clip: 1 is normal, negative runs backwards.
    void SetSpeed(std::string_view name, float speed) { speeds.Set(name, speed); }
    float speed(std::string_view name) const { return speeds.Get(name); }
    // Current time in seconds into a clip (0 for a clip that never played).
    float time(std::string_view name) const;
    void SetTime(std::string_view name, float seconds);
    // Current blend weight of a clip in [0, 1].
    float weight(std::string_view name) const;
    // The clip of that name on this object, or nullptr.
    AnimationClip* GetClip(std::string_view name) const;
    // Adds a clip made in code (or from the asset library) to this object's list.
    void AddClip(AnimationClip* clip);

    // Advances every playing clip by `dt` scaled seconds, poses the transforms, then fires events.
    void Sample(float dt);

    static void Reflect(TypeBuilder<Animation>& t) {
        t.Field("clip", &Animation::clip)
            .Field("clips", &Animation::clips)
            .Field("playOnEnable", &Animation::playOnEnable)
            .Field("speeds", &Animation::speeds);
    }

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    struct State {
        Ref<AnimationClip> clip;
        double time = 0;
        float weight = 0;
        float targetWeight = 0;
        float fadeRate = 0;  // weight per second towards the target
        bool playing = false;
        bool fresh = false;  // just started: an event at the start time fires too
        // Started and not sampled yet: where it starts follows the speed at the
        // first sample (0 forwards, `timeBeforeStart` backwards), so the speed
        // may be set before or after the Play of the same frame.
        bool startPending = false;
        double timeBeforeStart = 0;
        std::vector<Ref<GameObject>> bound;  // one per curve (null when its child is missing)
        bool boundOnce = false;
    };
    struct Pending {
        std::string call;
        std::string clip;
    };

    State* FindState(std::string_view name);
    const State* FindState(std::string_view name) const;
    void Start(State& s);
    void Halt(State& s);
    void Bind(State& s);
    void CollectEvents(const State& s, double from, double to, std::vector<Pending>& out) const;
    void FireEvents(const std::vector<Pending>& events);
    // Lists reused from frame to frame (no allocation once they have grown).
    mutable std::vector<std::pair<double, const ClipEvent*>> hits_;
    std::vector<Pending> events_;
    std::vector<Ref<Component>> receivers_;
    std::vector<const MethodInfo*> methods_;

    std::vector<State> states_;
};

// Samples every live Animation once per frame, after LateUpdate.
class AnimationModule : public Module {
public:
    explicit AnimationModule(World& world) : world_(world) {}
    int order() const override { return 100; }
    void LatePhase(float dt) override;

    void Register(Animation* a);
    void Unregister(Animation* a);
    size_t liveCount() const { return live_.size(); }

private:
    World& world_;
    std::vector<Animation*> live_;
    std::vector<Animation*> batch_;  // the frame's copy of live_, kept for its storage
};

}  // namespace morva
