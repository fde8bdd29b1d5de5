/*
 * Takes the player through a window in two stages. Climb acts at once: it swaps the player's body
 * for a camera view, plays the window and camera clips and starts the change of ambience. Arrive
 * then waits out the climb, puts the body down at its target and gives control back. The two
 * directions share both stages and differ in view, clip, duration and target pose. Separately, the
 * WindowSide volumes tell openDoors which direction is on offer.
 */
#include "game/player/window_jump.h"

#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/common/scene_refs.h"
#include "game/enemy/morva_controller.h"
#include "game/escape/door_button.h"
#include "game/player/sound_effects.h"

namespace morva {

namespace {

void PlayClip(const Ref<GameObject>& holder, const char* clip, const Behaviour& owner) {
    if (auto* clips = ComponentOf<Animation>(holder, owner)) clips->Play(clip);
}

}  // namespace

void PlayerWindowController::Start() {
    Collider* frame = gameObject().GetComponent<Collider>();
    Collider* body = player ? player->GetComponent<Collider>() : nullptr;
    // Needs both colliders; if either is missing the pair is left as it was.
    if (frame && body) Physics::IgnoreCollision(*frame, *body);
}

void PlayerWindowController::jumpOut() {
    Climb(camIndoor, "CamInToOut", SoundOut, SoundIn);
    // The wait should match the length of the camera clip started by Climb. Out ends at yaw -180
    // and in at 0, so the two arrivals face opposite ways.
    StartRoutine(Arrive(camIndoor, kOutSeconds, PlayerOutPos, -180));
}

void PlayerWindowController::jumpIn() {
    Climb(camOutdoor, "CamOutToIn", SoundIn, SoundOut);
    StartRoutine(Arrive(camOutdoor, kInSeconds, PlayerInPos, 0));
}

// Everything switched here stays so until Arrive, so a call to Climb has to be followed by one.
void PlayerWindowController::Climb(const Ref<GameObject>& view, const char* clip, const Ref<GameObject>& quieter,
                                   const Ref<GameObject>& louder) {
    if (auto* enemy = ComponentOf<EnemyAIMorva>(morva, *this)) enemy->seePlayer = false;
    SetActive(player, false, *this);
    SetActive(view, true, *this);
    SetActive(holeCollider, true, *this);
    PlayClip(window, "WindowOpenClose", *this);
    PlayClip(view, clip, *this);
    // The ambience of the side left behind fades, the other rises.
    if (auto* a = ComponentOf<backgroundSound>(quieter, *this)) a->fadeDown = true;
    if (auto* a = ComponentOf<backgroundSound>(louder, *this)) a->fadeUp = true;
}

// The view and target are taken by value because the routine outlives the call; changing the
// position fields during a climb does not move its landing point.
Routine PlayerWindowController::Arrive(Ref<GameObject> view, float seconds, Vec3 to, float yaw) {
    co_await Wait(seconds);
    // The body is moved while still inactive, so it does not appear for a moment at the place it
    // left. If it is gone, the lines after this block still run and the view does not stay on.
    if (GameObject* body = Present(player, *this)) {
        body->transform().SetPosition(to);
        body->transform().SetLocalRotation(Quat::Euler(0, yaw, 0));
        body->SetActive(true);
    }
    if (GameObject* v = view.get()) v->SetActive(false);
    SetActive(crouchButton, true, *this);
    if (GameObject* hole = holeCollider.get()) hole->SetActive(false);
}

void PlayerWindowController::Reflect(TypeBuilder<PlayerWindowController>& t) {
    t.Field("player", &PlayerWindowController::player)
        .Field("morva", &PlayerWindowController::morva)
        .Field("window", &PlayerWindowController::window)
        .Field("camIndoor", &PlayerWindowController::camIndoor)
        .Field("camOutdoor", &PlayerWindowController::camOutdoor)
        .Field("PlayerOutPos", &PlayerWindowController::PlayerOutPos)
        .Field("PlayerInPos", &PlayerWindowController::PlayerInPos)
        .Field("crouchButton", &PlayerWindowController::crouchButton)
        .Field("holeCollider", &PlayerWindowController::holeCollider)
        .Field("SoundOut", &PlayerWindowController::SoundOut)
        .Field("SoundIn", &PlayerWindowController::SoundIn)
        .Method("jumpOut", &PlayerWindowController::jumpOut)
        .Method("jumpIn", &PlayerWindowController::jumpIn);
}

// The subclass picks the flag and the event gives its value: entering the roof volume, where
// outside() is true, sets canJumpIn to true, and leaving it sets it to false.
void WindowSide::Set(Collider& other, bool standing) {
    if (!other.CompareTag("Player")) return;
    if (auto* doors = ComponentOf<openDoors>(player, *this)) {
        if (outside()) doors->canJumpIn = standing;
        else doors->canJumpOut = standing;
    }
}

void WindowSide::OnTriggerEnter(Collider& other) { Set(other, true); }
void WindowSide::OnTriggerExit(Collider& other) { Set(other, false); }

MORVA_REGISTER(PlayerWindowController, Behaviour)
MORVA_REGISTER(WindowSide, Behaviour)
MORVA_REGISTER(CanJumpIn, WindowSide)
MORVA_REGISTER(CanJumpOut, WindowSide)

}  // namespace morva
