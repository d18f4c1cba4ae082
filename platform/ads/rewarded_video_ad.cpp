/*
 * Cycles one shared video through idle, loading, loaded and showing, then back to idle for the
 * next load. load and show move the phase under the mutex and leave the rest to callbacks that own
 * the state jointly with this object, so a pending callback outlives it. Each showing gets an id,
 * copied into its callback, and that same copy goes to both the rewarded and closed handlers.
 */
#include "platform/ads/rewarded_video_ad.h"

#include <atomic>
#include <mutex>

#include "engine/log.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_sdk.h"

namespace platform {

struct rewarded_video_ad::state {
    enum class phase { idle, loading, loaded, showing };
    mutable std::mutex mutex;
    phase now = phase::idle;
    std::string unit_id;
    std::shared_ptr<ad_counters> counters;
    ad_event loaded;
    showing_event rewarded, closed;
};

namespace {
// Unique in the process, across SDKs, so one SDK's showing is never taken for another's.
std::atomic<std::uint64_t> last_showing{0};
}  // namespace

rewarded_video_ad& rewarded_video_ad::instance() { return ad_sdk::current().rewarded(); }

rewarded_video_ad::rewarded_video_ad(std::shared_ptr<ad_network> network)
    : network_(std::move(network)), state_(std::make_shared<state>()) {
    state_->counters = network_->counters;
}

rewarded_video_ad::~rewarded_video_ad() = default;

void rewarded_video_ad::load(const ad_request&, const std::string& unit_id) {
    {
        std::lock_guard lock(state_->mutex);
        // Returning before the unit is stored keeps the name of the video under way; otherwise a
        // second component's load would relabel it.
        if (state_->now != state::phase::idle) return;
        state_->now = state::phase::loading;
        state_->unit_id = unit_id;
    }
    network_->after(network_->load_delay, [s = state_] {
        bool filled = ad_sdk::fill();
        {
            std::lock_guard lock(s->mutex);
            // No fill goes back to idle, not to a final phase, so the same object can try again.
            s->now = filled ? state::phase::loaded : state::phase::idle;
        }
        if (filled) s->loaded.fire();
    });
}

bool rewarded_video_ad::is_loaded() const {
    std::lock_guard lock(state_->mutex);
    return state_->now == state::phase::loaded;
}

bool rewarded_video_ad::is_showing() const {
    std::lock_guard lock(state_->mutex);
    return state_->now == state::phase::showing;
}

std::uint64_t rewarded_video_ad::show() {
    bool ready = false;
    {
        std::lock_guard lock(state_->mutex);
        ready = state_->now == state::phase::loaded && !network_->stopped();
        if (ready) state_->now = state::phase::showing;
    }
    if (!ready) {
        engine::debug_log::warning("rewarded video: nothing loaded to show");
        return 0;
    }
    state_->counters->rewarded_shown++;
    // Incremented before use, so the first id is 1 and 0 stays free to mean that nothing was
    // shown.
    video_showing showing{++last_showing, {}};
    {
        std::lock_guard lock(state_->mutex);
        showing.unit_id = state_->unit_id;
    }
    const std::uint64_t id = showing.id;
    std::string unit = showing.unit_id;
    show_full_screen(network_, full_screen_kind::rewarded, std::move(unit), [s = state_, showing](bool completed) {
        // The reward comes before the close, as a completed video pays before it goes away; one
        // closed early pays nothing.
        if (completed) s->rewarded.fire(showing);
        {
            std::lock_guard lock(s->mutex);
            // Set between the two events: a load made from a rewarded handler still meets showing
            // and is ignored, while one made from a closed handler is accepted.
            s->now = state::phase::idle;
        }
        s->closed.fire(showing);
    });
    return id;
}

ad_event& rewarded_video_ad::loaded_event() { return state_->loaded; }
showing_event& rewarded_video_ad::rewarded_event() { return state_->rewarded; }
showing_event& rewarded_video_ad::closed_event() { return state_->closed; }

}  // namespace platform
