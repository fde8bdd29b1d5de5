// The advertising manager: one for the whole run of the app, found by the
// object name "AdsManager"; the day cycle and the game overs ask it to load an
// interstitial ahead of time and show it when the moment comes.
// Least version: interstitials only (banners and rewarded videos come with the
// rest of the advertising schedule).
#pragma once

#include <memory>
#include <string>

#include "engine/core/registry.h"

namespace morva {

class Ad;

class AdsManager : public Behaviour {
public:
    // The manager that survives scene loads; a later copy destroys itself.
    static AdsManager* instance();

    bool isInterstLoaded = false;
    bool isVideoLoaded = false;
    // The service's ad unit for interstitials (a configuration value of the scene).
    std::string interstitialUnitId = "interstitial";

    void Awake() override;
    void OnDestroy() override;

    // Makes a new interstitial the current one and loads it (the previous one is not destroyed).
    void RequestInterstitial();
    // Shows the current interstitial (nothing when none has loaded).
    void ShowInterstitial();

    static void Reflect(TypeBuilder<AdsManager>& t) {
        t.Field("isInterstLoaded", &AdsManager::isInterstLoaded)
            .Field("isVideoLoaded", &AdsManager::isVideoLoaded)
            .Field("interstitialUnitId", &AdsManager::interstitialUnitId)
            .Method("RequestInterstitial", &AdsManager::RequestInterstitial)
            .Method("ShowInterstitial", &AdsManager::ShowInterstitial);
    }

private:
    std::shared_ptr<Ad> interstitial_;
};

// Points `ads` at the manager on the object named "AdsManager" when that object
// is in the scene (nullptr when it carries none); leaves `ads` as it was otherwise.
void FindAdsManager(Ref<AdsManager>& ads);
// Shows the manager's interstitial when one is loaded; true when it was shown.
bool ShowInterstitialIfLoaded(const Ref<AdsManager>& ads);

}  // namespace morva
