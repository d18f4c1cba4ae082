/*
 * Exposes the base's protected show step as showBanner, which AdsManager calls.
 */
#include "game/ads/banner_reklam.h"

namespace game {

void BannerReklam::showBanner() { ShowUnlessRemoved(); }

}  // namespace game
