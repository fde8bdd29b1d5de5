#include "game/enemy/prison_camera.h"

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_controller.h"
#include "game/enemy/noise.h"
#include "game/escape/prison_door.h"
#include "game/player/pickup.h"

namespace morva {

namespace {
constexpr float kNoiseMakerInterval = 15.0f;  // seconds between the cell's noise makers
constexpr float kBlinkHalf = 0.5f;            // seconds grey, then seconds red
constexpr float kSearchTimeWhenTrapped = 4.0f;  // her search clock jumps here: she laughs 4 s later
}  // namespace

// ---- the camera ----

void cameraSeeTrigger::OnTriggerEnter(Collider& other) { StartRoutine(SomethingEnters(&other.gameObject())); }

Routine cameraSeeTrigger::SomethingEnters(Ref<GameObject> entering) {
    // 1. The player in view, the first time: lock them in and call her with the noise makers.
    if (entering && entering->CompareTag("Player") && !camSee) co_await TrapThePlayer();
    // 2. She walks in: the cell no longer hides the player from her.
    if (entering && entering->CompareTag("morva"))
        if (auto* enemy = MorvaController(Morva, *this)) enemy->playerInPrison = false;
}

void cameraSeeTrigger::LockThePlayerIn() {
    if (auto* enemy = MorvaController(Morva, *this)) {
        enemy->playerInPrison = true;
        enemy->playerHiding = true;
    }
    if (auto* pickUp = ComponentOf<PickUp>(player, *this)) pickUp->playerInPrison = true;
    SetActive(doorTrigger, true, *this);
    if (!camActivated) {
        camActivated = true;
        if (auto* lamp = ComponentOf<camLampBlink>(cameraAlarm, *this)) lamp->startBlink = true;
    }
    if (!doorClosed) {
        doorClosed = true;
        if (auto* clips = ComponentOf<Animation>(prisonDoor, *this))
            clips->Play("prisondoorClose");
        if (auto* door = ComponentOf<prisonDoorOpenClose>(prisonDoor, *this))
            door->doorLocked = true;
    }
    if (Find("PlankaVind")) SetActive(planka1, false, *this);
    if (Find("PlankaVind2")) SetActive(planka2, false, *this);
    if (Find("PlankaVind3")) SetActive(planka3, false, *this);
    camSee = true;
}

Routine cameraSeeTrigger::TrapThePlayer() {
    LockThePlayerIn();
    SetActive(noiceObject1, true, *this);
    co_await Wait(kNoiseMakerInterval);
    SetActive(noiceObject2, true, *this);
    co_await Wait(kNoiseMakerInterval);
    SetActive(noiceObject3, true, *this);
    co_await Wait(kNoiseMakerInterval);
    SetActive(noiceObject4, true, *this);
    if (auto* lamp = ComponentOf<camLampBlink>(cameraAlarm, *this)) lamp->soundOff = true;
}

// ---- the lamp ----

void camLampBlink::Update() {
    if (!startBlink) return;
    startBlink = false;
    StartRoutine(BlinkOnce());
}

void camLampBlink::ShowTexture(Texture* texture) {
    if (auto* lamp = gameObject().GetComponent<MeshRenderer>())
        lamp->material().mainTexture = texture;
    else
        Log::WarnOnce("camLampBlink on \"" + gameObject().Path() + "\" has no renderer for its lamp");
}

Routine camLampBlink::BlinkOnce() {
    ShowTexture(grey.get());
    if (soundOff) co_return;
    co_await Wait(kBlinkHalf);
    ShowTexture(red.get());
    if (!soundOff) {
        if (auto* source = gameObject().GetComponent<AudioSource>())
            source->PlayOneShot(pipljud.get(), 1.0f);
        else
            Log::WarnOnce("camLampBlink on \"" + gameObject().Path() + "\" has no audio source for its beep");
    }
    co_await Wait(kBlinkHalf);
    startBlink = true;
}

// ---- the cell door ----

void morvaClosePrisondoor::SheArrives(EnemyAIMorva& enemy) {
    if (playerEscaped || enemy.seePlayer) return;
    if (firstTime) {
        enemy.prisondoorClosed = false;
        return;
    }
    // She has the player trapped: the noise ends, she stands and laughs when her search time is up.
    firstTime = true;
    enemy.prisondoorClosed = true;
    enemy.morvaHearObject = false;
    enemy.startTimerSearch = true;
    enemy.timerSearch = kSearchTimeWhenTrapped;
    SetActive(noiceObjects, false, *this);
    if (auto* lamp = ComponentOf<camLampBlink>(camSound, *this)) lamp->soundOff = true;
}

void morvaClosePrisondoor::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("morva")) {
        if (auto* enemy = MorvaController(morva, *this)) SheArrives(*enemy);
    } else if (other.CompareTag("Player")) {
        // The player walks out through the door: from now on her arrival here changes nothing.
        if (auto* enemy = MorvaController(morva, *this)) {
            enemy->playerInPrison = false;
            enemy->playerHiding = false;
        }
        playerEscaped = true;
    }
}

void morvaClosePrisondoor::OnTriggerStay(Collider& other) {
    if (!other.CompareTag("morva")) return;
    auto* enemy = MorvaController(morva, *this);
    if (enemy && enemy->seePlayer && doorClosed) doorClosed = false;
}

MORVA_REGISTER(cameraSeeTrigger, Behaviour)
MORVA_REGISTER(camLampBlink, Behaviour)
MORVA_REGISTER(morvaClosePrisondoor, Behaviour)

}  // namespace morva
