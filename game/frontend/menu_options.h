// The option controls of the menu's Play panel and of the in-game panel: the
// difficulty drop-down and its mode texts, the darker-fog, extra-lock,
// nightmare and music toggles, the graphics drop-down and the look-sensitivity
// slider. Each keeps its settings key and what it shows in step.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/immediate.h"

namespace morva {

// The difficulty drop-down. Its entries, top to bottom: Extreme, Hard, Normal, Easy, Practice.
class dropDownOptions : public Behaviour {
public:
    Ref<Dropdown> dropdownOptions;
    Ref<Text> LabelToBeFixed;
    bool easyModeOn = false, normalModeOn = false, hardModeOn = false, extremeModeOn = false, practiseModeOn = false;

    void Start() override;
    // The drop-down's value changed: store the mode of the selected entry.
    void diffOptions();

    static void Reflect(TypeBuilder<dropDownOptions>& t);
};

// Shows the text of the stored mode and locks the two toggles Extreme forces on.
class DiffEasyTextCheck : public Behaviour {
public:
    Ref<GameObject> diffEasyText, diffHardText, diffNormalText, diffExtremeText, diffPractiseText;
    Ref<Toggle> darkerToggle, extraLockToggle;

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<DiffEasyTextCheck>& t);
};

// A toggle that follows a 0/1 key, except that Extreme's forced fog
// ("fogOnExtreme" 1) keeps it as it is and keeps its key from being written.
class ExtremeLockedToggle : public Behaviour {
public:
    Ref<Toggle> m_Toggle;

    void Start() override;
    void Update() override;
    void OnValueChanged(bool on);
    // The settings key the toggle stands for.
    virtual const char* key() const = 0;

    static void Reflect(TypeBuilder<ExtremeLockedToggle>& t);

private:
    void ShowStored();
};

// The darker-fog option ("fogOnOff").
class FogOnOff : public ExtremeLockedToggle {
public:
    const char* key() const override;
};

// The extra-lock option ("twoLocksOnOff").
class LocksOnOff : public ExtremeLockedToggle {
public:
    const char* key() const override;
};

// Nightmare mode ("NightMareOnOff") and its warning text.
class nightmareOnOff : public Behaviour {
public:
    Ref<Toggle> m_Toggle;
    Ref<GameObject> extraScaryText;

    void Start() override;
    void Update() override;
    void OnValueChanged(bool on);

    static void Reflect(TypeBuilder<nightmareOnOff>& t);
};

// The music toggle: on while "musikOnOff" holds 0; it plays or stops the music source.
class ClickOnOffMusic : public Behaviour {
public:
    Ref<Toggle> m_Toggle;
    Ref<GameObject> musicHolder;

    void Start() override;
    void OnValueChanged(bool on);

    static void Reflect(TypeBuilder<ClickOnOffMusic>& t);
};

// The graphics drop-down (low, medium, high) and its performance warnings.
class graphicsSettings : public Behaviour {
public:
    Ref<Dropdown> dropdownOptions;
    Ref<GameObject> varningTextHigh, varningTextMedium;
    Ref<Text> QualityTextToBeFixed;

    void Start() override;
    // Applies quality level `index` and stores the choice (0 low, 1 medium, 2 high).
    void SetQuality(int index);

    static void Reflect(TypeBuilder<graphicsSettings>& t);
};

// The look-sensitivity slider of the in-game panel, drawn every frame; its
// value goes into the sensitivity holder, which the panel stores on closing.
class SensitivitySlider : public Behaviour {
public:
    static constexpr float kMin = 10, kMax = 600, kDefault = 150;

    float hSliderValue = kDefault;
    GuiStyle style, style1;
    Ref<GameObject> savedValue;

    void Start() override;
    void Update() override;
    // Where the slider lies on a screen of `width` x `height` pixels (top-left origin).
    static GuiRect SliderRect(int width, int height);
    static float ThumbWidth(int width);

    static void Reflect(TypeBuilder<SensitivitySlider>& t);
};

}  // namespace morva
