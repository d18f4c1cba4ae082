/*
 * Keeps a banner's flags in a state shared by the view and its pending load answers, so an answer
 * that comes after the view is destroyed still has something valid to look at. Each change of a
 * flag is followed by refresh(), which works out whether the banner is on screen and updates the
 * shared counters.
 */
#include "platform/ads/banner_view.h"

#include <mutex>

namespace platform {

struct banner_view::state {
    mutable std::mutex mutex;
    bool loaded = false;
    bool visible = true;
    bool gone = false;  // the view was destroyed; a late answer must not put it on screen
    bool on_screen = false;
    std::string unit_id;
    std::shared_ptr<ad_counters> counters;
    ad_event loaded_event;

    // Call with mutex held.
    void refresh() {
        bool now = loaded && visible && !gone;
        // Only a real change passes, so hiding twice lowers the count once.
        if (now == on_screen) return;
        on_screen = now;
        counters->banners_on_screen += now ? 1 : -1;
        // The screen mutex is taken inside the state's mutex; taking them in the opposite order
        // elsewhere could deadlock.
        std::lock_guard screen(counters->screen_mutex);
        if (now) counters->banner_units[this] = unit_id;
        else counters->banner_units.erase(this);
    }
};

banner_view::banner_view(std::string unit_id, ad_size size, ad_position position, ad_sdk& sdk)
    : unit_id_(std::move(unit_id)),
      size_(size),
      position_(position),
      network_(sdk.network()),
      state_(std::make_shared<state>()) {
    state_->counters = network_->counters;
    state_->unit_id = unit_id_;
}

banner_view::~banner_view() {
    std::lock_guard lock(state_->mutex);
    state_->gone = true;
    state_->refresh();
}

void banner_view::load(const ad_request&) {
    network_->after(network_->load_delay, [s = state_] {
        bool filled = ad_sdk::fill();
        {
            std::lock_guard lock(s->mutex);
            if (s->gone) return;
            // A later load without fill does not take away an ad already loaded.
            s->loaded = s->loaded || filled;
            s->refresh();
        }
        // Fired after the mutex is released, so a handler can call show(), hide() or is_loaded()
        // on this view.
        if (filled) s->loaded_event.fire();
    });
}

void banner_view::show() {
    std::lock_guard lock(state_->mutex);
    state_->visible = true;
    state_->refresh();
}

void banner_view::hide() {
    std::lock_guard lock(state_->mutex);
    state_->visible = false;
    state_->refresh();
}

bool banner_view::is_loaded() const {
    std::lock_guard lock(state_->mutex);
    return state_->loaded;
}

bool banner_view::is_shown() const {
    std::lock_guard lock(state_->mutex);
    return state_->on_screen;
}

ad_event& banner_view::loaded_event() { return state_->loaded_event; }

}  // namespace platform
