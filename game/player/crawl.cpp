/*
 * Switches the player between a standing and a crouched pose on a button click, a key press or a
 * call to standUp. Start hooks the button to TaskOnClick and Update sends key presses to the same
 * method, which picks the pose from PlayerHukarSig. Crouch and Stand each set the capsule, walk
 * speeds, head height, flag and sound together, while their callers set the button's sprite.
 */
#include "game/player/crawl.h"

#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"
#include "game/player/fps_controller.h"
#include "game/player/sound_effects.h"

namespace morva {

void playerCrawl::Start() {
    if (Button* b = Present(btn1, *this)) {
        // The handler goes through a Ref and tests get(), so a click with no script behind it does
        // nothing.
        Ref<playerCrawl> self(this);
        b->AddClickHandler([self] {
            if (playerCrawl* s = self.get()) s->TaskOnClick();
        });
    }
}

void playerCrawl::Update() {
    Button* b = btn1.get();
    // The keys obey the button: while it is missing or not interactive, none of them can change
    // the pose.
    if (!b || !b->IsInteractive()) return;
    Input& input = world().GetModule<Input>();
    for (Key key : kCrouchKeys)
        if (input.IsKeyPressed(key)) {
            TaskOnClick();
            // One toggle per frame: with Ctrl and C pressed together, a second call would undo the
            // first.
            return;
        }
}

void playerCrawl::TaskOnClick() {
    if (!PlayerHukarSig) {
        Crouch();
        ShowSprite(crouchTexture);
    } else {
        Stand();
        ShowSprite(standTexture);
    }
}

// Skips the PlayerHukarSig test, so on a standing player the capsule stays put but the stand-up
// sound is asked for again.
void playerCrawl::standUp() {
    Stand();
    ShowSprite(standTexture);
}

// The capsule keeps its centre when its height changes; the body moves by half
// the difference so the feet stay on the floor (no drop when ducking, no
// standing up into the floor).
void playerCrawl::SetCapsuleHeight(float height) {
    auto* cc = ComponentOf<CharacterController>(player, *this);
    if (!cc || cc->height == height) {
        if (cc) cc->height = height;
        return;
    }
    // Crouching gives (1.8 - 2.76) * 0.5 = -0.48 m and standing up +0.48 m. The move must come
    // before the new height is stored, because it needs the old one.
    cc->transform().Translate({0, (height - cc->height) * 0.5f, 0});
    cc->height = height;
}

void playerCrawl::Crouch() {
    SetCapsuleHeight(kCrouchHeight);
    if (auto* controller = ComponentOf<FPSControllerNEW>(player, *this)) {
        controller->SetWalkSpeeds(FPSControllerNEW::kCrouchedSpeeds);
        controller->playerCrouch = true;
    }
    if (GameObject* head = Present(playerHead, *this)) head->transform().SetLocalPosition({0, kCrouchHead, 0});
    PlayerHukarSig = true;
    if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) sounds->hukarSig();
}

void playerCrawl::Stand() {
    SetCapsuleHeight(kStandHeight);
    if (auto* controller = ComponentOf<FPSControllerNEW>(player, *this)) {
        controller->SetWalkSpeeds(FPSControllerNEW::kStandingSpeeds);
        controller->playerCrouch = false;
    }
    if (GameObject* head = Present(playerHead, *this)) head->transform().SetLocalPosition({0, kStandHead, 0});
    PlayerHukarSig = false;
    if (auto* sounds = ComponentOf<soundEffects>(soundHolder, *this)) sounds->standUp();
}

void playerCrawl::ShowSprite(const Ref<Sprite>& sprite) {
    if (Image* image = Present(button, *this)) image->SetSprite(sprite.get());
}

void playerCrawl::Reflect(TypeBuilder<playerCrawl>& t) {
    t.Field("player", &playerCrawl::player)
        .Field("playerHead", &playerCrawl::playerHead)
        .Field("morvaParent", &playerCrawl::morvaParent)
        .Field("morva", &playerCrawl::morva)
        .Field("soundHolder", &playerCrawl::soundHolder)
        .Field("PlayerHukarSig", &playerCrawl::PlayerHukarSig)
        .Field("standTexture", &playerCrawl::standTexture)
        .Field("crouchTexture", &playerCrawl::crouchTexture)
        .Field("button", &playerCrawl::button)
        .Field("btn1", &playerCrawl::btn1)
        .Method("TaskOnClick", &playerCrawl::TaskOnClick)
        .Method("standUp", &playerCrawl::standUp);
}

void hideCrouchButton::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) SetActive(crouchButton, false, *this);
}

void hideCrouchButton::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) SetActive(crouchButton, true, *this);
}

MORVA_REGISTER(playerCrawl, Behaviour)
MORVA_REGISTER(hideCrouchButton, Behaviour)

}  // namespace morva
