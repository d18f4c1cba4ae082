#include "game/ads/odullu_reklam_base.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace game {

void OdulluReklamBase::on_first_frame() {
    if (RewardedButton) RewardedButton->interactable = false;
    rAd = &platform::rewarded_video_ad::instance();
    // Every arrival is queued on its own, so several rewards in one frame are each paid.
    auto& queue = rt().main_thread();
    rewarded_ = rAd->rewarded_event().subscribe(queue.relay(alive_.token(), [this] {
        if (!destroy_pending()) VideoRewarded();
    }));
    closed_ = rAd->closed_event().subscribe(queue.relay(alive_.token(), [this] {
        if (!destroy_pending()) Videoclosed();
    }));
    RequestAds();
}

void OdulluReklamBase::on_update() {
    if (RewardedButton) RewardedButton->interactable = rAd && rAd->is_loaded();
}

void OdulluReklamBase::on_destroy() {
    alive_.end();
    rewarded_.reset();
    closed_.reset();
}

void OdulluReklamBase::RequestAds() {
    if (!rAd) {
        engine::debug_log::warning("rewarded video on " + object().path() + " is not set up yet; nothing requested");
        return;
    }
    rAd->load(platform::ad_request{}, id);
}

void OdulluReklamBase::ShowAd() {
    if (!rAd) {
        engine::debug_log::warning("rewarded video on " + object().path() + " is not set up yet; nothing shown");
        return;
    }
    rAd->show();
}

void OdulluReklamBase::VideoRewarded() {
    Reward();
    if (RewardedButton) RewardedButton->interactable = false;
}

void OdulluReklamBase::Videoclosed() { RequestAds(); }

}  // namespace game
