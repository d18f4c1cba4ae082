#include "game/ads/ads_manager.h"

#include "engine/log.h"

namespace game {

void AdsManager::DirectGecisShow() { engine::debug_log::info("interstitial requested"); }

}  // namespace game
