/*
 * Takes one ad through phases that only move forward: fresh, loading, loaded, showing, spent, with
 * a load that finds no fill going from loading straight to spent. load and show claim their step
 * under the mutex, and a later callback completes it. Those callbacks hold the shared state
 * instead of the ad object, so the object may be destroyed while one is pending.
 */
#include "platform/ads/interstitial_ad.h"

#include <mutex>

#include "engine/log.h"

namespace platform {

struct interstitial_ad::state {
    enum class phase { fresh, loading, loaded, showing, spent };
    mutable std::mutex mutex;
    phase now = phase::fresh;
    std::shared_ptr<ad_counters> counters;
    ad_event loaded, closed;
};

interstitial_ad::interstitial_ad(std::string unit_id, ad_sdk& sdk)
    : unit_id_(std::move(unit_id)), network_(sdk.network()), state_(std::make_shared<state>()) {
    state_->counters = network_->counters;
}

interstitial_ad::~interstitial_ad() = default;

void interstitial_ad::load(const ad_request&) {
    bool fresh = false;
    {
        std::lock_guard lock(state_->mutex);
        fresh = state_->now == state::phase::fresh;
        if (fresh) state_->now = state::phase::loading;
    }
    if (!fresh) return engine::debug_log::warning("interstitial " + unit_id_ + ": loads once; make a new one");
    network_->after(network_->load_delay, [s = state_] {
        bool filled = ad_sdk::fill();
        {
            std::lock_guard lock(s->mutex);
            s->now = filled ? state::phase::loaded : state::phase::spent;
        }
        // Fired after the lock is released: a handler that calls show or is_loaded takes the same
        // mutex, which is not recursive.
        if (filled) s->loaded.fire();
    });
}

bool interstitial_ad::is_loaded() const {
    std::lock_guard lock(state_->mutex);
    return state_->now == state::phase::loaded;
}

bool interstitial_ad::is_showing() const {
    std::lock_guard lock(state_->mutex);
    return state_->now == state::phase::showing;
}

void interstitial_ad::show() {
    bool ready = false;
    {
        std::lock_guard lock(state_->mutex);
        // Test and change share one lock, so of two competing calls only one finds the ad loaded.
        // A stopped network leaves the phase untouched.
        ready = state_->now == state::phase::loaded && !network_->stopped();
        if (ready) state_->now = state::phase::showing;
    }
    if (!ready) return engine::debug_log::warning("interstitial " + unit_id_ + ": not loaded, nothing shown");
    state_->counters->interstitials_shown++;
    show_full_screen(network_, full_screen_kind::interstitial, unit_id_, [s = state_](bool) {
        {
            std::lock_guard lock(s->mutex);
            s->now = state::phase::spent;
        }
        s->closed.fire();
    });
}

ad_event& interstitial_ad::loaded_event() { return state_->loaded; }
ad_event& interstitial_ad::closed_event() { return state_->closed; }

}  // namespace platform
