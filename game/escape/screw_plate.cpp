/*
 * Runs a plate that falls once its screws are out. Two paths work side by side: StartScrewBort
 * removes one screw object after a delay, while Update watches the undone flags and starts the
 * fall when every one is set. Neither path triggers the other, so whatever undoes a screw must set
 * its flag and also call its method.
 */
#include "game/escape/screw_plate.h"

#include "engine/core/world.h"
#include "game/common/scene_refs.h"
#include "game/escape/lock_effects.h"

namespace morva {

void ScrewPlateBase::StartScrewBort(int n) {
    // Flag and Screw do not check n themselves: on the two-screw plate 3 would be taken as screw
    // 2, and on the four-screw plate 5 would index past the array.
    if (n < 1 || n > screws_) return;
    StartRoutine(ScrewBort(n));
}

// 1. The screw goes a moment after it is undone.
Routine ScrewPlateBase::ScrewBort(int n) {
    co_await Wait(kScrewSeconds);
    if (GameObject* screw = Present(Screw(n), *this)) Destroy(screw);
}

// 2. With every screw out, the plate falls.
void ScrewPlateBase::Update() {
    if (skruvBorta) return;
    for (int n = 1; n <= screws_; ++n)
        if (!Flag(n)) return;
    skruvBorta = true;
    StartRoutine(plattaFaller());
}

// If the last screw's flag and method come together, the screw goes at 0.8 s and the plate falls
// 0.2 s later.
Routine ScrewPlateBase::plattaFaller() {
    co_await Wait(kFallSeconds);
    Fall(gameObject());
}

void skruvplatta::Reflect(TypeBuilder<skruvplatta>& t) {
    t.Field("Screw1", &skruvplatta::Screw1)
        .Field("Screw2", &skruvplatta::Screw2)
        .Field("skruv1", &skruvplatta::skruv1)
        .Field("skruv2", &skruvplatta::skruv2)
        .Method("Screw1Bort", &skruvplatta::Screw1Bort)
        .Method("Screw2Bort", &skruvplatta::Screw2Bort);
}

void skruvplattaOutside::Reflect(TypeBuilder<skruvplattaOutside>& t) {
    t.Field("Screw1", &skruvplattaOutside::Screw1)
        .Field("Screw2", &skruvplattaOutside::Screw2)
        .Field("Screw3", &skruvplattaOutside::Screw3)
        .Field("Screw4", &skruvplattaOutside::Screw4)
        .Field("skruv1", &skruvplattaOutside::skruv1)
        .Field("skruv2", &skruvplattaOutside::skruv2)
        .Field("skruv3", &skruvplattaOutside::skruv3)
        .Field("skruv4", &skruvplattaOutside::skruv4)
        .Method("Screw1Bort", &skruvplattaOutside::Screw1Bort)
        .Method("Screw2Bort", &skruvplattaOutside::Screw2Bort)
        .Method("Screw3Bort", &skruvplattaOutside::Screw3Bort)
        .Method("Screw4Bort", &skruvplattaOutside::Screw4Bort);
}

MORVA_REGISTER(ScrewPlateBase, Behaviour)
MORVA_REGISTER(skruvplatta, ScrewPlateBase)
MORVA_REGISTER(skruvplattaOutside, ScrewPlateBase)

}  // namespace morva
