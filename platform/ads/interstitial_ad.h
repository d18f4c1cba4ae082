#pragma once
// The SDK's interstitial (full-screen) ad. One object serves one load and one show: after it has
// closed, a new object is made for the next ad.
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/ad_sdk.h"

namespace platform {

class interstitial_ad {
public:
    explicit interstitial_ad(std::string unit_id, ad_sdk& sdk = ad_sdk::current());
    ~interstitial_ad();
    interstitial_ad(const interstitial_ad&) = delete;
    interstitial_ad& operator=(const interstitial_ad&) = delete;

    // Answered after the SDK's load delay. A second load of the same object logs a warning and
    // does nothing; so does one after a load that found no fill.
    void load(const ad_request& request);
    // True when a show would succeed.
    bool is_loaded() const;
    bool is_showing() const;
    // On screen for the SDK's show time, then closed fires; the game does not wait. Without a
    // loaded ad it logs a warning and does nothing.
    void show();

    const std::string& unit_id() const { return unit_id_; }

    ad_event& loaded_event();
    ad_event& closed_event();

private:
    struct state;
    std::string unit_id_;
    std::shared_ptr<ad_network> network_;
    std::shared_ptr<state> state_;
};

}  // namespace platform
