// Leaving the house for the main menu: at the end of every game over, after
// the car ending and from the in-game panel's back-to-menu button.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class FetchAds : public Behaviour {
public:
    Ref<GameObject> blackScreen, optionMenu, morva;

    // Lets time run again, covers the house in black, hides the panel and Morva, loads "Menu".
    void toMainMenu();
    // The short form for buttons: time runs again and "Menu" loads.
    void readyToMainMenu();

    static void Reflect(TypeBuilder<FetchAds>& t) {
        t.Field("blackScreen", &FetchAds::blackScreen)
            .Field("optionMenu", &FetchAds::optionMenu)
            .Field("morva", &FetchAds::morva)
            .Method("toMainMenu", &FetchAds::toMainMenu)
            .Method("readyToMainMenu", &FetchAds::readyToMainMenu);
    }
};

}  // namespace morva
