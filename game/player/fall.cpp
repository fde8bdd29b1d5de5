/*
 * Runs the zones and sounds around a fall. Most trigger handlers check a tag and then act through
 * their references: they arm the fall timer, play the landing, move the player back, wake the bats
 * or record the storey. The wind works in two halves: playerFalling and playerFallingNot set
 * flags, and Update turns those into volume changes frame by frame.
 */
#include "game/player/fall.h"

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/player/fps_controller.h"
#include "game/player/sound_effects.h"

namespace morva {

namespace {

bool IsPlayer(const Collider& other) { return other.CompareTag("Player"); }

// Area ambience: `down` fades out, `up` fades in.
void CrossFadeAmbience(const Ref<GameObject>& down, const Ref<GameObject>& up, const Behaviour& owner) {
    // Only raises the flags; the fading itself is left to backgroundSound. Each side is looked up
    // separately, so a missing one does not stop the other.
    if (auto* a = ComponentOf<backgroundSound>(down, owner)) a->fadeDown = true;
    if (auto* a = ComponentOf<backgroundSound>(up, owner)) a->fadeUp = true;
}

}  // namespace

// ---- playerFallingSound ----

void playerFallingSound::playerFalling() {
    // Without this guard, each further call in the same fall would set the clip and call Play
    // again.
    if (soundPlaying) return;
    auto* source = gameObject().GetComponent<AudioSource>();
    if (!source) {
        Log::WarnOnce("playerFallingSound on \"" + gameObject().name() + "\" has no audio source");
        return;
    }
    source->SetClip(fallWindSound.get());
    source->Play();
    soundPlaying = true;
    // Starts the ramp in Update. The volume is not reset, so a new fall picks up from wherever the
    // last fade-out left it.
    fadingSound = true;
}

// The source is not stopped, only turned down by Update. A fadingSound still true does no harm,
// since the fade-in needs both flags.
void playerFallingSound::playerFallingNot() { soundPlaying = false; }

void playerFallingSound::Update() {
    auto* source = gameObject().GetComponent<AudioSource>();
    if (!source) return;
    const float dt = Time::deltaTime();
    // At 2.0 per second, full volume is gone in 0.5 seconds.
    if (!soundPlaying) source->SetVolume(source->volume() - kFadeOutRate * dt);
    if (soundPlaying && fadingSound) {
        source->SetVolume(source->volume() + kFadeInRate * dt);
        // From silence, 2.2 per second gets here in about 0.45 seconds; clearing the flag then
        // leaves the volume alone for the rest of the fall.
        if (source->volume() >= 1.0f) fadingSound = false;
    }
}

void playerFallingSound::Reflect(TypeBuilder<playerFallingSound>& t) {
    t.Field("fallWindSound", &playerFallingSound::fallWindSound)
        .Field("soundPlaying", &playerFallingSound::soundPlaying)
        .Field("fadingSound", &playerFallingSound::fadingSound)
        .Method("playerFalling", &playerFallingSound::playerFalling)
        .Method("playerFallingNot", &playerFallingSound::playerFallingNot);
}

// ---- stratFallTimer ----

void stratFallTimer::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    // Stepping out of the zone does not disarm the fall, as this class handles entry only.
    if (auto* controller = ComponentOf<FPSControllerNEW>(player, *this)) controller->fallTimerStarted = true;
    CrossFadeAmbience(Sound1, Sound2, *this);
}

void stratFallTimer::Reflect(TypeBuilder<stratFallTimer>& t) {
    t.Field("player", &stratFallTimer::player).Field("Sound1", &stratFallTimer::Sound1).Field("Sound2", &stratFallTimer::Sound2);
}

// ---- playerLandBR ----

void playerLandBR::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) sounds->playerLandBRSound();
    // Runs even when no soundEffects was found, so the zone is used up either way.
    gameObject().SetActive(false);
}

void playerLandBR::Reflect(TypeBuilder<playerLandBR>& t) { t.Field("soundHolder", &playerLandBR::soundHolder); }

// ---- playerResetFloor ----

void playerResetFloor::OnTriggerEnter(Collider& other) {
    // This script rides on the player, so the tag tested is the floor's, not the player's.
    if (!other.CompareTag("resetfloor")) return;
    GameObject* body = Present(player, *this);
    GameObject* spot = Present(playerResetPos, *this);
    // Needs both objects and changes position only, not rotation. The ambience swaps even if the
    // move is skipped.
    if (body && spot) body->transform().SetPosition(spot->transform().position());
    CrossFadeAmbience(Sound1, Sound2, *this);
}

void playerResetFloor::Reflect(TypeBuilder<playerResetFloor>& t) {
    t.Field("player", &playerResetFloor::player)
        .Field("playerResetPos", &playerResetFloor::playerResetPos)
        .Field("Sound1", &playerResetFloor::Sound1)
        .Field("Sound2", &playerResetFloor::Sound2);
}

// ---- resetFloorTrigger ----

void resetFloorTrigger::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    SetActive(bats, true, *this);
    // With no holder set, nothing is destroyed and the trigger can fire again.
    if (GameObject* holder = Present(triggerHolder, *this)) Destroy(holder);
}

void resetFloorTrigger::Reflect(TypeBuilder<resetFloorTrigger>& t) {
    t.Field("bats", &resetFloorTrigger::bats).Field("triggerHolder", &resetFloorTrigger::triggerHolder);
}

// ---- checkMapFloor and the storey volumes ----

void checkMapFloor::SetFloor(int floor) {
    // At most one flag ends up true: 2 gives false, true, false, and a number outside 1 to 3
    // clears all three. The map piece flags are not touched.
    playerFloor1 = floor == 1;
    playerFloor2 = floor == 2;
    playerFloor3 = floor == 3;
}

void checkMapFloor::Reflect(TypeBuilder<checkMapFloor>& t) {
    t.Field("playerFloor1", &checkMapFloor::playerFloor1)
        .Field("playerFloor2", &checkMapFloor::playerFloor2)
        .Field("playerFloor3", &checkMapFloor::playerFloor3)
        .Field("haveFirstLapp", &checkMapFloor::haveFirstLapp)
        .Field("havesecondLapp", &checkMapFloor::havesecondLapp)
        .Field("havethirdLapp", &checkMapFloor::havethirdLapp);
}

namespace {
// The storey volumes differ only in the number they pass. Nothing happens on leaving one, so its
// storey stays marked until another volume is entered.
void EnterFloor(Collider& other, const Ref<GameObject>& mapHolder, const Behaviour& owner, int floor) {
    if (!IsPlayer(other)) return;
    if (auto* map = ComponentOf<checkMapFloor>(mapHolder, owner)) map->SetFloor(floor);
}
}  // namespace

void floor1Trigger::OnTriggerEnter(Collider& other) { EnterFloor(other, mapHolder, *this, 1); }
void floor2Trigger::OnTriggerEnter(Collider& other) { EnterFloor(other, mapHolder, *this, 2); }
void floor3Trigger::OnTriggerEnter(Collider& other) { EnterFloor(other, mapHolder, *this, 3); }

MORVA_REGISTER(playerFallingSound, Behaviour)
MORVA_REGISTER(stratFallTimer, Behaviour)
MORVA_REGISTER(playerLandBR, Behaviour)
MORVA_REGISTER(playerResetFloor, Behaviour)
MORVA_REGISTER(resetFloorTrigger, Behaviour)
MORVA_REGISTER(checkMapFloor, Behaviour)
MORVA_REGISTER(floor1Trigger, Behaviour)
MORVA_REGISTER(floor2Trigger, Behaviour)
MORVA_REGISTER(floor3Trigger, Behaviour)
MORVA_REGISTER(checkplayerPos, Behaviour)

}  // namespace morva
