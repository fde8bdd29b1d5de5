/*
 * Entering a collider tagged as floor or gravel starts one routine that raises the alarm, leaves
 * the marker, freezes the body, waits and then deletes the whole object.
 */
#include "game/enemy/noise_objects.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/enemy/noise.h"

namespace morva {

void noiceObjectFalls::Start() { Morva = Find("MorvaParent"); }

void noiceObjectFalls::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("golv") || other.CompareTag("grus")) StartRoutine(Lands());
}

Routine noiceObjectFalls::Lands() {
    if (auto* enemy = MorvaController(Morva, *this))
        RaiseNoiseAlarm(*enemy, AlarmFields::AndRestartSearchTime);
    PlaceNoiseMarker(*this, spawnObject, transform().position(), transform().rotation(),
                     {WhenOnlyOldMarker::MarkNone, /*removeOldLater=*/true});
    // A kinematic body ignores gravity and forces, so the object stays where its marker was just
    // placed.
    if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetKinematic(true);
    co_await Wait(5.0f);
    Destroy(&gameObject());
}

MORVA_REGISTER(noiceObjectFalls, Behaviour)

}  // namespace morva
