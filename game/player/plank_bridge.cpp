/*
 * Two triggers cooperate here through a flag and the inventory. When the player enters the first,
 * the floor pieces are released, the hole's holeOpen is set and the trigger's own object is
 * destroyed. The second compares the inventory's haveplanka with what is on show, on entry and
 * again while the player stays, and writes plankaHighlighted back so the inventory knows whether
 * the ghost is up. holeOpen gates only the hint, so the ghost and the place button depend on the
 * carried plank alone.
 */
#include "game/player/plank_bridge.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/player/inventory.h"
#include "game/player/sound_effects.h"

namespace morva {
namespace {

bool IsPlayer(const Collider& other) { return other.CompareTag("Player"); }

}  // namespace

void triggerFallFloor::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    // A piece left unassigned is skipped and the others still fall. Clearing the kinematic flag
    // hands each body over to the physics simulation.
    for (auto* piece : {&bit1, &bit2, &bit3, &bit4})
        if (Rigidbody* body = Present(*piece, *this)) body->SetKinematic(false);
    if (auto* hole = ComponentOf<placePlanka>(placePlankTrigger, *this)) hole->holeOpen = true;
    if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) sounds->playerFallFloor();
    // Removing the trigger's object is what limits the fall to one time, as no flag records it.
    Destroy(&gameObject());
}

void triggerFallFloor::Reflect(TypeBuilder<triggerFallFloor>& t) {
    t.Field("bit1", &triggerFallFloor::bit1)
        .Field("bit2", &triggerFallFloor::bit2)
        .Field("bit3", &triggerFallFloor::bit3)
        .Field("bit4", &triggerFallFloor::bit4)
        .Field("soundHolder", &triggerFallFloor::soundHolder)
        .Field("placePlankTrigger", &triggerFallFloor::placePlankTrigger);
}

void placePlanka::ShowGhost() {
    auto* inventory = ComponentOf<InventoryController>(gameController, *this);
    if (!inventory) return;
    if (inventory->haveplanka) {
        SetActive(highlightPlanka, true, *this);
        inventory->plankaHighlighted = true;
        SetActive(PlaceButton, true, *this);
    } else {
        SetActive(highlightPlanka, false, *this);
        inventory->plankaHighlighted = false;
    }
}

void placePlanka::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    ShowGhost();
    auto* inventory = ComponentOf<InventoryController>(gameController, *this);
    if (!inventory || inventory->haveplanka) return;
    // Once per volume, when a loose plank lies somewhere: a hint to use it.
    if (holeOpen && !startText && FindWithTag("plankawalk")) {
        startText = true;
        inventory->PlanktextTimer();
    }
}

void placePlanka::OnTriggerStay(Collider& other) {
    // Repeating the check during the stay lets the ghost follow a plank gained or lost inside the
    // volume, without a new entry.
    if (IsPlayer(other)) ShowGhost();
}

void placePlanka::OnTriggerExit(Collider& other) {
    if (!IsPlayer(other)) return;
    SetActive(highlightPlanka, false, *this);
    // ShowGhost no longer runs once the player has left, so the inventory's flag has to be cleared
    // here or it would stay true away from the hole.
    if (auto* inventory = ComponentOf<InventoryController>(gameController, *this))
        inventory->plankaHighlighted = false;
    SetActive(PlaceButton, false, *this);
}

Routine placePlanka::textTimer() {
    co_await Wait(3.0f);
    SetActive(text, true, *this);
    co_await Wait(3.0f);
    SetActive(text, false, *this);
}

void placePlanka::Reflect(TypeBuilder<placePlanka>& t) {
    t.Field("gameController", &placePlanka::gameController)
        .Field("highlightPlanka", &placePlanka::highlightPlanka)
        .Field("holeOpen", &placePlanka::holeOpen)
        .Field("startText", &placePlanka::startText)
        .Field("PlaceButton", &placePlanka::PlaceButton)
        .Field("text", &placePlanka::text);
}

MORVA_REGISTER(triggerFallFloor, Behaviour)
MORVA_REGISTER(placePlanka, Behaviour)

}  // namespace morva
