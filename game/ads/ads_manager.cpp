/*
 * Turns the scene's ad calls into actions on the linked banner, interstitial and rewarded
 * components, reading RemoveAds afresh whenever it is consulted. Interstitials come by two routes,
 * the counted ShowInterstitial and the uncounted DirectGecisShow, which meet in
 * ShowLoadedInterstitial.
 */
#include "game/ads/ads_manager.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/ads/ads_gecis.h"
#include "game/ads/banner_reklam.h"
#include "game/ads/odullu_reklam.h"
#include "game/state/keys.h"
#include "platform/ads/rewarded_video_ad.h"

namespace game {

namespace {
constexpr const char* ads_off_line = "Reklam goster Kapalı";
}

void AdsManager::on_created() { adscount = 0; }

void AdsManager::on_first_frame() { invoke("cagır", 1); }

bool AdsManager::AdsRemoved() const { return read(prefs(), keys::RemoveAds) != 0; }

void AdsManager::cagır() {
    if (AdsRemoved()) HideBanner();
}

void AdsManager::ShowBanner() {
    if (!bannerReklam) return;
    if (AdsRemoved()) bannerReklam->hideBanner();
    else bannerReklam->showBanner();
}

void AdsManager::HideBanner() {
    if (bannerReklam) bannerReklam->hideBanner();
}

void AdsManager::ShowLoadedInterstitial() {
    if (!adsGecis) {
        engine::debug_log::warning("AdsManager on " + object().path() + " has no adsGecis; no interstitial");
        return;
    }
    if (adsGecis->inter && adsGecis->inter->is_loaded()) adsGecis->Show();
}

void AdsManager::ShowInterstitial() {
    // The count is raised after this test, so 0 and 6 take this branch and 1 to 5 go to the
    // banner. It rises even when ads are removed or nothing is loaded, so a missed turn comes
    // round again only six calls later.
    if (adscount % 6 == 0) {
        HideBanner();
        if (AdsRemoved()) engine::debug_log::info(ads_off_line);
        else ShowLoadedInterstitial();
    } else if (bannerReklam && !bannerReklam->isShowed) {
        // showBanner checks RemoveAds itself, so with ads removed this call hides instead.
        bannerReklam->showBanner();
    }
    ++adscount;
}

void AdsManager::ShowRewardedVideo() {
    if (!platform::rewarded_video_ad::instance().is_loaded()) return;
    if (!odulluReklam) {
        engine::debug_log::warning("AdsManager on " + object().path() + " has no odulluReklam; no video");
        return;
    }
    odulluReklam->ShowAd();
}

void AdsManager::DirectGecisShow() {
    if (AdsRemoved()) {
        engine::debug_log::info(ads_off_line);
        return;
    }
    HideBanner();
    ShowLoadedInterstitial();
}

}  // namespace game
