#include "platform/ads/ad_network.h"

#include <algorithm>

namespace platform {

ad_network::ad_network() : worker_([this] { run(); }) {}

ad_network::~ad_network() { stop(); }

void ad_network::after(double seconds, std::function<void()> work) {
    // A day caps what a clock point can hold; nothing waits that long in a run.
    seconds = seconds > 0 ? std::min(seconds, 86400.0) : 0.0;
    auto due = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        work_.emplace(std::pair{due, next_order_++}, std::move(work));
    }
    wake_.notify_all();
}

void ad_network::stop() {
    decltype(work_) dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(work_);
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    idle_.notify_all();
    // dropped goes here, on the caller's thread, after the worker has finished.
}

bool ad_network::stopped() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

bool ad_network::wait_idle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return stopping_ || (work_.empty() && !running_); });
}

bool ad_network::idle() const {
    std::lock_guard lock(mutex_);
    return stopping_ || (work_.empty() && !running_);
}

void ad_network::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (work_.empty()) {
            idle_.notify_all();
            wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
            continue;
        }
        auto first = work_.begin();
        if (clock::now() < first->first.first) {
            wake_.wait_until(lock, first->first.first);
            continue;
        }
        std::function<void()> work = std::move(first->second);
        work_.erase(first);
        running_ = true;
        lock.unlock();
        work();
        work = nullptr;  // its captures go before the worker counts as idle
        lock.lock();
        running_ = false;
    }
    idle_.notify_all();
}

}  // namespace platform
