/*
 * Holds the current SDK, its settings and counters, and what is on screen, over a network object
 * shared by pointer with the ads made from it. Construction appends the SDK to a process-wide list
 * whose last entry is the current one; destruction stops the network, clears the screen state and
 * leaves the list. Timing settings go straight into the network, while rewards, banner units and
 * the full-screen record are read and written under one screen mutex. Closing an ad early takes
 * the stored callback out under that mutex and runs it after release.
 */
#include "platform/ads/ad_sdk.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace platform {
namespace {

// Kept in construction order, so the back is the newest. The list holds plain pointers and owns
// nothing.
std::vector<ad_sdk*>& alive_sdks() {
    static std::vector<ad_sdk*> sdks;
    return sdks;
}

std::atomic<bool>& fill_flag() {
    // The environment is read once, at first use; set_fill overrides it afterwards. Only the exact
    // text "off" starts without fill, so "OFF" or an unset variable starts with it on.
    static std::atomic<bool> flag{[] {
        const char* v = std::getenv("DRIVESIM_AD_FILL");
        return !(v && std::string_view(v) == "off");
    }()};
    return flag;
}

}  // namespace

// The network must exist before the rewarded object that receives it, which the declaration order
// of the members guarantees. Plain new is used because that constructor is private and open to
// this class as a friend, which std::make_unique is not.
ad_sdk::ad_sdk()
    : network_(std::make_shared<ad_network>()), rewarded_(new rewarded_video_ad(network_)) {
    alive_sdks().push_back(this);
}

ad_sdk::~ad_sdk() {
    network_->stop();
    {
        // A show cut short by the stop never closes; it is not on screen either.
        std::lock_guard lock(network_->counters->screen_mutex);
        network_->counters->close_now = nullptr;
        network_->counters->showing = full_screen_kind::none;
    }
    // Removal is by value, so SDKs may go in any order: with A, B and C alive, destroying B leaves
    // C current.
    std::erase(alive_sdks(), this);
}

ad_sdk& ad_sdk::current() {
    if (!alive_sdks().empty()) return *alive_sdks().back();
    // The fallback's constructor adds it to the list too, so later calls find it there, and it
    // becomes current again once newer SDKs are gone.
    static ad_sdk for_the_run;
    return for_the_run;
}

void ad_sdk::set_fill(bool on) { fill_flag() = on; }
bool ad_sdk::fill() { return fill_flag(); }

// Negative seconds become 0 in all three setters.
void ad_sdk::set_load_delay(double seconds) { network_->load_delay = std::max(0.0, seconds); }
double ad_sdk::load_delay() const { return network_->load_delay; }
void ad_sdk::set_show_time(double seconds) { network_->show_time = std::max(0.0, seconds); }
double ad_sdk::show_time() const { return network_->show_time; }
void ad_sdk::set_close_delay(double seconds) { network_->close_delay = std::max(0.0, seconds); }
double ad_sdk::close_delay() const { return network_->close_delay; }

void ad_sdk::set_unit_reward(const std::string& unit_id, std::string reward) {
    std::lock_guard lock(network_->counters->screen_mutex);
    network_->counters->unit_rewards[unit_id] = std::move(reward);
}

std::string ad_sdk::unit_reward(const std::string& unit_id) const {
    std::lock_guard lock(network_->counters->screen_mutex);
    // Looked up with find, so asking about an unknown unit adds no entry.
    auto it = network_->counters->unit_rewards.find(unit_id);
    return it == network_->counters->unit_rewards.end() ? std::string() : it->second;
}

int ad_sdk::interstitials_shown() const { return network_->counters->interstitials_shown; }
int ad_sdk::rewarded_shown() const { return network_->counters->rewarded_shown; }
int ad_sdk::banners_on_screen() const { return network_->counters->banners_on_screen; }

std::string ad_sdk::banner_unit() const {
    auto& c = *network_->counters;
    std::lock_guard lock(c.screen_mutex);
    return c.banner_units.empty() ? std::string() : c.banner_units.begin()->second;
}

full_screen_ad ad_sdk::full_screen_showing() const {
    auto& c = *network_->counters;
    std::lock_guard lock(c.screen_mutex);
    full_screen_ad ad;
    if (c.showing == full_screen_kind::none) return ad;
    ad.kind = c.showing;
    ad.unit_id = c.showing_unit;
    // One reading of the clock serves both figures: 0.5 s into a 2 s show gives 1.5 left and 0.5
    // shown. The clamp keeps the time left at 0 if the end has passed while the ad is still
    // recorded as showing.
    const auto now = std::chrono::steady_clock::now();
    ad.seconds_left = std::max(0.0, std::chrono::duration<double>(c.showing_until - now).count());
    ad.seconds_shown = std::max(0.0, std::chrono::duration<double>(now - c.showing_since).count());
    ad.show_time = std::chrono::duration<double>(c.showing_until - c.showing_since).count();
    ad.close_delay = c.showing_close_delay;
    return ad;
}

bool ad_sdk::close_full_screen() {
    std::function<void()> close;
    {
        auto& c = *network_->counters;
        std::lock_guard lock(c.screen_mutex);
        close = std::move(c.close_now);
        // A moved-from std::function has no guaranteed state, so it is emptied explicitly; a
        // second press then returns false.
        c.close_now = nullptr;
    }
    if (!close) return false;
    // Called outside the lock, so the callback can take the screen mutex itself without deadlock.
    close();
    return true;
}

bool ad_sdk::wait_idle(std::chrono::milliseconds timeout) { return network_->wait_idle(timeout); }
bool ad_sdk::idle() const { return network_->idle(); }

}  // namespace platform
