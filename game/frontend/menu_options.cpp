/*
 * Each script here ties one menu control to one settings key. Start shows the stored value on the
 * control, and a handler or a method registered by name writes the player's change back to the
 * store. The scripts never call each other: they meet in the store, which several of them read
 * again every frame. The difficulty choice reaches furthest, since diffOptions stores the mode and
 * the forced-fog flag, and DiffEasyTextCheck and ExtremeLockedToggle then adjust their texts and
 * toggles from those two values. Values set from code go in without notification where a handler
 * would otherwise store them as a player's choice.
 */
#include "game/frontend/menu_options.h"

#include <iterator>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_module.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/daycycle/scene_holders.h"

// Labels are stored in logical order and shaped (Arabic joining, right-to-left
// runs) when the text is drawn, so the drop-downs write their labels back as
// they are: shaping them here as well would garble them.

namespace morva {

namespace {

// Calls `fn(on)` on the script whenever the toggle changes, for as long as the script lives.
template <class Script>
void OnToggleChanged(Script& script, Toggle& toggle, void (Script::*fn)(bool)) {
    // The handler holds a Ref and checks it on each call, because the toggle may outlive the
    // script; a raw pointer captured here would then dangle.
    Ref<Script> self(&script);
    toggle.AddValueChangedHandler([self, fn](bool on) {
        if (Script* s = self.get()) (s->*fn)(on);
    });
}

// diffOptions keeps this flag: 1 when Extreme is chosen, 0 for the other modes. It is separate
// from the player's own fog choice, which stays in "fogOnOff".
bool ExtremeFogForced() { return GetSetting(keys::fogOnExtreme) == 1; }

}  // namespace

// ------------------------------------------------------------ difficulty

namespace {
// The drop-down's entries, top to bottom, and the flag each one sets.
struct DifficultyEntry {
    Mode mode;
    bool dropDownOptions::*flag;
};
// The position in this table is the drop-down's value, so the rows must keep the order of the
// entries on screen. Value 1, for example, gives Mode::Hard and hardModeOn.
constexpr DifficultyEntry kDifficultyEntries[] = {
    {Mode::Extreme, &dropDownOptions::extremeModeOn}, {Mode::Hard, &dropDownOptions::hardModeOn},
    {Mode::Normal, &dropDownOptions::normalModeOn},   {Mode::Easy, &dropDownOptions::easyModeOn},
    {Mode::Practice, &dropDownOptions::practiseModeOn}};
constexpr int kDifficultyEntryCount = static_cast<int>(std::size(kDifficultyEntries));
}  // namespace

// Finds the stored mode's row and selects the entry with that index, the reverse of diffOptions.
// With no stored mode the drop-down keeps its present entry and nothing is written. The time scale
// is reset first, so that happens in either case.
void dropDownOptions::Start() {
    Time::SetTimeScale(1);
    const std::optional<Mode> mode = StoredMode();
    if (!mode) return;
    for (int entry = 0; entry < kDifficultyEntryCount; ++entry)
        if (kDifficultyEntries[entry].mode == *mode)
            if (Dropdown* d = Present(dropdownOptions, *this)) d->SetValue(entry);
}

// Turns the selected index into a flag, a stored mode and the forced-fog key. Value 0 sets
// extremeModeOn and the fog key to 1; value 3 sets easyModeOn and the fog key to 0. An index
// outside the table returns before anything is changed.
void dropDownOptions::diffOptions() {
    Dropdown* d = Present(dropdownOptions, *this);
    if (!d) return;
    const int index = d->value();
    if (index < 0 || index >= kDifficultyEntryCount) return;
    // Clearing the five flags first leaves just the chosen one on.
    for (const DifficultyEntry& e : kDifficultyEntries) this->*e.flag = false;
    const DifficultyEntry& chosen = kDifficultyEntries[index];
    this->*chosen.flag = true;
    StoreMode(chosen.mode);
    // Written for every mode, not just Extreme: the 0 is what releases the toggles again when the
    // player leaves Extreme.
    SetSetting(keys::fogOnExtreme, chosen.mode == Mode::Extreme ? 1 : 0);
}

void dropDownOptions::Reflect(TypeBuilder<dropDownOptions>& t) {
    t.Field("dropdownOptions", &dropDownOptions::dropdownOptions)
        .Field("LabelToBeFixed", &dropDownOptions::LabelToBeFixed)
        .Field("easyModeOn", &dropDownOptions::easyModeOn)
        .Field("normalModeOn", &dropDownOptions::normalModeOn)
        .Field("hardModeOn", &dropDownOptions::hardModeOn)
        .Field("extremeModeOn", &dropDownOptions::extremeModeOn)
        .Field("practiseModeOn", &dropDownOptions::practiseModeOn)
        .Method("diffOptions", &dropDownOptions::diffOptions);
}

// Sets the toggles up before the first Update. The darker toggle follows the forced-fog flag,
// while the lock on the extra-lock toggle follows the mode itself.
void DiffEasyTextCheck::Start() {
    Toggle* darker = Present(darkerToggle, *this);
    Toggle* extraLock = Present(extraLockToggle, *this);
    if (ExtremeFogForced()) {
        if (darker) {
            // Set without notification, so no change handler takes the forced state for a choice
            // of the player.
            darker->SetIsOnWithoutNotify(true);
            darker->SetInteractable(false);
        }
        if (extraLock) extraLock->SetIsOnWithoutNotify(true);
    } else if (darker) {
        darker->SetInteractable(true);
    }
    if (extraLock) extraLock->SetInteractable(!IsMode(Mode::Extreme));
}

// Reads the mode every frame, so a new choice in the drop-down shows without a link between the
// two scripts. Until a mode is stored, the texts and toggles stay as they are.
void DiffEasyTextCheck::Update() {
    const std::optional<Mode> mode = StoredMode();
    if (!mode) return;
    // Holds pointers to the fields, so no Ref is copied each frame. Each mode appears once, so one
    // text is switched on and the other four off.
    const std::pair<Mode, const Ref<GameObject>*> kTexts[] = {{Mode::Normal, &diffNormalText},
                                                              {Mode::Easy, &diffEasyText},
                                                              {Mode::Hard, &diffHardText},
                                                              {Mode::Extreme, &diffExtremeText},
                                                              {Mode::Practice, &diffPractiseText}};
    for (const auto& [textMode, text] : kTexts) SetActive(*text, textMode == *mode, *this);
    // Extreme forces both options on: they show on and cannot be changed (their keys are left alone).
    const bool extreme = *mode == Mode::Extreme;
    // Outside Extreme only the lock is lifted here; whether the toggle is on is left to the script
    // that follows its key, such as ExtremeLockedToggle.
    for (const Ref<Toggle>* ref : {&darkerToggle, &extraLockToggle}) {
        if (Toggle* toggle = ref->get()) {
            if (extreme) toggle->SetIsOnWithoutNotify(true);
            toggle->SetInteractable(!extreme);
        }
    }
}

void DiffEasyTextCheck::Reflect(TypeBuilder<DiffEasyTextCheck>& t) {
    t.Field("diffEasyText", &DiffEasyTextCheck::diffEasyText)
        .Field("diffHardText", &DiffEasyTextCheck::diffHardText)
        .Field("diffNormalText", &DiffEasyTextCheck::diffNormalText)
        .Field("diffExtremeText", &DiffEasyTextCheck::diffExtremeText)
        .Field("diffPractiseText", &DiffEasyTextCheck::diffPractiseText)
        .Field("darkerToggle", &DiffEasyTextCheck::darkerToggle)
        .Field("extraLockToggle", &DiffEasyTextCheck::extraLockToggle);
}

// ------------------------------------------------------------ option toggles

void ExtremeLockedToggle::Start() {
    if (Toggle* toggle = Present(m_Toggle, *this)) {
        OnToggleChanged(*this, *toggle, &ExtremeLockedToggle::OnValueChanged);
    }
    ShowStored();
}

void ExtremeLockedToggle::Update() { ShowStored(); }

// A stored 1 shows on. A stored 0 shows off only while fog is not forced, otherwise this would
// undo every frame the on state that DiffEasyTextCheck sets. With a value other than 0 or 1 the
// toggle is left alone.
void ExtremeLockedToggle::ShowStored() {
    Toggle* toggle = m_Toggle.get();
    if (!toggle) return;
    const int stored = GetSetting(key());
    if (stored == 1) toggle->SetIsOnWithoutNotify(true);
    else if (stored == 0 && !ExtremeFogForced()) toggle->SetIsOnWithoutNotify(false);
}

// Off is stored in either case, but on is stored only when fog is not forced. A forced on
// therefore never replaces the player's 0, and ShowStored turns the toggle off again once Extreme
// is left.
void ExtremeLockedToggle::OnValueChanged(bool on) {
    if (!on) SetSetting(key(), 0);
    else if (!ExtremeFogForced()) SetSetting(key(), 1);
}

// Covers FogOnOff and LocksOnOff too, which add no fields and differ only in key().
void ExtremeLockedToggle::Reflect(TypeBuilder<ExtremeLockedToggle>& t) {
    t.Field("m_Toggle", &ExtremeLockedToggle::m_Toggle);
}

const char* FogOnOff::key() const { return keys::fogOnOff; }
const char* LocksOnOff::key() const { return keys::twoLocksOnOff; }

// Shows the stored state before the first Update; a value other than 0 or 1 leaves the toggle and
// the text untouched here.
void nightmareOnOff::Start() {
    if (Toggle* toggle = Present(m_Toggle, *this)) {
        OnToggleChanged(*this, *toggle, &nightmareOnOff::OnValueChanged);
        const int stored = GetSetting(keys::NightMareOnOff);
        if (stored == 0 || stored == 1) {
            toggle->SetIsOnWithoutNotify(stored == 1);
            SetActive(extraScaryText, stored == 1, *this);
        }
    }
}

// Copies the key to the toggle and the warning each frame, with any value but 0 counting as on. A
// change that did not reach the key would be reverted on the next frame, which is why
// OnValueChanged stores it.
void nightmareOnOff::Update() {
    const bool on = GetSetting(keys::NightMareOnOff) != 0;
    if (Toggle* toggle = m_Toggle.get()) toggle->SetIsOnWithoutNotify(on);
    SetActive(extraScaryText, on, *this);
}

void nightmareOnOff::OnValueChanged(bool on) {
    SetSetting(keys::NightMareOnOff, on ? 1 : 0);
    SetActive(extraScaryText, on, *this);
}

void nightmareOnOff::Reflect(TypeBuilder<nightmareOnOff>& t) {
    t.Field("m_Toggle", &nightmareOnOff::m_Toggle).Field("extraScaryText", &nightmareOnOff::extraScaryText);
}

// The key is inverted: a stored 0 ticks the toggle and a stored 1 clears it. Only the tick is set
// here; the music source is neither played nor stopped.
void ClickOnOffMusic::Start() {
    if (Toggle* toggle = Present(m_Toggle, *this)) {
        OnToggleChanged(*this, *toggle, &ClickOnOffMusic::OnValueChanged);
        const int stored = GetSetting(keys::musikOnOff);
        if (stored == 0 || stored == 1) toggle->SetIsOnWithoutNotify(stored == 0);
    }
}

// Uses the same inversion as Start, so the two must change together. The choice is stored even
// when the holder has no AudioSource.
void ClickOnOffMusic::OnValueChanged(bool on) {
    SetSetting(keys::musikOnOff, on ? 0 : 1);
    if (AudioSource* music = ComponentOf<AudioSource>(musicHolder, *this)) {
        if (on) music->Play();
        else music->Stop();
    }
}

void ClickOnOffMusic::Reflect(TypeBuilder<ClickOnOffMusic>& t) {
    t.Field("m_Toggle", &ClickOnOffMusic::m_Toggle).Field("musicHolder", &ClickOnOffMusic::musicHolder);
}

// ------------------------------------------------------------ graphics

void graphicsSettings::Start() {
    // Each start goes back to medium: key 0, entry 1 and the medium warning, which is the same
    // state as row 1 of kChoices in SetQuality. The three must stay in step with that row.
    SetSetting(keys::graphSettings, 0);
    if (Dropdown* d = Present(dropdownOptions, *this)) d->SetValueWithoutNotify(1);
    SetActive(varningTextMedium, true, *this);
    SetActive(varningTextHigh, false, *this);
}

void graphicsSettings::SetQuality(int index) {
    SetQualityLevel(world(), index);
    // Drop-down entry -> stored choice, and which warning shows.
    struct Choice {
        int stored;
        bool mediumWarning, highWarning;
    };
    // The stored number is not the entry's index: entry 0 stores 1 and hides both warnings, entry
    // 1 stores 0 and shows the medium one, entry 2 stores 2 and shows the high one.
    static constexpr Choice kChoices[] = {{1, false, false}, {0, true, false}, {2, false, true}};
    if (index < 0 || index > 2) return;
    const Choice& c = kChoices[index];
    SetSetting(keys::graphSettings, c.stored);
    SetActive(varningTextMedium, c.mediumWarning, *this);
    SetActive(varningTextHigh, c.highWarning, *this);
}

void graphicsSettings::Reflect(TypeBuilder<graphicsSettings>& t) {
    t.Field("dropdownOptions", &graphicsSettings::dropdownOptions)
        .Field("varningTextHigh", &graphicsSettings::varningTextHigh)
        .Field("varningTextMedium", &graphicsSettings::varningTextMedium)
        .Field("QualityTextToBeFixed", &graphicsSettings::QualityTextToBeFixed)
        .Method("SetQuality", &graphicsSettings::SetQuality);
}

// ------------------------------------------------------------ sensitivity

void SensitivitySlider::Start() {
    // Both limits are accepted, so 10 and 600 are kept, while 9 or 601 is replaced by 150 in the
    // store as well as on the slider.
    const int stored = GetSetting(keys::slideData);
    if (stored < kMin || stored > kMax) {
        // Unset, or a value the slider cannot show (a damaged or hand-edited store): start from the default.
        SetSetting(keys::slideData, static_cast<int>(kDefault));
        hSliderValue = kDefault;
    } else {
        hSliderValue = static_cast<float>(stored);
    }
}

// Scales with half the screen, so the slider keeps its place at any resolution. At 1920 x 1080 the
// halves are 960 and 540, giving x 662.4, y 540, width about 583 and height about 55.3. The halves
// are whole numbers, so an odd pixel is dropped.
GuiRect SensitivitySlider::SliderRect(int width, int height) {
    const int hw = width / 2, hh = height / 2;
    return {0.69f * hw, static_cast<float>(hh), 0.60732985f * hw, 0.10240964f * hh};
}

// Uses the same whole-number half as SliderRect: a width of 1920 gives 57.6.
float SensitivitySlider::ThumbWidth(int width) { return 0.06f * (width / 2); }

// The slider is immediate-mode: each call draws it and returns the new value, so hSliderValue
// carries the position from frame to frame. The value is handed to the holder every frame, and the
// settings key is not written here.
void SensitivitySlider::Update() {
    Input& input = world().GetModule<Input>();
    const int w = static_cast<int>(input.screenWidth()), h = static_cast<int>(input.screenHeight());
    hSliderValue = Gui::HorizontalSlider(world(), SliderRect(w, h), hSliderValue, kMin, kMax, style, style1, ThumbWidth(w));
    if (saveSensitivityData* holder = ComponentOf<saveSensitivityData>(savedValue, *this)) {
        holder->sliderValue = hSliderValue;
    }
}

void SensitivitySlider::Reflect(TypeBuilder<SensitivitySlider>& t) {
    t.Field("hSliderValue", &SensitivitySlider::hSliderValue)
        .Field("style", &SensitivitySlider::style)
        .Field("style1", &SensitivitySlider::style1)
        .Field("savedValue", &SensitivitySlider::savedValue);
}

// The second argument is the direct base class, so FogOnOff and LocksOnOff name
// ExtremeLockedToggle, where their shared field is reflected.
MORVA_REGISTER(dropDownOptions, Behaviour)
MORVA_REGISTER(DiffEasyTextCheck, Behaviour)
MORVA_REGISTER(ExtremeLockedToggle, Behaviour)
MORVA_REGISTER(FogOnOff, ExtremeLockedToggle)
MORVA_REGISTER(LocksOnOff, ExtremeLockedToggle)
MORVA_REGISTER(nightmareOnOff, Behaviour)
MORVA_REGISTER(ClickOnOffMusic, Behaviour)
MORVA_REGISTER(graphicsSettings, Behaviour)
MORVA_REGISTER(SensitivitySlider, Behaviour)

}  // namespace morva
