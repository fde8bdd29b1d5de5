/*
 * Keeps one ads manager alive across scene loads and gives the game a load-then-show path for
 * interstitials. RequestInterstitial creates an ad and starts loading it; the ad's loaded event
 * raises isInterstLoaded, which ShowInterstitialIfLoaded checks before showing, and its closed
 * event lowers it.
 */
#include "game/frontend/ads_schedule.h"

#include "engine/core/world.h"
#include "engine/platform/ads.h"
#include "engine/platform/platform.h"

namespace morva {

namespace {
Ref<AdsManager> g_instance;
}

AdsManager* AdsManager::instance() { return g_instance.get(); }

void AdsManager::Awake() {
    if (AdsManager* other = g_instance.get(); other && other != this) {
        Destroy(&gameObject());
    } else {
        g_instance = Ref<AdsManager>(this);
        DontDestroyOnLoad(&gameObject());
    }
    Platform& platform = world().GetModule<Platform>();
    platform.ads().Initialize(platform.appIdentifier());
}

void AdsManager::OnDestroy() {
    // A duplicate on its way out must not clear the survivor's entry.
    if (g_instance.get() == this) g_instance = Ref<AdsManager>();
    if (interstitial_) interstitial_->Destroy();
}

void AdsManager::RequestInterstitial() {
    std::shared_ptr<Ad> ad = world().GetModule<Platform>().ads().CreateInterstitial(interstitialUnitId);
    interstitial_ = ad;
    isInterstLoaded = false;
    Ref<AdsManager> self(this);
    // The handlers are stored in the ad itself, so a shared_ptr captured there would keep the ad
    // alive through its own events.
    std::weak_ptr<Ad> weak = ad;
    ad->events.loaded = [self, weak] {
        // An older ad that finishes late no longer matches interstitial_ and cannot mark the newer
        // one as loaded.
        if (AdsManager* m = self.get(); m && m->interstitial_ == weak.lock()) m->isInterstLoaded = true;
    };
    ad->events.closed = [self, weak] {
        std::shared_ptr<Ad> closed = weak.lock();
        if (closed) closed->Destroy();
        if (AdsManager* m = self.get(); m && m->interstitial_ == closed) m->isInterstLoaded = false;
    };
    // Comes after the handlers are set, so an event raised straight away is not missed.
    ad->Load();
}

void AdsManager::ShowInterstitial() {
    if (interstitial_) interstitial_->Show();
}

void FindAdsManager(Ref<AdsManager>& ads) {
    if (GameObject* manager = Find("AdsManager")) ads = manager->GetComponent<AdsManager>();
}

bool ShowInterstitialIfLoaded(const Ref<AdsManager>& ads) {
    AdsManager* manager = ads.get();
    if (!manager || !manager->isInterstLoaded) return false;
    manager->ShowInterstitial();
    return true;
}

MORVA_REGISTER(AdsManager, Behaviour)

}  // namespace morva
