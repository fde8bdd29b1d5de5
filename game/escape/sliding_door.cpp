/*
 * Slides a door along world x towards one end or the other, depending on a flag that the pressure
 * plate sets. The plate's trigger events change the flag and start the sliding sound; the door's
 * Update does the moving and stops the sound on arrival. With the default values, the 4.3 m
 * between the ends take about 1.4 s at 3 m/s.
 */
#include "game/escape/sliding_door.h"

#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/player/inventory.h"

namespace morva {

void doorSlide::Start() { SetX(closedX); }

void doorSlide::SetX(float x) {
    Vec3 p = transform().position();
    p.x = x;
    transform().SetPosition(p);
}

void doorSlide::Update() {
    // 1. Open while the plate is pressed, shut while it is free.
    float x = transform().position().x;
    if (plattaTryck && !maxH)
        SetX(x -= speed * Time::deltaTime());
    else if (!plattaTryck && !maxV)
        SetX(x += speed * Time::deltaTime());
    // 2. The ends.
    if (x <= openX) {
        SetX(openX);  // held at the end, not a frame beyond it
        maxH = true;
        StopSound();
    } else if (x >= closedX) {
        SetX(closedX);
        maxV = true;
        StopSound();
    } else {
        // Between the ends the flags are cleared, which lets the door turn round midway and lets
        // the next arrival stop the sound again.
        stopsound = maxH = maxV = false;
    }
}

void doorSlide::StartSound() {
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->Play();
    else Log::WarnOnce("doorSlide on \"" + gameObject().Path() + "\" has no audio source for its sliding sound");
    startsound = true;
}

void doorSlide::StopSound() {
    if (stopsound) return;
    stopsound = true;
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->Stop();
}

// ---------------------------------------------------------------- the plate

void tryckplatta::Update() {
    // 5. A weight on the plate keeps the door open.
    if (!ironKlumpOnPlace) return;
    // This only sets the flag to true; with the weight in place, the player's entering and leaving
    // no longer reach Pressed.
    if (auto* door = ComponentOf<doorSlide>(slideDoor, *this)) door->plattaTryck = true;
}

void tryckplatta::Pressed(bool on) {
    if (auto* door = ComponentOf<doorSlide>(slideDoor, *this)) door->plattaTryck = on;
    if (auto* hints = ComponentOf<haveObjects>(standOnPlatta, *this))
        hints->playerStandOnPlatta = on;
    // The click belongs to pressing alone, but the sliding sound starts on release too, since the
    // door moves both ways.
    if (on) AudioSource::PlayClipAtPoint(tryckplattaLjud.get(), transform().position());
    if (auto* sound = ComponentOf<doorSlide>(soundHolder, *this)) sound->StartSound();
}

void tryckplatta::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player") && !ironKlumpOnPlace) Pressed(true);
}

void tryckplatta::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player") && !ironKlumpOnPlace) Pressed(false);
}

MORVA_REGISTER(doorSlide, Behaviour)
MORVA_REGISTER(tryckplatta, Behaviour)

}  // namespace morva
