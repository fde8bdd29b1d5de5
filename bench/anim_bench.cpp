// Cost of sampling clips: 200 animated objects (doors swinging, enemies
// walking with a child per limb, head-bobs with footfall events), per frame.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/core/registry.h"

namespace morva {
namespace {

// Target of the head-bob clip's events. The clip names the method as text ("call": "step") and
// Reflect registers it under that name, so the two must be renamed together.
class FootfallSink : public Behaviour {
public:
    int steps = 0;
    void step() { ++steps; }
    static void Reflect(TypeBuilder<FootfallSink>& t) { t.Method("step", &FootfallSink::step); }
};
MORVA_REGISTER(FootfallSink, Behaviour)

AnimationClip* MakeClip(World& world, const std::string& name, const char* definition) {
    std::string error;
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(definition), error);
    clip->SetName(name);
    // Ownership moves into the world's assets; callers get a plain pointer to share among objects.
    return static_cast<AnimationClip*>(world.assets().Add("clip", std::move(clip)));
}

// Each clip is made once and shared. Curve paths start at the object holding the Animation, so the
// child names created below must match them, as in "Body/LegL".
void BuildAnimatedHouse(World& world, int count) {
    AnimationClip* swing = MakeClip(world, "Swing", R"({"wrap": "pingPong", "curves": [
        {"path": "Hinge", "rotation": [[0, 0, 0, 0], [0.5, 0, 40, 0], [1, 0, 90, 0]]}]})");
    AnimationClip* walk = MakeClip(world, "Walk", R"({"wrap": "loop", "curves": [
        {"path": "Body", "position": [[0, 0, 0, 0], [0.25, 0, 0.05, 0], [0.5, 0, 0, 0], [0.75, 0, 0.05, 0], [1, 0, 0, 0]]},
        {"path": "Body/LegL", "rotation": [[0, 30, 0, 0], [0.5, -30, 0, 0], [1, 30, 0, 0]]},
        {"path": "Body/LegR", "rotation": [[0, -30, 0, 0], [0.5, 30, 0, 0], [1, -30, 0, 0]]},
        {"path": "Body/Head", "rotation": [[0, 0, -5, 0], [0.5, 0, 5, 0], [1, 0, -5, 0]]}]})");
    AnimationClip* idle = MakeClip(world, "idle", R"({"wrap": "loop", "length": 2, "curves": [
        {"path": "Body", "position": [[0, 0, 0, 0], [1, 0, 0.02, 0], [2, 0, 0, 0]]}]})");
    // This curve has no path: it moves the animated object itself, which also carries the
    // FootfallSink.
    AnimationClip* bob = MakeClip(world, "HeadBobAnimation", R"({"wrap": "loop", "curves": [
        {"position": [[0, 0, 0.786, 0], [0.25, 0, 0.82, 0], [0.5, 0, 0.786, 0], [0.75, 0, 0.82, 0], [1, 0, 0.786, 0]]}],
        "events": [{"time": 0.25, "call": "step"}, {"time": 0.75, "call": "step"}]})");
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.CreateObject("Animated" + std::to_string(i));
        auto* anim = o->AddComponent<Animation>();
        // With 200 objects this gives 50 doors, 100 walkers and 50 head-bobs. Of the walkers, the
        // 25 with i % 8 == 2 get a fade to idle, so long that they go on mixing two clips.
        switch (i % 4) {
            case 0:
                world.CreateObject("Leaf", world.CreateObject("Hinge", o));
                anim->AddClip(swing);
                anim->Play("Swing");
                break;
            case 1:
            case 2: {
                GameObject* body = world.CreateObject("Body", o);
                world.CreateObject("LegL", body);
                world.CreateObject("LegR", body);
                world.CreateObject("Head", body);
                anim->AddClip(walk);
                anim->AddClip(idle);
                // At this speed a 0.02 s frame moves the walk on by 0.028 s.
                anim->SetSpeed("Walk", 1.4f);
                anim->Play("Walk");
                // The enemies keep switching between walking and standing.
                if (i % 8 == 2) anim->CrossFade("idle", 1000.0f);
                break;
            }
            default:
                o->AddComponent<FootfallSink>();
                anim->AddClip(bob);
                anim->Play("HeadBobAnimation");
        }
    }
}

void BM_Sample200AnimatedObjects(benchmark::State& state) {
    World world;
    BuildAnimatedHouse(world, 200);
    auto& module = world.GetModule<AnimationModule>();
    // Calls the animation module alone, leaving out the rest of a world step; building the scene
    // stays outside the timed loop.
    for (auto _ : state) module.LatePhase(0.02f);
    // Makes the throughput count objects; the 200 must match the number built above.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Sample200AnimatedObjects);

// Times a whole world step over the same scene, to set against the sampling alone.
void BM_Frame200AnimatedObjects(benchmark::State& state) {
    World world;
    BuildAnimatedHouse(world, 200);
    for (auto _ : state) world.Step(0.02f);
}
BENCHMARK(BM_Frame200AnimatedObjects);

}  // namespace
}  // namespace morva
