#include "platform/ads/ad_event.h"

namespace platform {

ad_subscription& ad_subscription::operator=(ad_subscription&& other) noexcept {
    if (this != &other) {
        reset();
        slot_ = std::move(other.slot_);
    }
    return *this;
}

void ad_subscription::reset() {
    if (!slot_) return;
    {
        // Waits out a call in progress on the worker; a handler may also drop its own subscription.
        std::lock_guard lock(slot_->calling);
        slot_->active = false;
    }
    slot_.reset();
}

}  // namespace platform
