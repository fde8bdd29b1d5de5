// Crouching: the crouch button ducks the player (a shorter capsule, a lower
// head, crawling speeds) and stands them up again; the enemy, the capture and
// the spider stand the player up, and zones where standing is impossible hide
// the button.
#pragma once

#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"

namespace morva {

class Collider;

class playerCrawl : public Behaviour {
public:
    // Capsule heights in metres and head heights above the body's centre (the
    // walk speeds that go with them are FPSControllerNEW's standing and crouched sets).
    static constexpr float kStandHeight = 2.76f;
    static constexpr float kCrouchHeight = 1.8f;
    static constexpr float kStandHead = 0.786f;
    static constexpr float kCrouchHead = 0.016f;
    // Keys that press the crouch button while it shows (a controller's B comes as C).
    static constexpr Key kCrouchKeys[] = {Key::LeftControl, Key::RightControl, Key::C};

    Ref<GameObject> player;      // carries the capsule and FPSControllerNEW
    Ref<GameObject> playerHead;
    Ref<GameObject> morvaParent;  // not read
    Ref<GameObject> morva;        // not read
    Ref<GameObject> soundHolder;  // carries soundEffects
    // True while the player crouches.
    bool PlayerHukarSig = false;
    Ref<Sprite> standTexture;
    Ref<Sprite> crouchTexture;
    Ref<Image> button;
    Ref<Button> btn1;

    void Start() override;
    // On a desktop either Ctrl or C presses the button while it shows.
    void Update() override;
    // The crouch button: crouches, or stands up when crouched.
    void TaskOnClick();
    // Stands the player up whatever the state.
    void standUp();

    static void Reflect(TypeBuilder<playerCrawl>& t);

private:
    void Crouch();
    void Stand();
    void SetCapsuleHeight(float height);
    void ShowSprite(const Ref<Sprite>& sprite);
};

// A zone (a crawl space) where the crouch button hides while the player is in it.
class hideCrouchButton : public Behaviour {
public:
    Ref<GameObject> crouchButton;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(TypeBuilder<hideCrouchButton>& t) { t.Field("crouchButton", &hideCrouchButton::crouchButton); }
};

}  // namespace morva
