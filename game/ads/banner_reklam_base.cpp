/*
 * Owns one banner view and moves isShowed along with the calls made on it: a request or a show
 * sets it, a hide clears it.
 */
#include "game/ads/banner_reklam_base.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/state/keys.h"

namespace game {

void BannerReklamBase::on_first_frame() {
    isShowed = false;
    RequestBanner();
}

void BannerReklamBase::RequestBanner() {
    banner = std::make_unique<platform::banner_view>(idAndroid, platform::ad_size::banner, platform::ad_position::top);
    banner->load(platform::ad_request{});
    isShowed = true;
}

void BannerReklamBase::ShowUnlessRemoved() {
    // The preference is read at each show, so a change to it takes effect on the next call.
    if (read(prefs(), keys::RemoveAds) != 0) return hideBanner();
    if (!banner) {
        // Asked before the first frame made it: nothing to show yet.
        engine::debug_log::warning("banner on " + object().path() + " is not requested yet; nothing shown");
        return;
    }
    banner->show();
    isShowed = true;
}

void BannerReklamBase::hideBanner() {
    if (banner) banner->hide();
    // Cleared with or without a view, so a hide before the first request leaves the flag false
    // too.
    isShowed = false;
}

}  // namespace game
