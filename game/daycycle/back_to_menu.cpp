/*
 * Sets time running at normal speed again and loads the "Menu" scene, either directly or after
 * covering the house in black.
 */
#include "game/daycycle/back_to_menu.h"

#include "engine/core/world.h"
#include "game/common/scene_refs.h"

namespace morva {

void FetchAds::toMainMenu() {
    Time::SetTimeScale(1);
    SetActive(blackScreen, true, *this);
    SetActive(optionMenu, false, *this);
    SetActive(morva, false, *this);
    LoadScene("Menu");
}

void FetchAds::readyToMainMenu() {
    Time::SetTimeScale(1);
    LoadScene("Menu");
}

MORVA_REGISTER(FetchAds, Behaviour)

}  // namespace morva
