#pragma once
// An event of the advertising SDK. It fires on the SDK's worker thread; handlers must be quick and
// thread-safe (the game's pass the work on to the main thread). Most events carry nothing; the
// rewarded video's name the showing they belong to (showing_event).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
struct ad_slot_state {
    std::recursive_mutex calling;  // held while the handler runs
    bool active = true;
};
}  // namespace detail

// Keeps a handler subscribed while it lives. Once reset() (or the destructor) returns, the
// handler is not running on another thread and will not be called again.
class ad_subscription {
public:
    ad_subscription() = default;
    ad_subscription(ad_subscription&&) noexcept = default;
    ad_subscription& operator=(ad_subscription&& other) noexcept;
    ad_subscription(const ad_subscription&) = delete;
    ad_subscription& operator=(const ad_subscription&) = delete;
    ~ad_subscription() { reset(); }

    void reset();
    explicit operator bool() const { return slot_ != nullptr; }

private:
    template <class...>
    friend class basic_ad_event;
    explicit ad_subscription(std::shared_ptr<detail::ad_slot_state> s) : slot_(std::move(s)) {}
    std::shared_ptr<detail::ad_slot_state> slot_;
};

template <class... Args>
class basic_ad_event {
    struct slot : detail::ad_slot_state {
        std::function<void(Args...)> handler;
    };

public:
    using subscription = ad_subscription;

    basic_ad_event() = default;
    basic_ad_event(const basic_ad_event&) = delete;
    basic_ad_event& operator=(const basic_ad_event&) = delete;

    // Any thread. Every subscriber is called at each firing, in the order they subscribed. A
    // handler may take the event's arguments or nothing.
    template <class F>
    [[nodiscard]] subscription subscribe(F handler) {
        auto s = std::make_shared<slot>();
        if constexpr (sizeof...(Args) > 0 && std::is_invocable_v<F&>)
            s->handler = [h = std::move(handler)](Args...) mutable { h(); };
        else
            s->handler = std::move(handler);
        std::lock_guard lock(mutex_);
        std::erase_if(slots_, [](const std::weak_ptr<slot>& w) { return w.expired(); });
        slots_.push_back(s);
        return subscription(std::move(s));
    }

    std::size_t subscriber_count() const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& w : slots_) n += !w.expired();
        return n;
    }

    // The SDK's worker thread.
    void fire(Args... args) {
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
            if (s->active && s->handler) s->handler(args...);
        }
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<slot>> slots_;
};

using ad_event = basic_ad_event<>;

// One showing of a rewarded video, as its rewarded (the grant) and closed events name it. The id
// is unique in the process, so an event that reaches a handler twice can be told from one of a
// second video.
struct video_showing {
    std::uint64_t id = 0;
    std::string unit_id;
};
using showing_event = basic_ad_event<const video_showing&>;

}  // namespace platform
