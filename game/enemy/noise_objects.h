// Things in the house that betray the player by falling: when one lands it
// raises Morva's noise alarm and leaves a noise marker where it fell.
#pragma once

#include "engine/core/registry.h"

namespace morva {

// A noise maker that falls when it is switched on (the prison camera shows
// them one by one): on the floor or gravel it calls her, stops where it lies
// and goes away 5 s later.
class noiceObjectFalls : public Behaviour {
public:
    Ref<GameObject> Morva;        // her top object, found as "MorvaParent" when the script starts
    Ref<GameObject> spawnObject;  // the noise-marker template

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<noiceObjectFalls>& t) {
        t.Field("Morva", &noiceObjectFalls::Morva).Field("spawnObject", &noiceObjectFalls::spawnObject);
    }

private:
    Routine Lands();
};

}  // namespace morva
