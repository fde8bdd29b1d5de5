/*
 * Each script polls the TouchArea on its own object in Update and changes page by switching game
 * objects on and off. The play button's fadeText leads to the difficulty page, and ClickBackButton
 * leads back. The help page opens through pressHelpButton and closes through
 * pressBackButtonHelpmenu, which shows the buttons at once, or PressCloseButton, which asks
 * fadeText for a new fade. That request travels through two flags on fadeText, scriptReady and
 * buttonReady, which its own Update and FadeIn also use.
 */
#include "game/frontend/menu_touch_areas.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/common/scene_refs.h"
#include "game/frontend/main_menu.h"

namespace morva {

// Looks the area up on each call and returns null when there is none, so callers must check. The
// warning is given once because the callers poll every frame and would flood the log.
TouchArea* OwnTouchArea(Component& script) {
    TouchArea* area = script.gameObject().GetComponent<TouchArea>();
    if (!area) Log::WarnOnce(script.TypeName() + " on \"" + script.gameObject().Path() + "\": no TouchArea");
    return area;
}

namespace {

// The touch menu's click: `buttonClick` of the soundEffectsMenu on `holder`.
void TouchMenuClick(const Ref<GameObject>& holder, const Behaviour& owner) {
    // Without a soundEffectsMenu on the holder the click is silent and the caller still changes
    // the page.
    if (soundEffectsMenu* sounds = ComponentOf<soundEffectsMenu>(holder, owner)) sounds->buttonClick();
}

// A missing TouchArea counts as not released, so the button simply never reacts.
bool ReleasedOver(Component& script) {
    TouchArea* area = OwnTouchArea(script);
    return area && area->WasReleasedOver();
}

}  // namespace

// Undoes the page swap at the end of fadeText::Update, which shows difficultyMenu and hides Menu.
void ClickBackButton::Update() {
    if (!ReleasedOver(*this)) return;
    TouchMenuClick(ljudHolder, *this);
    SetActive(difficultyMenu, false, *this);
    SetActive(Menu, true, *this);
}

void ClickBackButton::Reflect(TypeBuilder<ClickBackButton>& t) {
    t.Field("difficultyMenu", &ClickBackButton::difficultyMenu)
        .Field("Menu", &ClickBackButton::Menu)
        .Field("ljudHolder", &ClickBackButton::ljudHolder);
}

// The viewport point goes through the main camera, so the button keeps its place on screen
// wherever the camera stands. Without a main camera it stays where it is.
void ClickOptionButton::MoveTo(Vec3 viewport) {
    if (Camera* camera = Camera::main()) transform().SetPosition(camera->ViewportToWorldPoint(viewport));
}

// buttonPressed remembers a press between frames. While the area is touched the button is held
// down; after that, a finger still on the screen means the press slid off, and no finger means it
// was lifted, which opens the options.
void ClickOptionButton::Update() {
    TouchArea* area = OwnTouchArea(*this);
    if (!area) return;
    bool fingerDown = false;
    // Ended and cancelled touches do not count, so the frame in which the finger lifts already
    // reads as no finger down. Any finger counts, wherever it is: a second one resting elsewhere
    // turns a lift into a cancelled press.
    for (const Touch& t : world().GetModule<Input>().touches())
        fingerDown |= t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    if (area->IsTouched()) {
        buttonPressed = true;
        MoveTo(kPressedViewport);
        // This branch runs on every frame of the touch, so the flag keeps the sound to one play
        // per press.
        if (!soundPlayed) {
            soundPlayed = true;
            if (AudioSource* s = Present(buttonsounds, *this)) s->Play();
        }
    } else if (fingerDown && buttonPressed) {
        // The finger slid off: the press is cancelled.
        MoveTo(kRestViewport);
        buttonPressed = false;
        soundPlayed = false;
    } else if (!fingerDown && buttonPressed) {
        // Cleared before the page opens, so the next frame does not count the same lift again.
        buttonPressed = false;
        soundPlayed = false;
        MoveTo(kRestViewport);
        SetActive(OptionsMenu, true, *this);
        SetActive(MenuButtons, false, *this);
    }
}

void ClickOptionButton::Reflect(TypeBuilder<ClickOptionButton>& t) {
    t.Field("buttonPressed", &ClickOptionButton::buttonPressed)
        .Field("soundPlayed", &ClickOptionButton::soundPlayed)
        .Field("OptionsMenu", &ClickOptionButton::OptionsMenu)
        .Field("MenuButtons", &ClickOptionButton::MenuButtons)
        .Field("buttonsounds", &ClickOptionButton::buttonsounds);
}

// Reacts when the finger lands, not when it lifts, and plays its own AudioSource instead of the
// shared menu click.
void ClickCloseButton::Update() {
    TouchArea* area = OwnTouchArea(*this);
    if (!area || !area->WasTouched()) return;
    SetActive(OptionsMenu, false, *this);
    SetActive(MenuButtons, true, *this);
    if (AudioSource* s = Present(buttonsounds, *this)) s->Play();
}

void ClickCloseButton::Reflect(TypeBuilder<ClickCloseButton>& t) {
    t.Field("OptionsMenu", &ClickCloseButton::OptionsMenu)
        .Field("MenuButtons", &ClickCloseButton::MenuButtons)
        .Field("buttonsounds", &ClickCloseButton::buttonsounds);
}

// The three buttons hidden here are the ones pressBackButtonHelpmenu shows again, so the two lists
// must match.
void pressHelpButton::Update() {
    if (!ReleasedOver(*this)) return;
    TouchMenuClick(ljudHolder, *this);
    SetActive(HelpMenu, true, *this);
    SetActive(playButton, false, *this);
    SetActive(quitButton, false, *this);
    SetActive(helpButton, false, *this);
}

void pressHelpButton::Reflect(TypeBuilder<pressHelpButton>& t) {
    t.Field("HelpMenu", &pressHelpButton::HelpMenu)
        .Field("playButton", &pressHelpButton::playButton)
        .Field("quitButton", &pressHelpButton::quitButton)
        .Field("helpButton", &pressHelpButton::helpButton)
        .Field("ljudHolder", &pressHelpButton::ljudHolder);
}

// Brings the play button back without touching fadeText's flags, so no new fade is requested.
void pressBackButtonHelpmenu::Update() {
    if (!ReleasedOver(*this)) return;
    TouchMenuClick(ljudHolder, *this);
    SetActive(HelpMenu, false, *this);
    SetActive(playButton, true, *this);
    SetActive(quitButton, true, *this);
    SetActive(helpButton, true, *this);
}

void pressBackButtonHelpmenu::Reflect(TypeBuilder<pressBackButtonHelpmenu>& t) {
    t.Field("HelpMenu", &pressBackButtonHelpmenu::HelpMenu)
        .Field("playButton", &pressBackButtonHelpmenu::playButton)
        .Field("quitButton", &pressBackButtonHelpmenu::quitButton)
        .Field("helpButton", &pressBackButtonHelpmenu::helpButton)
        .Field("ljudHolder", &pressBackButtonHelpmenu::ljudHolder);
}

// Shows only the play button itself; the help and quit buttons follow from FadeIn when the fade is
// over. If the play button has no fadeText, it is just shown.
void PressCloseButton::Update() {
    if (!ReleasedOver(*this)) return;
    TouchMenuClick(ljudHolder, *this);
    SetActive(HelpMenu, false, *this);
    if (fadeText* fade = ComponentOf<fadeText>(playButton, *this)) {
        // Dropping buttonReady makes the button ignore releases until the new fade is over, and
        // scriptReady makes fadeText::Update start that fade. Both are set before the button is
        // shown.
        fade->buttonReady = false;
        fade->scriptReady = true;
    }
    SetActive(playButton, true, *this);
}

void PressCloseButton::Reflect(TypeBuilder<PressCloseButton>& t) {
    t.Field("HelpMenu", &PressCloseButton::HelpMenu)
        .Field("playButton", &PressCloseButton::playButton)
        .Field("ljudHolder", &PressCloseButton::ljudHolder);
}

// The play button's fade in takes this long.
static constexpr float kPlayButtonFadeSeconds = 1.0f;

// The first fade flashes for 0.05 s; one requested by PressCloseButton flashes for 0.1 s.
void fadeText::Start() { StartRoutine(FadeIn(0.05f)); }

Routine fadeText::FadeIn(float flashSeconds) {
    if (Image* img = Present(image, *this)) {
        Color c = img->color();
        c.a = 0;
        img->SetColor(c);
        img->CrossFadeAlpha(1, kPlayButtonFadeSeconds);
    }
    // Waits exactly as long as the fade, also when there is no image, so the other buttons still
    // appear.
    co_await Wait(kPlayButtonFadeSeconds);
    // Releases count from here on, which includes the flash.
    buttonReady = true;
    // The image is fetched again after each wait, since it may have gone while the routine was
    // suspended.
    if (Image* img = image.get()) img->SetSprite(buttonEffect.get());
    SetActive(helpButton, true, *this);
    SetActive(quitButton, true, *this);
    SetActive(moreGamesButton, true, *this);
    co_await Wait(flashSeconds);
    if (Image* img = image.get()) img->SetSprite(playButtonTexture.get());
}

void fadeText::Update() {
    // The request is cleared as it is taken, so one request starts one fade instead of one per
    // frame.
    if (scriptReady) {
        scriptReady = false;
        StartRoutine(FadeIn(0.1f));
    }
    // A release during the fade is dropped, not saved up for later.
    if (!buttonReady || !ReleasedOver(*this)) return;
    // Cleared at once so the page opens once per fade; only FadeIn sets it again.
    buttonReady = false;
    TouchMenuClick(ljudHolder, *this);
    SetActive(helpButton, false, *this);
    SetActive(quitButton, false, *this);
    SetActive(moreGamesButton, false, *this);
    SetActive(difficultyMenu, true, *this);
    SetActive(Menu, false, *this);
}

void fadeText::Reflect(TypeBuilder<fadeText>& t) {
    t.Field("buttonReady", &fadeText::buttonReady)
        .Field("scriptReady", &fadeText::scriptReady)
        .Field("image", &fadeText::image)
        .Field("buttonEffect", &fadeText::buttonEffect)
        .Field("playButtonTexture", &fadeText::playButtonTexture)
        .Field("helpButton", &fadeText::helpButton)
        .Field("quitButton", &fadeText::quitButton)
        .Field("moreGamesButton", &fadeText::moreGamesButton)
        .Field("difficultyMenu", &fadeText::difficultyMenu)
        .Field("Menu", &fadeText::Menu)
        .Field("ljudHolder", &fadeText::ljudHolder);
}

MORVA_REGISTER(ClickBackButton, Behaviour)
MORVA_REGISTER(ClickOptionButton, Behaviour)
MORVA_REGISTER(ClickCloseButton, Behaviour)
MORVA_REGISTER(pressHelpButton, Behaviour)
MORVA_REGISTER(pressBackButtonHelpmenu, Behaviour)
MORVA_REGISTER(PressCloseButton, Behaviour)
MORVA_REGISTER(fadeText, Behaviour)

}  // namespace morva
