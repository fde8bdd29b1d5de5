/*
 * Turns an under-bed view towards Morva while lookAtMorva is on, switches a bed's hide button as
 * the player enters and leaves its volume, and plays the sound of being caught. bedEyes looks up
 * its view and that view's look script once in Start. Update then works from those two references,
 * and the bed variants differ in the name and yaw they supply.
 */
#include "game/player/hiding.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"

namespace morva {

void bedEyes::Start() {
    transform().SetLocalRotation(Quat::Euler(0, startYaw(), 0));
    if (!playerStop) {
        if (GameObject* view = world().FindIncludingInactive(viewName())) playerStop = Ref<GameObject>(view);
    }
    // Comes after the lookup by name above, because the script is read from the view that lookup
    // may just have filled in.
    if (!playerStopscript) {
        if (GameObject* view = playerStop.get()) playerStopscript = view->GetComponent<CameraFollowExample>();
    }
}

void bedEyes::Update() {
    if (!lookAtMorva) return;
    GameObject* view = Present(playerStop, *this);
    GameObject* her = Present(morva, *this);
    if (view && her) {
        Transform& t = view->transform();
        const Vec3 toHer = her->transform().position() - t.position();
        // The turn is capped per frame: at speed 1 and a 0.02 s frame the view moves at most 0.02
        // radians, about 1.1 degrees, so it swings round to her instead of snapping.
        const Vec3 facing = RotateTowards(t.forward(), toHer.Normalized(), speed * Time::deltaTime(), 0);
        t.SetRotation(Quat::LookRotation(facing));
    }
    if (CameraFollowExample* look = playerStopscript.get()) look->SetEnabled(false);
}

void bedEyes::Reflect(TypeBuilder<bedEyes>& t) {
    t.Field("lookAtMorva", &bedEyes::lookAtMorva)
        .Field("morva", &bedEyes::morva)
        .Field("speed", &bedEyes::speed)
        .Field("playerStopscript", &bedEyes::playerStopscript)
        .Field("playerStop", &bedEyes::playerStop);
}

void bedTrigger::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) SetActive(button, true, *this);
}

void bedTrigger::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) SetActive(button, false, *this);
}

void soundEffectsBeds::playerCaught() {
    if (AudioClip* clip = PCaught.get()) AudioSource::PlayClipAtPoint(clip, transform().position(), 1.0f);
}

MORVA_REGISTER(bedEyes, Behaviour)
MORVA_REGISTER(bedEyes2, bedEyes)
MORVA_REGISTER(bedEyes3, bedEyes)
MORVA_REGISTER(bedTrigger, Behaviour)
MORVA_REGISTER(soundEffectsBeds, Behaviour)
MORVA_REGISTER(coffinEyes, Behaviour)

}  // namespace morva
