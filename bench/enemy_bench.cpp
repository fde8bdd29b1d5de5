// Cost of Morva's physics step in the real house: her numbered steps with the
// door and ground probes alone, and a whole frame of the house with her in it.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/enemy/morva_controller.h"

namespace morva {
namespace {

// The house with the day under way: the player up, Morva walking her patrol.
EnemyAIMorva* WakeTheHouse(World& world) {
    auto result = world.LoadSceneNow("Scene");
    if (!result.ok) return nullptr;
    if (GameObject* player = world.FindIncludingInactive("Player")) player->SetActive(true);
    GameObject* her = world.FindIncludingInactive("Morva");
    auto* morva = her ? her->GetComponent<EnemyAIMorva>() : nullptr;
    if (morva) morva->SetEnabled(true);
    world.Run(2.0f);  // she has started and is under way
    return morva;
}

void BM_MorvaPhysicsStep(benchmark::State& state) {
    World world;
    EnemyAIMorva* morva = WakeTheHouse(world);
    if (!morva) {
        state.SkipWithError("the house scene did not load");
        return;
    }
    for (auto _ : state) morva->FixedUpdate();
    state.SetLabel("her numbered steps with both probes, in the house");
}
BENCHMARK(BM_MorvaPhysicsStep);

void BM_HouseFrameWithMorva(benchmark::State& state) {
    World world;
    if (!WakeTheHouse(world)) {
        state.SkipWithError("the house scene did not load");
        return;
    }
    for (auto _ : state) world.Step(0.02f);
    state.SetLabel("one 0.02 s frame of the house, Morva patrolling");
}
BENCHMARK(BM_HouseFrameWithMorva);

}  // namespace
}  // namespace morva
