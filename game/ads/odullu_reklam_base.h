#pragma once
// The mechanics every rewarded-video component shares (money in odulluReklam, a full tank in the
// fuel one): all of them use the application's one rewarded object, so a completed video pays
// every such component of the scene, whichever button started it. Events are handled on the main
// thread; a derived type supplies Reward().
#include <string>

#include "engine/component.h"
#include "engine/main_thread_queue.h"
#include "engine/ui.h"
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
    void ShowAd();
    // The rewarded event: Reward(), then the button waits for the next video.
    void VideoRewarded();
    // The closed event: the next video is requested.
    void Videoclosed();
    // What a completed video gives. Runs on the main thread.
    virtual void Reward() = 0;

private:
    engine::liveness alive_;
    platform::ad_event::subscription rewarded_, closed_;
};

}  // namespace game
