// The blood overlays over the player's view: the screen they see when a trap
// bites, the spider bites or Morva's blow lands. The bear traps themselves
// are not built yet.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/graphics.h"

namespace morva {

// Three blood overlays over the view: stuck (a trap, a fall), hit (her blow)
// and bitten (the spider). Each shows at full strength, holds 3 s and fades out.
class playerInBeartrap : public Behaviour {
public:
    static constexpr float kHoldSeconds = 3.0f;
    static constexpr float kHitDelaySeconds = 0.8f;
    static constexpr float kFadeSeconds = 0.8f;

    Ref<Image> bloodScreen, bloodScreenHit, bloodScreenBiten;
    Ref<GameObject> bloodScreenTexture, bloodScreenHitTexture, bloodScreenBitenTexture;
    // Set when an overlay has been held long enough and starts to fade.
    bool bloodON = false, bloodHitON = false, bloodBitenON = false;

    // The player is held (a fall, an explosion, a trap).
    void playerStuck();
    // Morva's blow has landed.
    void playerHit();
    // The spider's bite.
    void playerBiten();
    void Update() override;

    // How many times each overlay was asked for in this game.
    int playerStuckCalls = 0;
    int playerHitCalls = 0;

    static void Reflect(TypeBuilder<playerInBeartrap>& t);

private:
    Routine Hold(Ref<GameObject> texture, bool playerInBeartrap::*flag, float delay);
    void FadeOut(const Ref<Image>& image, const Ref<GameObject>& texture, bool& flag);
};

}  // namespace morva
