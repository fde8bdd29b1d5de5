// The well in the backyard: with the crank handle fitted, the player looks at
// the crank and holds the crank button; the crank and winch turn, the rope
// winds up and the crank sounds, until the bucket meets the marker at the top.
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "engine/ui/ui.h"

namespace morva {

// On the crank holder: the crank's own ray and the turning.
class playerVevar : public Behaviour {
public:
    static constexpr float kReach = 4.0f;           // metres the ray reaches
    static constexpr float kCrankDegrees = 100.0f;  // per second, crank and winch
    static constexpr float kRopeSpeed = 0.5f;       // metres per second the rope winds up

    bool vevInPlace = false;        // the crank handle is fitted
    bool noMoreVev = false;         // the bucket is up: the well is done
    bool playerTaken = false;       // the player is caught: no cranking
    bool playerHoldButton = false;  // the crank button is held
    int layerMask = 256;            // inverted at start: every layer but 8
    Ref<GameObject> doorRay;        // the ray starts here, along its forward axis
    Ref<GameObject> brunnsVevButton;
    Ref<GameObject> winch, rope;
    Ref<GameObject> brunnsLjud;     // carries vevarBrunnLjud

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<playerVevar>& t);
};

// On the crank button: held down, the crank turns.
class vevaBrunnsVev : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    bool isDown = false;
    Ref<GameObject> vevHolder;   // carries playerVevar
    Ref<GameObject> brunnsLjud;  // carries vevarBrunnLjud
    std::string key = "E";       // on a desktop the crank turns while this key is held

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Update() override;
    void OnDisable() override;

    void Down();
    void Up();

    static void Reflect(TypeBuilder<vevaBrunnsVev>& t);

private:
    bool keyHeld_ = false;
};

// On the well's sound object: the crank's creak while it turns.
class vevarBrunnLjud : public Behaviour {
public:
    bool PlayerVevar = false;  // the crank is turning
    bool soundPlaying = false;
    Ref<AudioClip> vevLjud;

    void Update() override;
    void vevar();
    void vevarInte();

    static void Reflect(TypeBuilder<vevarBrunnLjud>& t);
};

// At the top of the well: the bucket arriving ends the cranking for good.
class stopRopeTrigger : public Behaviour {
public:
    Ref<GameObject> vevaHolder;  // carries playerVevar
    Ref<GameObject> vev;         // the crank, no longer a target
    Ref<GameObject> vevButton;
    Ref<GameObject> brunnsLjud;  // carries vevarBrunnLjud

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<stopRopeTrigger>& t);
};

}  // namespace morva
