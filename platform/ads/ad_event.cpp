#include "platform/ads/ad_event.h"

#include <algorithm>

namespace platform {

ad_event::subscription& ad_event::subscription::operator=(subscription&& other) noexcept {
    if (this != &other) {
        reset();
        slot_ = std::move(other.slot_);
    }
    return *this;
}

void ad_event::subscription::reset() {
    if (!slot_) return;
    {
        // Waits out a call in progress on the worker; a handler may also drop its own subscription.
        std::lock_guard lock(slot_->calling);
        slot_->active = false;
    }
    slot_.reset();
}

ad_event::subscription ad_event::subscribe(std::function<void()> handler) {
    auto s = std::make_shared<slot>();
    s->handler = std::move(handler);
    std::lock_guard lock(mutex_);
    std::erase_if(slots_, [](const std::weak_ptr<slot>& w) { return w.expired(); });
    slots_.push_back(s);
    return subscription(std::move(s));
}

std::size_t ad_event::subscriber_count() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const std::weak_ptr<slot>& w) { return !w.expired(); }));
}

void ad_event::fire() {
    std::vector<std::shared_ptr<slot>> live;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(slots_, [](const std::weak_ptr<slot>& w) { return w.expired(); });
        for (auto& w : slots_)
            if (auto s = w.lock()) live.push_back(std::move(s));
    }
    // Outside the list lock, so handlers may subscribe or unsubscribe.
    for (auto& s : live) {
        std::lock_guard lock(s->calling);
        if (s->active && s->handler) s->handler();
    }
}

}  // namespace platform
