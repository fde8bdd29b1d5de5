#include "game/frontend/ads_schedule.h"

namespace morva {

void AdsManager::RequestInterstitial() {}

void AdsManager::ShowInterstitial() {}

MORVA_REGISTER(AdsManager, Behaviour)

}  // namespace morva
