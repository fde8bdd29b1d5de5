// The options panel inside the house: opened by its button or the Back key,
// it halts the game (time scale 0) and hides the controls; closing it brings
// them back and stores the look sensitivity. Its back-to-menu button ends the
// game. Also the older touch-area pair that opened a panel the same way.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/controls.h"

namespace morva {

class AdsManager;

// Opens and closes the in-game panel; the Back key toggles it. The panel's
// buttons reach it through their `sniffer` field.
class OptionMenuSniffer : public Behaviour {
public:
    bool OpenDone = false;
    Ref<GameObject> gameController, optionMenu, optionButton, joystick, crouchButton;
    Ref<GameObject> bedButtons, carControls, diffButtons, savedValue, soundHolder;

    void Start() override;
    void Update() override;

    // Halts the game and shows the panel over hidden controls.
    void OpenOptions();
    // Hides the panel, restores the controls and time, stores the sensitivity.
    void CloseOptions();
    // Writes the sensitivity holder's value to "slideData" (truncated toward zero).
    void StoreSensitivity();
    // The ambience's click sound.
    void Click();

    static void Reflect(TypeBuilder<OptionMenuSniffer>& t);
};

// The on-screen options button of the house.
class clickOptionButtonIG : public Behaviour {
public:
    Ref<OptionMenuSniffer> sniffer;
    Ref<Button> btn1;

    void Start() override;
    void TaskOnClick();

    static void Reflect(TypeBuilder<clickOptionButtonIG>& t);
};

// The panel's close button.
class closeOptionMenuIG : public Behaviour {
public:
    Ref<OptionMenuSniffer> sniffer;
    Ref<Button> btn1;

    void Start() override;
    void TaskOnClick();

    static void Reflect(TypeBuilder<closeOptionMenuIG>& t);
};

// The panel's back-to-menu button: stores the sensitivity and leaves the game.
class backToMenu : public Behaviour {
public:
    Ref<GameObject> gameController, savedValue, soundHolder;
    Ref<AdsManager> ads;

    void TaskOnClick();

    static void Reflect(TypeBuilder<backToMenu>& t);
};

// The older pair of panel buttons (touch areas), released over: one shows the
// panel, hides six controls and halts the game; the other does the reverse.
class OlderOptionPanelButton : public Behaviour {
public:
    Ref<GameObject> optionMenu, joystick, joystickRing, mapButton, swordButton, allapapperslappar, pianoCollider;

    void Update() override;
    // Whether this button opens the panel (else it closes it).
    virtual bool opensPanel() const = 0;

    static void Reflect(TypeBuilder<OlderOptionPanelButton>& t);
};

class PressOptionButton : public OlderOptionPanelButton {
public:
    bool opensPanel() const override { return true; }
};

class CloseOptionButton : public OlderOptionPanelButton {
public:
    bool opensPanel() const override { return false; }
};

}  // namespace morva
