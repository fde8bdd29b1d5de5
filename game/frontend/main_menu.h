// The main menu scene: the layers a player moves through (base menu, the Play
// panel, the loading screen, the pop-ups) with the Back key, the buttons that
// open them and start the game, the bear-trap gimmick and the menu's clicks.
#pragma once

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "engine/ui/controls.h"

namespace morva {

class AdsManager;

// The Back key in the menu: steps back one layer, closes a pop-up or quits.
// The open layer lives in "MenuKey": 1 base menu, 2 the Play panel, 3 loading.
class MenuTransitionSniffer : public Behaviour {
public:
    Ref<GameObject> MenuBg, BaseMenuelements, OptionMenuBg, MenuElements;
    Ref<GameObject> PlayOnlineMenu, ContinueMenu, QuitMenu;
    Ref<AdsManager> ads;
    // The maker's more-games page that GoOnline opens (a scene setting).
    std::string moreGamesUrl;

    void Start() override;
    void Update() override;

    // The loading screen back to the Play panel ("MenuKey" 2).
    void BackToMenu();
    // The Play panel back to the base menu ("MenuKey" 1).
    void BackToBaseMenu();
    void CloseOnlineMenu();
    // Closes the quit pop-up.
    void NoQuitMenu();
    // Back on the base menu with nothing open: quits at once.
    void DisplayQuitMenu();
    // The first press arms the quit ("QuitSniff" 1), the second quits.
    void YesQuitMenu();
    // Opens the more-games page.
    void GoOnline();

    static void Reflect(TypeBuilder<MenuTransitionSniffer>& t);
};

// The base menu's Play button: opens the Play panel.
class ClickPlayButton : public Behaviour {
public:
    bool buttonPressed = false;
    Ref<GameObject> Menubackground, optionbackground, allButtons, OptionButtons, ljudHolder;

    void TaskOnClick();

    static void Reflect(TypeBuilder<ClickPlayButton>& t);
};

// The Play panel's start button: loads the house (once: a second press is ignored).
class ClickContinueButton : public Behaviour {
public:
    // Set by the first click, so a double tap loads the scene once.
    bool buttonPressed = false;
    Ref<GameObject> LoadingScreen;
    Ref<Button> button;
    Ref<GameObject> ljudHolder;

    void Start() override;
    // Loads "Scene", shows the loading screen, plays the click, hides the button.
    void TaskOnClick();

    static void Reflect(TypeBuilder<ClickContinueButton>& t);
};

// Shows the loading screen over the Play panel ("MenuKey" 3), bound to the start button.
class ClickContinueButton2 : public Behaviour {
public:
    Ref<GameObject> LoadingScreen, allButtons, optionBackground, ljudHolder;

    void OpenLastMenu();

    static void Reflect(TypeBuilder<ClickContinueButton2>& t);
};

// A bear trap on the menu that snaps shut once when tapped.
class clickBeartrapMenu : public Behaviour {
public:
    bool beartrapOK = false;
    Ref<Button> btn1;
    Ref<GameObject> beartrapClose, beartrapOpen, ljudHolder;

    void Start() override;
    void TaskOnClick();

    static void Reflect(TypeBuilder<clickBeartrapMenu>& t);
};

// The online pop-up's close button slides down 4 s after the pop-up opens.
class PlayOnlineController : public Behaviour {
public:
    Ref<Animator> CloseButtonAnimator;

    void OnEnable() override;

    static void Reflect(TypeBuilder<PlayOnlineController>& t);

private:
    Routine ShowCloseButton();
};

// The menu's click and bear-trap sounds, played as one-shots where the script is.
class ButtonClicks : public Behaviour {
public:
    Ref<AudioClip> buttonclick, bearTrap;

    void clickButton();
    void beartrap();

    static void Reflect(TypeBuilder<ButtonClicks>& t);
};

// The older touch menu's click; when a menu scene starts it also undoes any
// pause a game left behind (time scale, paused sound, master volume).
class soundEffectsMenu : public Behaviour {
public:
    Ref<AudioClip> knappLjud;

    void Start() override;
    void buttonClick();

    static void Reflect(TypeBuilder<soundEffectsMenu>& t);
};

// Undoes a game's pause when the menu starts: time scale and master volume 1.
class BackToMenu : public Behaviour {
public:
    void Start() override;

    static void Reflect(TypeBuilder<BackToMenu>&) {}
};

// Plays the click of the ButtonClicks on `owner`'s `holder` (shared by the menu buttons).
void PlayMenuClick(const Ref<GameObject>& holder, const Behaviour& owner);

}  // namespace morva
