#pragma once
// The SDK's banner view. A loaded banner is on screen unless it was hidden; show and hide change
// only that, nothing is destroyed. Destroying the view takes the banner off the screen.
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/ad_sdk.h"

namespace platform {

class banner_view {
public:
    banner_view(std::string unit_id, ad_size size, ad_position position, ad_sdk& sdk = ad_sdk::current());
    ~banner_view();
    banner_view(const banner_view&) = delete;
    banner_view& operator=(const banner_view&) = delete;

    // Answered after the SDK's load delay; with fill the banner is then loaded (and on screen if
    // not hidden). Loading again refreshes it.
    void load(const ad_request& request);
    void show();
    void hide();
    bool is_loaded() const;
    // Loaded and not hidden.
    bool is_shown() const;

    const std::string& unit_id() const { return unit_id_; }
    ad_size size() const { return size_; }
    ad_position position() const { return position_; }

    ad_event& loaded_event();

private:
    struct state;
    std::string unit_id_;
    ad_size size_;
    ad_position position_;
    std::shared_ptr<ad_network> network_;
    std::shared_ptr<state> state_;
};

}  // namespace platform
