/*
 * Tells EnemyAIMorva that the player is in a hiding place by setting playerInHole and playerHiding
 * together, and clears both on the way out. The handlers ignore colliders not tagged "Player". Two
 * of the zones write on every stay call and the duct once on entry; the flags are shared, so the
 * latest write wins.
 */
#include "game/player/crawl_spaces.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_controller.h"

namespace morva {

namespace {

// Sets or clears her "in a hole" flags; coming in she also loses sight.
void SetInHole(const Ref<GameObject>& morva, bool in, const Behaviour& owner) {
    if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, owner)) {
        enemy->playerInHole = in;
        enemy->playerHiding = in;
        // Leaving does not give sight back: with `in` false, seePlayer keeps its value.
        if (in) enemy->seePlayer = false;
    }
}

}  // namespace

void crawlHoleTrigger::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Repeated while the player stays, so a seePlayer set in between is cleared again.
    SetInHole(morva, true, *this);
    SetActive(crouchButton, false, *this);
}

void crawlHoleTrigger::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetInHole(morva, false, *this);
    SetActive(crouchButton, true, *this);
}

void crawlHoleTrigger::Reflect(TypeBuilder<crawlHoleTrigger>& t) {
    t.Field("morva", &crawlHoleTrigger::morva)
        .Field("morvaEyes", &crawlHoleTrigger::morvaEyes)
        .Field("crouchButton", &crawlHoleTrigger::crouchButton);
}

void crawlVentilTrumma::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetInHole(morva, true, *this);
    // Switched off once on entry; OnTriggerExit must switch the eyes back on.
    SetActive(morvaEyes, false, *this);
    SetActive(crouchButton, false, *this);
}

void crawlVentilTrumma::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetInHole(morva, false, *this);
    SetActive(morvaEyes, true, *this);
    SetActive(crouchButton, true, *this);
}

void crawlVentilTrumma::Reflect(TypeBuilder<crawlVentilTrumma>& t) {
    t.Field("morva", &crawlVentilTrumma::morva)
        .Field("morvaEyes", &crawlVentilTrumma::morvaEyes)
        .Field("crouchButton", &crawlVentilTrumma::crouchButton);
}

// Writes the two flags directly instead of through SetInHole, so seePlayer is left alone here, and
// the crouch button is not involved.
void hideTrigger::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) {
        enemy->playerHiding = true;
        enemy->playerInHole = true;
    }
}

void hideTrigger::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) {
        enemy->playerHiding = false;
        enemy->playerInHole = false;
    }
}

void hideTrigger::Reflect(TypeBuilder<hideTrigger>& t) {
    t.Field("morva", &hideTrigger::morva).Field("morvaEye", &hideTrigger::morvaEye);
}

MORVA_REGISTER(crawlHoleTrigger, Behaviour)
MORVA_REGISTER(crawlVentilTrumma, Behaviour)
MORVA_REGISTER(hideTrigger, Behaviour)

}  // namespace morva
