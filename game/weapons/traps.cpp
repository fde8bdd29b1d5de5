/*
 * Runs three blood overlays, each made of an image, a texture object and a flag. A request sets
 * the image to full alpha and starts Hold, which switches the texture on, waits and raises the
 * flag. The flag hands the overlay over to Update, which fades the image and finally lowers the
 * flag and switches the texture off.
 */
#include "game/weapons/traps.h"

#include "engine/core/world.h"

namespace morva {

namespace {

void ShowFull(const Ref<Image>& image) {
    if (Image* img = image.get()) {
        // Only alpha changes; the tint is kept.
        Color c = img->color();
        c.a = 1;
        img->SetColor(c);
    }
}

}  // namespace

void playerInBeartrap::playerStuck() {
    ++playerStuckCalls;
    ShowFull(bloodScreen);
    StartRoutine(Hold(bloodScreenTexture, &playerInBeartrap::bloodON, 0));
}

void playerInBeartrap::playerHit() {
    ++playerHitCalls;
    ShowFull(bloodScreenHit);
    // The texture appears 0.8 s after the call and the fade may start 3 s later, at 3.8 s.
    StartRoutine(Hold(bloodScreenHitTexture, &playerInBeartrap::bloodHitON, kHitDelaySeconds));
}

void playerInBeartrap::playerBiten() {
    ShowFull(bloodScreenBiten);
    StartRoutine(Hold(bloodScreenBitenTexture, &playerInBeartrap::bloodBitenON, 0));
}

// The pointer to member lets one routine serve three overlays. With a delay of 0 the first wait is
// skipped.
Routine playerInBeartrap::Hold(Ref<GameObject> texture, bool playerInBeartrap::*flag, float delay) {
    if (delay > 0) co_await Wait(delay);
    if (GameObject* t = texture.get()) t->SetActive(true);
    co_await Wait(kHoldSeconds);
    this->*flag = true;
}

// Called each frame. While the image's alpha is 0.1 or more it keeps the fade going; below that,
// or with no image at all, it ends the overlay at once.
void playerInBeartrap::FadeOut(const Ref<Image>& image, const Ref<GameObject>& texture, bool& flag) {
    if (!flag) return;
    Image* img = image.get();
    if (img && img->color().a >= 0.1f) {
        // Without the isFading check a new fade would be asked for on each frame.
        if (!img->isFading()) img->CrossFadeAlpha(0, kFadeSeconds);
        return;
    }
    flag = false;
    if (GameObject* t = texture.get()) t->SetActive(false);
}

void playerInBeartrap::Update() {
    FadeOut(bloodScreen, bloodScreenTexture, bloodON);
    FadeOut(bloodScreenHit, bloodScreenHitTexture, bloodHitON);
    FadeOut(bloodScreenBiten, bloodScreenBitenTexture, bloodBitenON);
}

void playerInBeartrap::Reflect(TypeBuilder<playerInBeartrap>& t) {
    t.Field("bloodScreen", &playerInBeartrap::bloodScreen)
        .Field("bloodScreenHit", &playerInBeartrap::bloodScreenHit)
        .Field("bloodScreenBiten", &playerInBeartrap::bloodScreenBiten)
        .Field("bloodScreenTexture", &playerInBeartrap::bloodScreenTexture)
        .Field("bloodScreenHitTexture", &playerInBeartrap::bloodScreenHitTexture)
        .Field("bloodScreenBitenTexture", &playerInBeartrap::bloodScreenBitenTexture)
        .Field("bloodON", &playerInBeartrap::bloodON)
        .Field("bloodHitON", &playerInBeartrap::bloodHitON)
        .Field("bloodBitenON", &playerInBeartrap::bloodBitenON)
        .Method("playerHit", &playerInBeartrap::playerHit)
        .Method("playerStuck", &playerInBeartrap::playerStuck)
        .Method("playerBiten", &playerInBeartrap::playerBiten);
}

MORVA_REGISTER(playerInBeartrap, Behaviour)

}  // namespace morva
