#pragma once
// The SDK's rewarded video: one object for the whole application, shared by every component that
// offers a video. A completed video fires rewarded, then closed, to every subscriber at once; the
// rewarded event names the showing it pays for.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_request.h"

namespace platform {

class ad_network;

class rewarded_video_ad {
public:
    // The current SDK's object (ad_sdk::current().rewarded()).
    static rewarded_video_ad& instance();

    rewarded_video_ad(const rewarded_video_ad&) = delete;
    rewarded_video_ad& operator=(const rewarded_video_ad&) = delete;
    ~rewarded_video_ad();

    // Asks for a video for the unit. While one is on its way, loaded or showing, a further load
    // changes nothing: the shared object holds one video at a time.
    void load(const ad_request& request, const std::string& unit_id);
    // True when a show would succeed.
    bool is_loaded() const;
    bool is_showing() const;
    // Plays the loaded video for the SDK's show time; then rewarded (only when it ran to its end)
    // and closed fire, in that order, and a new load is needed. Returns the id of the showing,
    // which both events carry. Without a loaded video it logs a warning, does nothing and
    // returns 0.
    std::uint64_t show();

    ad_event& loaded_event();
    showing_event& rewarded_event();
    showing_event& closed_event();
    // Expires with this object's events: tells it from a later object at the same address.
    std::weak_ptr<const void> events_token() const { return state_; }

private:
    friend class ad_sdk;
    explicit rewarded_video_ad(std::shared_ptr<ad_network> network);
    struct state;
    std::shared_ptr<ad_network> network_;
    std::shared_ptr<state> state_;
};

}  // namespace platform
