// The older touch menu: buttons that are screen rectangles (a TouchArea on
// the script's object) polled every frame for fingers landing on them or
// lifting over them. They open the difficulty and help pages and fade in the
// play button.
#pragma once

#include "engine/audio/audio.h"
#include "engine/core/registry.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"

namespace morva {

// The touch rectangle of a touch-area script's own object (warns once when missing).
TouchArea* OwnTouchArea(Component& script);

// Back from the difficulty page to the touch menu (on release).
class ClickBackButton : public Behaviour {
public:
    Ref<GameObject> difficultyMenu, Menu, ljudHolder;

    void Update() override;

    static void Reflect(TypeBuilder<ClickBackButton>& t);
};

// The options button of the touch menu: it sinks under the first finger and
// opens the options when that finger lifts over it.
class ClickOptionButton : public Behaviour {
public:
    bool buttonPressed = false;
    bool soundPlayed = false;
    Ref<GameObject> OptionsMenu, MenuButtons;
    Ref<AudioSource> buttonsounds;

    // Where the button sits, and where it sinks to while pressed (viewport x, y; metres ahead).
    static constexpr Vec3 kRestViewport{-0.28f, -0.04f, 2.0f};
    static constexpr Vec3 kPressedViewport{-0.25f, -0.04f, 2.0f};

    void Update() override;

    static void Reflect(TypeBuilder<ClickOptionButton>& t);

private:
    void MoveTo(Vec3 viewport);
};

// Closes the touch menu's options (on touch start).
class ClickCloseButton : public Behaviour {
public:
    Ref<GameObject> OptionsMenu, MenuButtons;
    Ref<AudioSource> buttonsounds;

    void Update() override;

    static void Reflect(TypeBuilder<ClickCloseButton>& t);
};

// Opens the help page over the touch menu (on release).
class pressHelpButton : public Behaviour {
public:
    Ref<GameObject> HelpMenu, playButton, quitButton, helpButton, ljudHolder;

    void Update() override;

    static void Reflect(TypeBuilder<pressHelpButton>& t);
};

// Back from the help page (on release).
class pressBackButtonHelpmenu : public Behaviour {
public:
    Ref<GameObject> HelpMenu, playButton, quitButton, helpButton, ljudHolder;

    void Update() override;

    static void Reflect(TypeBuilder<pressBackButtonHelpmenu>& t);
};

// Closes the help page and has the play button fade in again (on release).
class PressCloseButton : public Behaviour {
public:
    Ref<GameObject> HelpMenu, playButton, ljudHolder;

    void Update() override;

    static void Reflect(TypeBuilder<PressCloseButton>& t);
};

// The touch menu's play button: fades in with a flash, then shows the other
// buttons; released over it, it opens the difficulty page.
class fadeText : public Behaviour {
public:
    bool buttonReady = false;
    bool scriptReady = false;
    Ref<Image> image;
    Ref<Sprite> buttonEffect, playButtonTexture;
    Ref<GameObject> helpButton, quitButton, moreGamesButton, difficultyMenu, Menu, ljudHolder;

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<fadeText>& t);

private:
    Routine FadeIn(float flashSeconds);
};

}  // namespace morva
