// The app's first seconds: the studio logo on the splash scene, then the menu;
// and leaving the app from the menu's quit pop-up.
#pragma once

#include "engine/core/registry.h"
#include "game/frontend/ads_schedule.h"

namespace morva {

// Shows the logo with a short glitch, then loads "Menu" (10.45 s in all).
class splashScreenStart : public Behaviour {
public:
    void Start() override;

    static void Reflect(TypeBuilder<splashScreenStart>&) {}

private:
    Routine ShowLogo();
};



// The menu's quit pop-up: Yes must be pressed twice ("QuitSniff" arms on the first).
class QuitApp : public Behaviour {
public:
    Ref<GameObject> QuitMenu, MainmenuButtons;
    Ref<AdsManager> ads;

    void Start() override;
    // Shows the pop-up over hidden menu buttons and has an interstitial loaded.
    void DisplayQuitMenu();
    void NoQuitMenu();
    // The first press arms the quit, the second quits.
    void YesQuitMenu();

    static void Reflect(TypeBuilder<QuitApp>& t) {
        t.Field("QuitMenu", &QuitApp::QuitMenu)
            .Field("MainmenuButtons", &QuitApp::MainmenuButtons)
            .Field("ads", &QuitApp::ads)
            .Method("DisplayQuitMenu", &QuitApp::DisplayQuitMenu)
            .Method("NoQuitMenu", &QuitApp::NoQuitMenu)
            .Method("YesQuitMenu", &QuitApp::YesQuitMenu);
    }
};

}  // namespace morva
