/*
 * Collects tasks under a mutex from any thread and runs them in batches on the thread that calls
 * drain.
 */
#include "engine/main_thread_queue.h"

#include <utility>

namespace engine {

void main_thread_queue::post(task t) {
    std::lock_guard lock(mutex_);
    entries_.push_back({false, {}, std::move(t)});
}

void main_thread_queue::post(std::weak_ptr<const void> owner, task t) {
    std::lock_guard lock(mutex_);
    entries_.push_back({true, std::move(owner), std::move(t)});
}

std::function<void()> main_thread_queue::relay(std::weak_ptr<const void> owner, task t) {
    // Each call copies t, so the handler can be called many times.
    return [queue = weak_from_this(), owner = std::move(owner), t = std::move(t)] {
        if (auto q = queue.lock()) q->post(owner, t);
    };
}

std::size_t main_thread_queue::drain() {
    std::vector<entry> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(entries_);
    }
    // Run outside the lock: a task may post again, and other threads keep posting meanwhile.
    std::size_t ran = 0;
    for (auto& e : due) {
        // The flag is needed because an empty weak_ptr, which the ownerless post stores, also
        // reads as expired.
        if (e.guarded && e.owner.expired()) continue;
        if (e.run) e.run();
        // Dropped tasks are not counted; an empty one is.
        ++ran;
    }
    return ran;
}

std::size_t main_thread_queue::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace engine
