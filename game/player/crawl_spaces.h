// Crawl spaces and hide zones: while the player is inside, Morva cannot see or
// reach them; the crawl hole and the duct also take the crouch button away
// (the duct her eyes too) and give it back on the way out.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class Collider;
class EnemyAIMorva;

class crawlHoleTrigger : public Behaviour {
public:
    Ref<GameObject> morva, morvaEyes, crouchButton;

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<crawlHoleTrigger>& t);
};

class crawlVentilTrumma : public Behaviour {
public:
    Ref<GameObject> morva, morvaEyes, crouchButton;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<crawlVentilTrumma>& t);
};

class hideTrigger : public Behaviour {
public:
    Ref<GameObject> morva, morvaEye;

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<hideTrigger>& t);
};

}  // namespace morva
