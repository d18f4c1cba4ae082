#pragma once
// Holds the scene's interstitial: one is loaded on the first frame, and a fresh one after every
// close.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/main_thread_queue.h"
#include "platform/ads/interstitial_ad.h"

namespace game {

class AdsGecis final : public engine::component {
public:
    std::unique_ptr<platform::interstitial_ad> inter;  // replaced at every load
    std::string id_Android;                            // interstitial ad unit id

    void on_first_frame() override;
    void on_destroy() override;

    // A new interstitial for id_Android, its close handled by InterstitialClosed on the main
    // thread, loaded with an empty request.
    void Request();
    // Shows inter whether or not it is loaded; the SDK ignores an unloaded one.
    void Show();
    void InterstitialClosed();

private:
    engine::liveness alive_;
    platform::ad_event::subscription closed_;
    int generation_ = 0;  // which interstitial a queued close belongs to
};

}  // namespace game
