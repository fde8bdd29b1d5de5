/*
 * Runs the timed splash that leads to the menu, and the quit pop-up with its two-press Yes. The
 * QuitSniff setting carries the armed state from one press to the next, and QuitApp::Start clears
 * it.
 */
#include "game/frontend/app_start.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/common/scene_refs.h"
#include "game/common/settings_keys.h"
#include "game/frontend/ads_schedule.h"

namespace morva {

void splashScreenStart::Start() { StartRoutine(ShowLogo()); }

Routine splashScreenStart::ShowLogo() {
    co_await Wait(3.4f);
    Log::Info("splash: glitch sound");
    co_await Wait(2.0f);
    Log::Info("splash: smeared logo");
    co_await Wait(0.05f);
    Log::Info("splash: logo");
    co_await Wait(5.0f);
    LoadScene("Menu");
}

void QuitApp::Start() {
    SetSetting(keys::QuitSniff, 0);
    // A manager already set in the scene is kept; the search by name is only for an empty
    // reference.
    if (!ads) {
        FindAdsManager(ads);
    }
}

void QuitApp::DisplayQuitMenu() {
    SetActive(MainmenuButtons, false, *this);
    SetActive(QuitMenu, true, *this);
    if (AdsManager* manager = ads.get()) manager->RequestInterstitial();
}

void QuitApp::NoQuitMenu() {
    SetActive(MainmenuButtons, true, *this);
    SetActive(QuitMenu, false, *this);
}

void QuitApp::YesQuitMenu() {
    const int armed = GetSetting(keys::QuitSniff);
    // One press takes one branch: 0 becomes 1, and the next press finds 1 and quits. Other values
    // do nothing.
    if (armed == 1) world().GetModule<Platform>().Quit();
    else if (armed == 0) SetSetting(keys::QuitSniff, 1);
}

MORVA_REGISTER(splashScreenStart, Behaviour)
MORVA_REGISTER(QuitApp, Behaviour)

}  // namespace morva
