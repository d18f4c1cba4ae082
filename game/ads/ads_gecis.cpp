/*
 * Keeps an interstitial in rotation: the first frame requests one, and its close event, relayed to
 * the main thread, requests the next.
 */
#include "game/ads/ads_gecis.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace game {

void AdsGecis::on_first_frame() { Request(); }

void AdsGecis::on_destroy() {
    alive_.end();
    closed_.reset();
}

void AdsGecis::Request() {
    // The old subscription goes before the assignment to inter destroys the ad it was made on.
    closed_.reset();
    inter = std::make_unique<platform::interstitial_ad>(id_Android);
    // If this makes generation_ 2, a queued close that captured 1 no longer matches and is
    // dropped.
    const int generation = ++generation_;
    // A close queued by an interstitial that has since been replaced must not replace its successor.
    closed_ = inter->closed_event().subscribe(rt().main_thread().relay(alive_.token(), [this, generation] {
        if (!destroy_pending() && generation == generation_) InterstitialClosed();
    }));
    inter->load(platform::ad_request{});
}

void AdsGecis::Show() {
    if (!inter) {
        engine::debug_log::warning("interstitial on " + object().path() + " is not requested yet; nothing shown");
        return;
    }
    inter->show();
}

void AdsGecis::InterstitialClosed() { Request(); }

}  // namespace game
