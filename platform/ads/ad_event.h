#pragma once
// An event of the advertising SDK. It fires on the SDK's worker thread; handlers must be quick and
// thread-safe (the game's pass the work on to the main thread).
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class ad_event {
    struct slot {
        std::recursive_mutex calling;  // held while the handler runs
        bool active = true;
        std::function<void()> handler;
    };

public:
    // Keeps a handler subscribed while it lives. Once reset() (or the destructor) returns, the
    // handler is not running on another thread and will not be called again.
    class subscription {
    public:
        subscription() = default;
        subscription(subscription&&) noexcept = default;
        subscription& operator=(subscription&& other) noexcept;
        subscription(const subscription&) = delete;
        subscription& operator=(const subscription&) = delete;
        ~subscription() { reset(); }

        void reset();
        explicit operator bool() const { return slot_ != nullptr; }

    private:
        friend class ad_event;
        explicit subscription(std::shared_ptr<slot> s) : slot_(std::move(s)) {}
        std::shared_ptr<slot> slot_;
    };

    ad_event() = default;
    ad_event(const ad_event&) = delete;
    ad_event& operator=(const ad_event&) = delete;

    // Any thread. Every subscriber is called at each firing, in the order they subscribed.
    [[nodiscard]] subscription subscribe(std::function<void()> handler);
    std::size_t subscriber_count() const;

    // The SDK's worker thread.
    void fire();

private:
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<slot>> slots_;
};

}  // namespace platform
