// The basement's sliding door and the pressure plate in front of it: the door
// slides open while the player (or the iron weight) presses the plate, and
// slides shut again when the plate is free.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"

namespace morva {

class doorSlide : public Behaviour {
public:
    bool plattaTryck = false;  // the plate is pressed
    bool maxH = false;         // at the open end
    bool maxV = false;         // at the closed end
    bool stopsound = false;    // the slide sound was stopped at this end
    bool startsound = false;   // the slide sound was started
    float closedX = 20.60735f; // world x of the closed end
    float openX = 16.31f;      // world x of the open end
    float speed = 3.0f;        // metres per second

    void Start() override;
    void Update() override;
    // Plays the sliding sound on this object's source.
    void StartSound();
    // Stops it, once per arrival at an end.
    void StopSound();

    static void Reflect(TypeBuilder<doorSlide>& t) {
        t.Field("plattaTryck", &doorSlide::plattaTryck)
            .Field("maxH", &doorSlide::maxH)
            .Field("maxV", &doorSlide::maxV)
            .Field("stopsound", &doorSlide::stopsound)
            .Field("startsound", &doorSlide::startsound)
            .Field("closedX", &doorSlide::closedX)
            .Field("openX", &doorSlide::openX)
            .Field("speed", &doorSlide::speed)
            .Method("StartSound", &doorSlide::StartSound)
            .Method("StopSound", &doorSlide::StopSound);
    }

private:
    void SetX(float x);
};

class tryckplatta : public Behaviour {
public:
    Ref<GameObject> slideDoor;      // carries doorSlide
    Ref<GameObject> standOnPlatta;  // carries haveObjects
    Ref<GameObject> soundHolder;    // carries the doorSlide whose sound plays
    Ref<AudioClip> tryckplattaLjud; // the plate's click
    bool ironKlumpOnPlace = false;  // the iron weight lies on the plate

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<tryckplatta>& t) {
        t.Field("slideDoor", &tryckplatta::slideDoor)
            .Field("standOnPlatta", &tryckplatta::standOnPlatta)
            .Field("soundHolder", &tryckplatta::soundHolder)
            .Field("tryckplattaLjud", &tryckplatta::tryckplattaLjud)
            .Field("ironKlumpOnPlace", &tryckplatta::ironKlumpOnPlace);
    }

private:
    void Pressed(bool on);
};

}  // namespace morva
