// Cost of one frame of the runtime core, and of lookups scripts do every step.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace morva {
namespace {

class Ticker : public Behaviour {
public:
    float accumulated = 0;
    void Update() override { accumulated += Time::deltaTime(); }
    // Writes the transform on every fixed step, so the frame being timed includes moved objects as
    // well as script calls.
    void FixedUpdate() override { transform().SetLocalPosition(transform().localPosition() + Vec3(0, 0, 0.001f)); }
};

class Waiter : public Behaviour {
public:
    int laps = 0;
    // Never returns: each lap suspends at the wait and then starts another, so the number of
    // waiting routines stays constant however many frames are run.
    Routine Loop(float seconds) {
        for (;;) {
            co_await Wait(seconds);
            ++laps;
        }
    }
};

MORVA_REGISTER(Ticker, Behaviour)

// 2,000 objects (a house's worth), 500 scripts ticking, 100 routines waiting.
void BuildHouseSizedWorld(World& world) {
    std::vector<GameObject*> rooms;
    for (int i = 0; i < 40; ++i) rooms.push_back(world.CreateObject("Room" + std::to_string(i)));
    // The 40 rooms count towards the 2,000, leaving 1,960 things named Thing0 to Thing1959, 49
    // under each room.
    for (int i = 0; i < 2000 - 40; ++i) {
        GameObject* o = world.CreateObject("Thing" + std::to_string(i), rooms[i % rooms.size()]);
        if (i < 500) o->AddComponent<Ticker>();
        if (i < 100) {
            auto* w = o->AddComponent<Waiter>();
            // Waits run from 0.05 to 0.14 s (i = 13 gives 0.08), which spreads the wake-ups over
            // different frames.
            w->StartRoutine(w->Loop(0.05f + 0.01f * static_cast<float>(i % 10)));
        }
    }
}

void BM_Frame(benchmark::State& state) {
    World world;
    BuildHouseSizedWorld(world);
    // One frame runs untimed, so first-frame work stays out of the measurement.
    world.Step(0.02f);
    for (auto _ : state) world.Step(0.02f);
    state.SetLabel("2000 objects, 500 scripts, 100 routines");
}
BENCHMARK(BM_Frame);

void BM_FindByName(benchmark::State& state) {
    World world;
    BuildHouseSizedWorld(world);
    // Thing1959 is the last object the builder creates; renaming or resizing the house there must
    // keep this name valid.
    for (auto _ : state) benchmark::DoNotOptimize(world.Find("Thing1959"));
}
BENCHMARK(BM_FindByName);

void BM_FindWithTag(benchmark::State& state) {
    World world;
    BuildHouseSizedWorld(world);
    world.Find("Thing77")->SetTag("Player");
    for (auto _ : state) benchmark::DoNotOptimize(world.FindWithTag("Player"));
}
BENCHMARK(BM_FindWithTag);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    World world;
    GameObject* proto = world.CreateObject("TempNavObjects");
    proto->AddComponent<Ticker>();
    for (auto _ : state) {
        // The copy is destroyed at once, but the prototype stays in the world, and each
        // iteration's time also includes a full step.
        world.Destroy(world.Instantiate(*proto));
        world.Step(0.02f);
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

// Unloading a world whose objects share one name and tag, and one parent: linear in the count.
void BM_UnloadObjectsUnderOneTag(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        GameObject* parent = world->CreateObject("Pile");
        // Odd indices go under the parent and even ones at the root: 10,000 markers make 5,000
        // children.
        for (int64_t i = 0; i < state.range(0); ++i) world->CreateObject("Marker", i % 2 ? parent : nullptr)->SetTag("noiseobject");
        state.ResumeTiming();
        // Only this teardown is timed; building happens while the timer is paused.
        world.reset();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnloadObjectsUnderOneTag)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace morva
