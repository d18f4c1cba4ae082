/*
 * Gives the base's show step, which respects RemoveAds, the name showBannerr.
 */
#include "game/ads/banner_raklam2.h"

namespace game {

void BannerRaklam2::showBannerr() { ShowUnlessRemoved(); }

}  // namespace game
