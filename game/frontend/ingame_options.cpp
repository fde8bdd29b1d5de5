/*
 * Runs the in-game options panel, the way back to the menu and an older pair of panel buttons. The
 * on-screen buttons and the Back key all end in OptionMenuSniffer's OpenOptions and CloseOptions,
 * which change the time scale, the panel, the controls and OpenDone together. Closing the panel
 * and leaving for the menu store the sensitivity through the same helper. OlderOptionPanelButton
 * stands apart: it works on its own references and does not touch OpenDone.
 */
#include "game/frontend/ingame_options.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/back_to_menu.h"
#include "game/daycycle/scene_holders.h"
#include "game/frontend/ads_schedule.h"
#include "game/frontend/menu_touch_areas.h"
#include "game/player/freeze.h"
#include "game/player/sound_effects.h"

namespace morva {

namespace {

// Registers `fn` as a click handler of `button` for as long as `script` lives.
template <class Script>
void OnClick(Script& script, const Ref<Button>& button, void (Script::*fn)()) {
    if (Button* b = Present(button, script)) {
        // The button can outlive the script, so the handler keeps a Ref and tests it at click
        // time; a captured raw pointer could dangle.
        Ref<Script> self(&script);
        b->AddClickHandler([self, fn] {
            if (Script* s = self.get()) (s->*fn)();
        });
    }
}

// "slideData" from the sensitivity holder on `holder`, truncated toward zero.
void StoreSensitivityFrom(const Ref<GameObject>& holder, const Behaviour& owner) {
    if (saveSensitivityData* s = ComponentOf<saveSensitivityData>(holder, owner)) {
        // The cast drops the fraction: 7.9 is stored as 7. When no holder is found, the setting
        // keeps its earlier value.
        SetSetting(keys::slideData, static_cast<int>(s->sliderValue));
    }
}

void AmbienceClick(const Ref<GameObject>& holder, const Behaviour& owner) {
    if (backgroundSound* sound = ComponentOf<backgroundSound>(holder, owner)) sound->buttonClick();
}

}  // namespace

// ------------------------------------------------------------ the panel

void OptionMenuSniffer::Start() { OpenDone = false; }

void OptionMenuSniffer::Update() {
    if (!world().GetModule<Input>().IsBackPressed()) return;
    const bool panelShown = optionMenu && optionMenu->activeSelf();
    // Back opens the panel only while the options button is visible, so it does nothing when the
    // button or a parent of it is hidden. Closing asks for both the shown panel and OpenDone, so a
    // panel made visible by other means is not closed here. The else keeps one press from doing
    // both.
    if (!panelShown && !OpenDone && optionButton && optionButton->activeInHierarchy()) {
        OpenOptions();
    } else if (panelShown && OpenDone) {
        CloseOptions();
    }
}

void OptionMenuSniffer::OpenOptions() {
    OpenDone = true;
    Time::SetTimeScale(0);
    SetActive(optionMenu, true, *this);
    // CloseOptions shows these again one by one, so a control added to this list needs its own
    // line there, or it stays hidden after the panel closes.
    for (Ref<GameObject>* ref : {&optionButton, &joystick, &crouchButton, &bedButtons, &carControls, &diffButtons})
        SetActive(*ref, false, *this);
    Click();
}

void OptionMenuSniffer::CloseOptions() {
    OpenDone = false;
    Time::SetTimeScale(1);
    SetActive(optionMenu, false, *this);
    SetActive(optionButton, true, *this);
    SetActive(joystick, true, *this);
    // A player held by the freeze trap gets no crouch button back until the ice breaks.
    PlayerFreeze* freeze = ComponentOf<PlayerFreeze>(gameController, *this);
    // The crouch button comes back when there is no PlayerFreeze at all or its playerStuckTimer is
    // not set. Otherwise it stays hidden, and nothing in this class shows it later.
    if (!freeze || !freeze->playerStuckTimer) SetActive(crouchButton, true, *this);
    SetActive(bedButtons, true, *this);
    SetActive(carControls, true, *this);
    SetActive(diffButtons, true, *this);
    // Read at closing time, so the value saved is the one the holder has when the player is done
    // with the panel.
    StoreSensitivity();
    Click();
}

void OptionMenuSniffer::StoreSensitivity() { StoreSensitivityFrom(savedValue, *this); }

void OptionMenuSniffer::Click() { AmbienceClick(soundHolder, *this); }

void OptionMenuSniffer::Reflect(TypeBuilder<OptionMenuSniffer>& t) {
    t.Field("OpenDone", &OptionMenuSniffer::OpenDone)
        .Field("gameController", &OptionMenuSniffer::gameController)
        .Field("optionMenu", &OptionMenuSniffer::optionMenu)
        .Field("optionButton", &OptionMenuSniffer::optionButton)
        .Field("joystick", &OptionMenuSniffer::joystick)
        .Field("crouchButton", &OptionMenuSniffer::crouchButton)
        .Field("bedButtons", &OptionMenuSniffer::bedButtons)
        .Field("carControls", &OptionMenuSniffer::carControls)
        .Field("diffButtons", &OptionMenuSniffer::diffButtons)
        .Field("savedValue", &OptionMenuSniffer::savedValue)
        .Field("soundHolder", &OptionMenuSniffer::soundHolder)
        .Method("OpenOptions", &OptionMenuSniffer::OpenOptions)
        .Method("CloseOptions", &OptionMenuSniffer::CloseOptions);
}

void clickOptionButtonIG::Start() { OnClick(*this, btn1, &clickOptionButtonIG::TaskOnClick); }

void clickOptionButtonIG::TaskOnClick() {
    // Opens the panel without the checks that Update makes for the Back key.
    if (OptionMenuSniffer* s = Present(sniffer, *this)) s->OpenOptions();
}

void clickOptionButtonIG::Reflect(TypeBuilder<clickOptionButtonIG>& t) {
    t.Field("sniffer", &clickOptionButtonIG::sniffer).Field("btn1", &clickOptionButtonIG::btn1);
}

void closeOptionMenuIG::Start() { OnClick(*this, btn1, &closeOptionMenuIG::TaskOnClick); }

void closeOptionMenuIG::TaskOnClick() {
    // Closes likewise with no check of OpenDone or of the panel's state.
    if (OptionMenuSniffer* s = Present(sniffer, *this)) s->CloseOptions();
}

void closeOptionMenuIG::Reflect(TypeBuilder<closeOptionMenuIG>& t) {
    t.Field("sniffer", &closeOptionMenuIG::sniffer).Field("btn1", &closeOptionMenuIG::btn1);
}

// ------------------------------------------------------------ back to the menu

void backToMenu::TaskOnClick() {
    if (IsMode(Mode::Practice)) {
        Log::Info("Back to Meun in Practice mode");
        if (!ads) {
            FindAdsManager(ads);
        }
        // The result is ignored on purpose of flow: the way to the menu goes on whether or not an
        // ad was shown.
        ShowInterstitialIfLoaded(ads);
    }
    Log::Info("wanna menu");
    // This exit does not pass through CloseOptions, so it has to save the sensitivity itself. Nor
    // does this method touch the time scale that OpenOptions set to 0; soundEffectsMenu and
    // BackToMenu set it to 1 in their Start.
    StoreSensitivityFrom(savedValue, *this);
    AmbienceClick(soundHolder, *this);
    if (FetchAds* fetch = ComponentOf<FetchAds>(gameController, *this)) fetch->toMainMenu();
    // Cleared even when no FetchAds was found above.
    SetSetting(keys::teddyInPlace, 0);
}

void backToMenu::Reflect(TypeBuilder<backToMenu>& t) {
    t.Field("gameController", &backToMenu::gameController)
        .Field("savedValue", &backToMenu::savedValue)
        .Field("soundHolder", &backToMenu::soundHolder)
        .Field("ads", &backToMenu::ads)
        .Method("TaskOnClick", &backToMenu::TaskOnClick);
}

// ------------------------------------------------------------ the older pair

void OlderOptionPanelButton::Update() {
    TouchArea* area = OwnTouchArea(*this);
    if (!area || !area->WasReleasedOver()) return;
    // One flag drives both directions: true shows the panel, hides the six controls and sets the
    // time scale to 0, false does the exact reverse. A control added to the list below is
    // therefore covered both ways.
    const bool open = opensPanel();
    if (GameObject* menu = optionMenu.get()) menu->SetActive(open);
    for (Ref<GameObject>* ref : {&joystick, &joystickRing, &mapButton, &swordButton, &allapapperslappar, &pianoCollider}) {
        // Empty references are passed over, so a scene may leave some of the six unset.
        if (GameObject* o = ref->get()) o->SetActive(!open);
    }
    Time::SetTimeScale(open ? 0.0f : 1.0f);
}

void OlderOptionPanelButton::Reflect(TypeBuilder<OlderOptionPanelButton>& t) {
    t.Field("optionMenu", &OlderOptionPanelButton::optionMenu)
        .Field("joystick", &OlderOptionPanelButton::joystick)
        .Field("joystickRing", &OlderOptionPanelButton::joystickRing)
        .Field("mapButton", &OlderOptionPanelButton::mapButton)
        .Field("swordButton", &OlderOptionPanelButton::swordButton)
        .Field("allapapperslappar", &OlderOptionPanelButton::allapapperslappar)
        .Field("pianoCollider", &OlderOptionPanelButton::pianoCollider);
}

// The last two name OlderOptionPanelButton as their base, not Behaviour: they declare no Reflect
// of their own, and their fields are listed in that class.
MORVA_REGISTER(OptionMenuSniffer, Behaviour)
MORVA_REGISTER(clickOptionButtonIG, Behaviour)
MORVA_REGISTER(closeOptionMenuIG, Behaviour)
MORVA_REGISTER(backToMenu, Behaviour)
MORVA_REGISTER(OlderOptionPanelButton, Behaviour)
MORVA_REGISTER(PressOptionButton, OlderOptionPanelButton)
MORVA_REGISTER(CloseOptionButton, OlderOptionPanelButton)

}  // namespace morva
