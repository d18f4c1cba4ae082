#include "game/ads/odullu_reklam_base.h"

#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "platform/ads/ad_sdk.h"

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
    if (std::string words = RewardWords(); !words.empty()) platform::ad_sdk::current().set_unit_reward(id, std::move(words));
    rAd->load(platform::ad_request{}, id);
}

void OdulluReklamBase::ShowAd() {
    if (!rAd) {
        engine::debug_log::warning("rewarded video on " + object().path() + " is not set up yet; nothing shown");
        return;
    }
    // Everyone listening to the shared object is paid by a completed video, as the events reach
    // them all; inactive objects' components included, as their subscriptions stay.
    std::vector<reward_payment> payments;
    if (engine::scene* scene = rt().active_scene())
        for (OdulluReklamBase* c : scene->find_components<OdulluReklamBase>(true))
            if (c->rAd == rAd && c->offering()) payments.push_back(c->Payment());
    reward_ledger::instance().show(rt(), *rAd, std::move(payments));
}

void OdulluReklamBase::VideoRewarded() {
    if (RewardedButton) RewardedButton->interactable = false;
}

void OdulluReklamBase::Reward() {
    if (reward_payment pay = Payment()) pay(rt());
}

void OdulluReklamBase::Videoclosed() { RequestAds(); }

}  // namespace game
