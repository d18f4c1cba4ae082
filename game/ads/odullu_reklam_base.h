#pragma once
// The mechanics every rewarded-video component shares (money in odulluReklam, a full tank in the
// fuel one): all of them use the application's one rewarded object, so a completed video pays
// every such component of the scene, whichever button started it. What it pays is fixed when it
// starts and paid by the reward ledger, which outlives the scene: leaving or restarting the scene
// while the video plays loses nothing and pays nothing twice. Events are handled on the main
// thread; a derived type supplies Payment().
#include <string>

#include "engine/component.h"
#include "engine/main_thread_queue.h"
#include "engine/ui.h"
#include "game/ads/reward_ledger.h"
#include "platform/ads/rewarded_video_ad.h"

namespace game {

class OdulluReklamBase : public engine::component {
public:
    platform::rewarded_video_ad* rAd = nullptr;    // the shared object, taken on the first frame
    std::string id;                                // rewarded ad unit id
    engine::ui_button* RewardedButton = nullptr;  // the watch button

    // The button waits, rAd is taken, both events are subscribed and a video is requested.
    void on_first_frame() override;
    // The button is interactable exactly while a video is loaded. A derived type that updates
    // too must call this.
    void on_update() override;
    void on_destroy() override;

    void RequestAds();
    // Shows the video, owing it what every rewarded component of the scene that listens to the
    // shared object offers now (see reward_ledger.h).
    void ShowAd();
    // The rewarded event, for this component: the button waits for the next video. The payment
    // is the ledger's.
    void VideoRewarded();
    // The closed event: the next video is requested.
    void Videoclosed();
    // Pays this component's reward now.
    void Reward();
    // What a completed video gives, as it stands when the video starts.
    virtual reward_payment Payment() const = 0;
    // The reward in words, which the network shows on this unit's videos; empty shows none.
    virtual std::string RewardWords() const { return {}; }

    // Listening to the shared object's events (from the first frame until destroyed).
    bool offering() const { return static_cast<bool>(rewarded_); }

private:
    engine::liveness alive_;
    platform::ad_subscription rewarded_, closed_;
};

}  // namespace game
