/*
 * Turns the well crank while the player looks at it and holds the button, winds the rope and keeps
 * the creak in step. playerVevar casts a ray each frame and shows the button when it hits the
 * crank. vevaBrunnsVev, on that button, turns a finger or a key into playerHoldButton, and
 * playerVevar::Update then does the turning and raises PlayerVevar on the sound object.
 * vevarBrunnLjud reads that flag in its own Update to start or stop the clip. stopRopeTrigger ends
 * it all by setting noMoreVev, which no code here clears.
 */
#include "game/escape/well_crank.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/common/scene_refs.h"

namespace morva {

// A value set in the scene names the layers the ray skips: 256 is 1 << 8, so the flip leaves every
// other bit set.
void playerVevar::Start() { layerMask = ~layerMask; }

void playerVevar::Update() {
    // 1.
    if (!vevInPlace || noMoreVev) return;
    GameObject* eye = Present(doorRay, *this);
    if (!eye) return;
    RaycastHit hit;
    const bool any = Physics::Raycast(eye->transform().position(), eye->transform().forward(), hit, kReach, layerMask);
    auto* sound = ComponentOf<vevarBrunnLjud>(brunnsLjud, *this);
    // 3.
    if (!any || !hit.gameObject || hit.gameObject->CompareTag("grus") || hit.gameObject->CompareTag("Untagged")) {
        // Clearing the hold here means that a later hit on the crank turns nothing until Down sets
        // it again.
        SetActive(brunnsVevButton, false, *this);
        playerHoldButton = false;
        if (sound) sound->PlayerVevar = false;
        return;
    }
    // 2.
    if (playerTaken || !hit.gameObject->CompareTag("brunnsvev")) return;
    // A hit with some other tag has already returned above, with the button and the hold left as
    // they were.
    SetActive(brunnsVevButton, true, *this);
    if (!playerHoldButton) return;
    const float dt = Time::deltaTime();
    // Scaling by the frame time keeps the speed equal at any frame rate: a frame of 0.02 s turns
    // the crank 2 degrees and moves the rope 0.01 m.
    hit.gameObject->transform().Rotate({0, 0, kCrankDegrees * dt});
    if (GameObject* w = Present(winch, *this)) w->transform().Rotate({0, 0, kCrankDegrees * dt});
    if (GameObject* r = Present(rope, *this)) r->transform().Translate(r->transform().forward() * (-kRopeSpeed * dt));
    if (sound) sound->PlayerVevar = true;
}

void playerVevar::Reflect(TypeBuilder<playerVevar>& t) {
    t.Field("vevInPlace", &playerVevar::vevInPlace)
        .Field("noMoreVev", &playerVevar::noMoreVev)
        .Field("playerTaken", &playerVevar::playerTaken)
        .Field("playerHoldButton", &playerVevar::playerHoldButton)
        .Field("layerMask", &playerVevar::layerMask)
        .Field("doorRay", &playerVevar::doorRay)
        .Field("brunnsVevButton", &playerVevar::brunnsVevButton)
        .Field("winch", &playerVevar::winch)
        .Field("rope", &playerVevar::rope)
        .Field("brunnsLjud", &playerVevar::brunnsLjud);
}

void vevaBrunnsVev::OnPointerDown(const PointerEvent&) { Down(); }
void vevaBrunnsVev::OnPointerUp(const PointerEvent&) { Up(); }

// Shared by finger and key. It only raises flags; nothing turns until playerVevar::Update has made
// its ray check.
void vevaBrunnsVev::Down() {
    isDown = true;
    if (auto* crank = ComponentOf<playerVevar>(vevHolder, *this)) crank->playerHoldButton = true;
}

// The sound flag has to be cleared here too: with the hold off, playerVevar::Update returns before
// it reaches that flag and would leave the creak on.
void vevaBrunnsVev::Up() {
    isDown = false;
    if (auto* crank = ComponentOf<playerVevar>(vevHolder, *this)) crank->playerHoldButton = false;
    if (auto* sound = ComponentOf<vevarBrunnLjud>(brunnsLjud, *this)) sound->PlayerVevar = false;
}

// On a desktop the key stands in for the finger.
void vevaBrunnsVev::Update() {
    const auto k = KeyFromName(key);
    if (!k) return;
    const bool held = world().GetModule<Input>().IsKeyDown(*k);
    // Acts on a change since the last frame, not on the key's state, so an idle key does not
    // cancel a finger's hold every frame.
    if (held && !keyHeld_) Down();
    if (!held && keyHeld_) Up();
    keyHeld_ = held;
}

// The button hides when the ray leaves the crank: a key still held lets go.
void vevaBrunnsVev::OnDisable() {
    if (keyHeld_ || isDown) Up();
    // After this, a key that is still down counts as a new press once Update runs again.
    keyHeld_ = false;
}

void vevaBrunnsVev::Reflect(TypeBuilder<vevaBrunnsVev>& t) {
    t.Field("isDown", &vevaBrunnsVev::isDown)
        .Field("vevHolder", &vevaBrunnsVev::vevHolder)
        .Field("brunnsLjud", &vevaBrunnsVev::brunnsLjud)
        .Field("key", &vevaBrunnsVev::key);
}

void vevarBrunnLjud::Update() {
    auto* source = gameObject().GetComponent<AudioSource>();
    if (!source) {
        Log::WarnOnce("vevarBrunnLjud on \"" + gameObject().name() + "\" has no audio source");
        return;
    }
    // Without the IsPlaying test the clip would restart from its beginning every frame; with it, a
    // clip that has run out starts again while the crank still turns.
    if (PlayerVevar && !source->IsPlaying()) {
        source->SetClip(vevLjud.get());
        source->Play();
        soundPlaying = true;
    } else if (!PlayerVevar) {
        if (soundPlaying) source->Stop();
        soundPlaying = false;
    }
}

// Unlike Update, starts the clip even when the source is already playing.
void vevarBrunnLjud::vevar() {
    PlayerVevar = true;
    if (auto* source = gameObject().GetComponent<AudioSource>()) {
        source->SetClip(vevLjud.get());
        source->Play();
        soundPlaying = true;
    }
}

// The flag must drop together with the sound: left true, Update would find the source silent and
// start it again.
void vevarBrunnLjud::vevarInte() {
    PlayerVevar = false;
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->Stop();
    soundPlaying = false;
}

void vevarBrunnLjud::Reflect(TypeBuilder<vevarBrunnLjud>& t) {
    t.Field("PlayerVevar", &vevarBrunnLjud::PlayerVevar)
        .Field("soundPlaying", &vevarBrunnLjud::soundPlaying)
        .Field("vevLjud", &vevarBrunnLjud::vevLjud)
        .Method("vevar", &vevarBrunnLjud::vevar)
        .Method("vevarInte", &vevarBrunnLjud::vevarInte);
}

void stopRopeTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("stoprope")) return;
    if (auto* crank = ComponentOf<playerVevar>(vevaHolder, *this)) {
        // From here on playerVevar::Update returns before its ray, so it can no longer drop the
        // hold, hide the button or silence the creak; this method does all three itself.
        crank->noMoreVev = true;
        crank->playerHoldButton = false;
    }
    if (GameObject* crank = Present(vev, *this)) crank->SetTag("Untagged");
    SetActive(vevButton, false, *this);
    if (auto* sound = ComponentOf<vevarBrunnLjud>(brunnsLjud, *this)) sound->PlayerVevar = false;
}

void stopRopeTrigger::Reflect(TypeBuilder<stopRopeTrigger>& t) {
    t.Field("vevaHolder", &stopRopeTrigger::vevaHolder)
        .Field("vev", &stopRopeTrigger::vev)
        .Field("vevButton", &stopRopeTrigger::vevButton)
        .Field("brunnsLjud", &stopRopeTrigger::brunnsLjud);
}

MORVA_REGISTER(playerVevar, Behaviour)
MORVA_REGISTER(vevaBrunnsVev, Behaviour)
MORVA_REGISTER(vevarBrunnLjud, Behaviour)
MORVA_REGISTER(stopRopeTrigger, Behaviour)

}  // namespace morva
