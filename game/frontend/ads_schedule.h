// The advertising manager: one for the whole run of the app, found by the
// object name "AdsManager"; the day cycle asks it to load and show interstitials.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class AdsManager : public Behaviour {
public:
    bool isInterstLoaded = false;
    bool isVideoLoaded = false;

    // Asks the service for a new interstitial ahead of showing it.
    void RequestInterstitial();
    // Shows the current interstitial.
    void ShowInterstitial();

    static void Reflect(TypeBuilder<AdsManager>& t) {
        t.Field("isInterstLoaded", &AdsManager::isInterstLoaded).Field("isVideoLoaded", &AdsManager::isVideoLoaded);
    }
};

}  // namespace morva
