/*
 * Moves the main menu between its screens, starts the game and plays the menu's sounds. The
 * MenuKey setting holds the depth: 1 is the base menu, 2 the screen after Play, 3 the one after
 * that. The button scripts go forward and write the new depth, and MenuTransitionSniffer reads it
 * on the Back key to step the other way, so depth and visible screen must change together.
 * ClickContinueButton leaves the menu by loading the game scene. Separate small scripts play the
 * clicks and put time and volume back to normal when the menu starts.
 */
#include "game/frontend/main_menu.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/frontend/ads_schedule.h"

namespace morva {

// Lets a button go on with its work when the holder has no ButtonClicks: the click is then just
// silent.
void PlayMenuClick(const Ref<GameObject>& holder, const Behaviour& owner) {
    if (ButtonClicks* clicks = ComponentOf<ButtonClicks>(holder, owner)) clicks->clickButton();
}

// ------------------------------------------------------------ the Back key

void MenuTransitionSniffer::Start() {
    // MenuKey is a setting, not a field of this object, so it could still hold 2 or 3 from an
    // earlier visit; Back would then act for a screen that is not up.
    SetSetting(keys::MenuKey, 1);
    // Disarms a Yes that was pressed once before.
    SetSetting(keys::QuitSniff, 0);
    if (!ads) {
        FindAdsManager(ads);
    }
}

void MenuTransitionSniffer::Update() {
    if (!world().GetModule<Input>().IsBackPressed()) return;
    // Each press goes one level: from 3, the first press leads to 2, the second to 1, and a third
    // quits the app if neither pop-up is open. Any other value makes Back do nothing.
    switch (GetSetting(keys::MenuKey)) {
        case 3: BackToMenu(); break;
        case 2: BackToBaseMenu(); break;
        case 1:
            // The online panel is tested first, so with both pop-ups open a press closes only that
            // one.
            if (PlayOnlineMenu && PlayOnlineMenu->activeSelf()) {
                CloseOnlineMenu();
            } else if (QuitMenu && QuitMenu->activeSelf()) {
                NoQuitMenu();
            } else {
                DisplayQuitMenu();
            }
            break;
        default: break;
    }
}

// Steps back from the depth that ClickContinueButton2::OpenLastMenu sets. A screen swap without
// the matching MenuKey would make the next Back press run the wrong step.
void MenuTransitionSniffer::BackToMenu() {
    SetSetting(keys::MenuKey, 2);
    SetActive(ContinueMenu, false, *this);
    SetActive(OptionMenuBg, true, *this);
    SetActive(MenuElements, true, *this);
}

// Steps back from the depth that ClickPlayButton::TaskOnClick sets.
void MenuTransitionSniffer::BackToBaseMenu() {
    SetSetting(keys::MenuKey, 1);
    SetActive(OptionMenuBg, false, *this);
    SetActive(MenuElements, false, *this);
    SetActive(MenuBg, true, *this);
    SetActive(BaseMenuelements, true, *this);
}

void MenuTransitionSniffer::CloseOnlineMenu() { SetActive(PlayOnlineMenu, false, *this); }

void MenuTransitionSniffer::NoQuitMenu() {
    SetActive(BaseMenuelements, true, *this);
    SetActive(QuitMenu, false, *this);
}

// Ends the app at once, without the two presses that YesQuitMenu asks for.
void MenuTransitionSniffer::DisplayQuitMenu() {
    Log::Info("app quit");
    world().GetModule<Platform>().Quit();
}

void MenuTransitionSniffer::YesQuitMenu() {
    // The armed state is the same setting that QuitApp uses, so a first press counted by one is
    // seen by the other. The else branch keeps the press that arms from quitting as well.
    if (GetSetting(keys::QuitSniff) == 1) {
        world().GetModule<Platform>().Quit();
    } else if (GetSetting(keys::QuitSniff) == 0) {
        SetSetting(keys::QuitSniff, 1);
    }
}

void MenuTransitionSniffer::GoOnline() { world().GetModule<Platform>().OpenUrl(moreGamesUrl); }

void MenuTransitionSniffer::Reflect(TypeBuilder<MenuTransitionSniffer>& t) {
    t.Field("MenuBg", &MenuTransitionSniffer::MenuBg)
        .Field("BaseMenuelements", &MenuTransitionSniffer::BaseMenuelements)
        .Field("OptionMenuBg", &MenuTransitionSniffer::OptionMenuBg)
        .Field("MenuElements", &MenuTransitionSniffer::MenuElements)
        .Field("PlayOnlineMenu", &MenuTransitionSniffer::PlayOnlineMenu)
        .Field("ContinueMenu", &MenuTransitionSniffer::ContinueMenu)
        .Field("QuitMenu", &MenuTransitionSniffer::QuitMenu)
        .Field("ads", &MenuTransitionSniffer::ads)
        .Field("moreGamesUrl", &MenuTransitionSniffer::moreGamesUrl)
        .Method("BackToMenu", &MenuTransitionSniffer::BackToMenu)
        .Method("BackToBaseMenu", &MenuTransitionSniffer::BackToBaseMenu)
        .Method("CloseOnlineMenu", &MenuTransitionSniffer::CloseOnlineMenu)
        .Method("NoQuitMenu", &MenuTransitionSniffer::NoQuitMenu)
        .Method("DisplayQuitMenu", &MenuTransitionSniffer::DisplayQuitMenu)
        .Method("YesQuitMenu", &MenuTransitionSniffer::YesQuitMenu)
        .Method("GoOnline", &MenuTransitionSniffer::GoOnline);
}

// ------------------------------------------------------------ buttons

void ClickPlayButton::TaskOnClick() {
    SetSetting(keys::MenuKey, 2);
    // Not tested here, unlike in ClickContinueButton, so Play works again after the player has
    // stepped back.
    buttonPressed = true;
    SetActive(Menubackground, false, *this);
    SetActive(optionbackground, true, *this);
    SetActive(allButtons, false, *this);
    SetActive(OptionButtons, true, *this);
    PlayMenuClick(ljudHolder, *this);
}

void ClickPlayButton::Reflect(TypeBuilder<ClickPlayButton>& t) {
    t.Field("buttonPressed", &ClickPlayButton::buttonPressed)
        .Field("Menubackground", &ClickPlayButton::Menubackground)
        .Field("optionbackground", &ClickPlayButton::optionbackground)
        .Field("allButtons", &ClickPlayButton::allButtons)
        .Field("OptionButtons", &ClickPlayButton::OptionButtons)
        .Field("ljudHolder", &ClickPlayButton::ljudHolder)
        .Method("TaskOnClick", &ClickPlayButton::TaskOnClick);
}

void ClickContinueButton::Start() {
    if (Button* b = Present(button, *this)) {
        // The handler may outlive this script along with the button, hence a Ref that is tested at
        // click time.
        Ref<ClickContinueButton> self(this);
        b->AddClickHandler([self] {
            if (self) self->TaskOnClick();
        });
    }
}

void ClickContinueButton::TaskOnClick() {
    // This class never clears the flag, so a double tap cannot load the scene twice.
    if (buttonPressed) return;
    buttonPressed = true;
    // The lines below still use this scene's objects, so they count on the scene not being
    // replaced within this call.
    LoadScene("Scene");
    SetActive(LoadingScreen, true, *this);
    // The sound holder is optional here and is tested before use; the other menu buttons pass
    // theirs straight on.
    if (ljudHolder) PlayMenuClick(ljudHolder, *this);
    if (Button* b = button.get()) b->gameObject().SetActive(false);
}

void ClickContinueButton::Reflect(TypeBuilder<ClickContinueButton>& t) {
    t.Field("buttonPressed", &ClickContinueButton::buttonPressed)
        .Field("LoadingScreen", &ClickContinueButton::LoadingScreen)
        .Field("button", &ClickContinueButton::button)
        .Field("ljudHolder", &ClickContinueButton::ljudHolder);
}

void ClickContinueButton2::OpenLastMenu() {
    // Makes the next Back press run BackToMenu, which sets the depth to 2 again.
    SetSetting(keys::MenuKey, 3);
    SetActive(LoadingScreen, true, *this);
    SetActive(allButtons, false, *this);
    SetActive(optionBackground, false, *this);
    PlayMenuClick(ljudHolder, *this);
}

void ClickContinueButton2::Reflect(TypeBuilder<ClickContinueButton2>& t) {
    t.Field("LoadingScreen", &ClickContinueButton2::LoadingScreen)
        .Field("allButtons", &ClickContinueButton2::allButtons)
        .Field("optionBackground", &ClickContinueButton2::optionBackground)
        .Field("ljudHolder", &ClickContinueButton2::ljudHolder)
        .Method("OpenLastMenu", &ClickContinueButton2::OpenLastMenu);
}

void clickBeartrapMenu::Start() {
    if (Button* b = Present(btn1, *this)) {
        Ref<clickBeartrapMenu> self(this);
        b->AddClickHandler([self] {
            if (self) self->TaskOnClick();
        });
    }
}

void clickBeartrapMenu::TaskOnClick() {
    // The trap snaps once: later clicks neither swap the pictures nor repeat the sound, as nothing
    // in this class resets the flag.
    if (beartrapOK) return;
    beartrapOK = true;
    SetActive(beartrapClose, true, *this);
    if (ButtonClicks* clicks = ComponentOf<ButtonClicks>(ljudHolder, *this)) clicks->beartrap();
    SetActive(beartrapOpen, false, *this);
}

void clickBeartrapMenu::Reflect(TypeBuilder<clickBeartrapMenu>& t) {
    t.Field("beartrapOK", &clickBeartrapMenu::beartrapOK)
        .Field("btn1", &clickBeartrapMenu::btn1)
        .Field("beartrapClose", &clickBeartrapMenu::beartrapClose)
        .Field("beartrapOpen", &clickBeartrapMenu::beartrapOpen)
        .Field("ljudHolder", &clickBeartrapMenu::ljudHolder);
}

// Started from OnEnable and not Start, so the four-second wait begins anew each time the object is
// enabled.
void PlayOnlineController::OnEnable() { StartRoutine(ShowCloseButton()); }

Routine PlayOnlineController::ShowCloseButton() {
    co_await Wait(4.0f);
    if (Animator* a = Present(CloseButtonAnimator, *this)) a->SetBool("getdown", true);
}

void PlayOnlineController::Reflect(TypeBuilder<PlayOnlineController>& t) {
    t.Field("CloseButtonAnimator", &PlayOnlineController::CloseButtonAnimator);
}

// ------------------------------------------------------------ sounds

void ButtonClicks::clickButton() {
    // Plays at a position and not through a source, so this object needs no AudioSource, unlike
    // soundEffectsMenu.
    world().GetModule<AudioSystem>().PlayAtPoint(buttonclick.get(), transform().position());
}

void ButtonClicks::beartrap() { world().GetModule<AudioSystem>().PlayAtPoint(bearTrap.get(), transform().position()); }

void ButtonClicks::Reflect(TypeBuilder<ButtonClicks>& t) {
    t.Field("buttonclick", &ButtonClicks::buttonclick)
        .Field("bearTrap", &ButtonClicks::bearTrap)
        .Method("clickButton", &ButtonClicks::clickButton)
        .Method("beartrap", &ButtonClicks::beartrap);
}

void soundEffectsMenu::Start() {
    // A game can be left with the time scale at 0, as the in-game options panel sets it, so the
    // menu puts back time, pause and volume itself.
    Time::SetTimeScale(1);
    AudioSystem& audio = world().GetModule<AudioSystem>();
    audio.SetPaused(false);
    audio.SetMasterVolume(1);
}

void soundEffectsMenu::buttonClick() {
    if (AudioSource* source = gameObject().GetComponent<AudioSource>()) {
        source->PlayOneShot(knappLjud.get(), 1.0f);
    } else {
        // Logged once, so repeated clicks do not fill the log.
        Log::WarnOnce("soundEffectsMenu on \"" + gameObject().name() + "\": no audio source");
    }
}

void soundEffectsMenu::Reflect(TypeBuilder<soundEffectsMenu>& t) {
    t.Field("knappLjud", &soundEffectsMenu::knappLjud).Method("buttonClick", &soundEffectsMenu::buttonClick);
}

// Resets time and volume but leaves the audio pause alone, unlike soundEffectsMenu. The name
// differs from backToMenu, the in-game panel's button, only in the case of its first letter, and
// both are registered.
void BackToMenu::Start() {
    Time::SetTimeScale(1);
    world().GetModule<AudioSystem>().SetMasterVolume(1);
}

MORVA_REGISTER(MenuTransitionSniffer, Behaviour)
MORVA_REGISTER(ClickPlayButton, Behaviour)
MORVA_REGISTER(ClickContinueButton, Behaviour)
MORVA_REGISTER(ClickContinueButton2, Behaviour)
MORVA_REGISTER(clickBeartrapMenu, Behaviour)
MORVA_REGISTER(PlayOnlineController, Behaviour)
MORVA_REGISTER(ButtonClicks, Behaviour)
MORVA_REGISTER(soundEffectsMenu, Behaviour)
MORVA_REGISTER(BackToMenu, Behaviour)

}  // namespace morva
