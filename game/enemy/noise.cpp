/*
 * Turns a noise into alarm flags on Morva's controller and a named marker object in the scene. The
 * ear trigger raises the alarm, then places the marker, and plays its creak only if a marker was
 * made. No pointer to a marker is kept between noises: the object names carry the state, so
 * renaming one changes what the next noise does.
 */
#include "game/enemy/noise.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_controller.h"

namespace morva {

namespace {

// Waits, then removes whatever marker is called old by then (a later noise may have renamed another).
Routine RemoveOldMarkerLater() {
    // Renames at 0 s and 0.3 s can leave two old markers; the routines ending at 0.5 s and 0.8 s
    // then remove one each, in whichever order Find returns them.
    co_await Wait(noise::kOldMarkerLifetime);
    Destroy(Find(noise::kOldMarkerName));
}

GameObject* MakeMarker(const Behaviour& source, const Ref<GameObject>& markerTemplate, Vec3 position, Quat rotation) {
    GameObject* proto = Present(markerTemplate, source);
    if (!proto) return nullptr;
    GameObject* marker = Instantiate(*proto, position, rotation);
    // The protocol is about these names and this tag, whatever the template was called.
    marker->SetName(noise::kMarkerName);
    marker->SetTag(noise::kMarkerTag);
    return marker;
}

}  // namespace

EnemyAIMorva* MorvaController(const Ref<GameObject>& morva, const Behaviour& owner) {
    GameObject* o = Present(morva, owner);
    if (!o) return nullptr;
    auto* enemy = o->GetComponentInChildren<EnemyAIMorva>(true);
    if (!enemy) Log::WarnOnce(RefLabel(owner, &morva) + ": no EnemyAIMorva on \"" + o->Path() + "\" or below it");
    return enemy;
}

void RaiseNoiseAlarm(EnemyAIMorva& morva, AlarmFields fields) {
    morva.morvaHearObject = true;
    morva.startTimerSearch = false;
    morva.MorvaSearching = false;
    if (fields == AlarmFields::All) morva.resetSafeTimer = false;
    if (fields != AlarmFields::HearAndStopSearch) morva.timerSearch = 0;
}

GameObject* PlaceNoiseMarker(Behaviour& source, const Ref<GameObject>& markerTemplate, Vec3 position, Quat rotation,
                             MarkerRules rules) {
    // Renaming first keeps the current name unique once the new marker exists. If the template is
    // missing, the rename has still happened: nullptr comes back and no current marker is left.
    if (GameObject* current = Find(noise::kMarkerName)) {
        current->SetName(noise::kOldMarkerName);
        GameObject* marker = MakeMarker(source, markerTemplate, position, rotation);
        if (rules.removeOldLater) source.StartRoutine(RemoveOldMarkerLater());
        return marker;
    }
    // Reached only without a current marker. Under MarkNone the noise that clears the last old
    // marker places nothing; the next finds neither name and marks again.
    if (GameObject* old = Find(noise::kOldMarkerName)) {
        Destroy(old);
        if (rules.onlyOld == WhenOnlyOldMarker::MarkNone) return nullptr;
    }
    return MakeMarker(source, markerTemplate, position, rotation);
}

void MorvaHear::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // The alarm does not depend on the marker: she is alerted even when none is placed below.
    if (auto* enemy = MorvaController(Morva, *this))
        RaiseNoiseAlarm(*enemy, AlarmFields::HearAndStopSearch);
    // The ear keeps the old marker it renames; a noise while only an old one is left clears it and stops there.
    GameObject* marker = PlaceNoiseMarker(*this, spawnObject, transform().position(), transform().rotation(),
                                          {WhenOnlyOldMarker::MarkNone, /*removeOldLater=*/false});
    if (!marker) return;
    if (auto* source = gameObject().GetComponent<AudioSource>())
        source->PlayOneShot(PlayerLjud.get(), 1.0f);
    else
        Log::WarnOnce("MorvaHear on \"" + gameObject().Path() + "\" has no audio source for its sound");
}

void destroyTempNav::Start() { Destroy(&gameObject(), 5.0f); }

MORVA_REGISTER(MorvaHear, Behaviour)
MORVA_REGISTER(destroyTempNav, Behaviour)

}  // namespace morva
