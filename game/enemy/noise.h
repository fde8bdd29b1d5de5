// How a noise reaches Morva. Everything that makes a noise (her ear volumes and
// the falling objects; the clock and snapping traps when they are built) raises
// her object-noise alarm and leaves a noise marker where it was made; she runs
// to the newest marker.
//
// The marker protocol: the current marker is named "TempNavObjects(Clone)";
// a new noise renames it "TempNavObjects(Clone)Old" before the new one is made,
// and most sources remove the old one 0.5 s later. When only an old marker
// exists, it is removed and, depending on the source, a new one is made or not.
// Markers are tagged "noiseobject"; she clears them all on a quiet patrol order.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/registry.h"

namespace morva {

class EnemyAIMorva;

namespace noise {
inline constexpr const char* kMarkerName = "TempNavObjects(Clone)";
inline constexpr const char* kOldMarkerName = "TempNavObjects(Clone)Old";
inline constexpr const char* kMarkerTag = "noiseobject";
// Where she heard the player himself: she runs there and searches; her new
// patrol order clears both names while she no longer hears him.
inline constexpr const char* kHeardPlayerMarkerName = "TempNav(Clone)";
inline constexpr const char* kOldHeardPlayerMarkerName = "TempNav(Clone)Old";
// Seconds an old marker stays after a newer noise.
inline constexpr float kOldMarkerLifetime = 0.5f;
}  // namespace noise

// What a source does when only an old marker exists.
enum class WhenOnlyOldMarker {
    MarkAgain,  // remove it and make a new marker
    MarkNone,   // remove it and make none
};

// How a noise source follows the marker protocol.
struct MarkerRules {
    WhenOnlyOldMarker onlyOld = WhenOnlyOldMarker::MarkAgain;
    // Removes the object named "TempNavObjects(Clone)Old" 0.5 s after renaming one.
    bool removeOldLater = true;
};

// How much of the alarm a source raises, in this order: morvaHearObject set,
// startTimerSearch and MorvaSearching cleared, resetSafeTimer cleared, timerSearch 0.
enum class AlarmFields {
    HearAndStopSearch = 3,     // the first three
    AndRestartSearchTime = 4,  // all but resetSafeTimer
    All = 5,
};

// Her controller on `morva` or below it (scene files point at her top object
// or at the object that carries the script); nullptr, warned once naming
// `owner`'s field, when absent.
EnemyAIMorva* MorvaController(const Ref<GameObject>& morva, const Behaviour& owner);

// Raises her object-noise alarm.
void RaiseNoiseAlarm(EnemyAIMorva& morva, AlarmFields fields = AlarmFields::All);

// Places a noise marker copied from `markerTemplate` (a field of `source`) at
// `pose` by the protocol; the removal of the old marker runs as a routine of
// `source`. Returns the new marker, or nullptr when none was made (only an old
// one existed and the rules say so, or the template is missing).
GameObject* PlaceNoiseMarker(Behaviour& source, const Ref<GameObject>& markerTemplate, Vec3 position, Quat rotation,
                             MarkerRules rules = {});

// Morva's ear: a volume where the player makes noise (creaking stairs, the
// hall floor). When the player walks in she hears it and runs there.
class MorvaHear : public Behaviour {
public:
    Ref<GameObject> Morva;         // her object, with EnemyAIMorva
    Ref<GameObject> spawnObject;   // the noise-marker template
    Ref<AudioClip> PlayerLjud;     // the creak the player makes here

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<MorvaHear>& t) {
        t.Field("Morva", &MorvaHear::Morva)
            .Field("spawnObject", &MorvaHear::spawnObject)
            .Field("PlayerLjud", &MorvaHear::PlayerLjud);
    }
};

// Removes its object 5.0 s after it starts (short-lived markers and volumes).
class destroyTempNav : public Behaviour {
public:
    void Start() override;
};

}  // namespace morva
