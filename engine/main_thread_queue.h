#pragma once
// Work handed to the main thread by other threads (an SDK's worker, say). The runtime owns one and
// drains it once per frame at the point written on runtime::frame, so handlers may touch the
// store, controls and components like any other per-frame code.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class main_thread_queue : public std::enable_shared_from_this<main_thread_queue> {
public:
    using task = std::function<void()>;

    // Any thread. Tasks run in the order they were posted.
    void post(task t);
    // Any thread. The task is dropped, not run, if owner has expired by the time it is due.
    void post(std::weak_ptr<const void> owner, task t);

    // A handler to give to another thread: each call posts t here under owner. The handler holds
    // neither the queue nor the owner, so it is safe to call after either is gone (it does
    // nothing then). Only for a queue owned by a shared_ptr.
    std::function<void()> relay(std::weak_ptr<const void> owner, task t);

    // Main thread. Runs what was posted before the call; what the tasks post waits for the next drain.
    std::size_t drain();
    std::size_t size() const;

private:
    struct entry {
        bool guarded;
        std::weak_ptr<const void> owner;
        task run;
    };
    mutable std::mutex mutex_;
    std::vector<entry> entries_;
};

// Whatever posts work for itself owns one; work posted under its token is dropped once the owner
// is gone (destroyed, or end() called first).
class liveness {
public:
    std::weak_ptr<const void> token() const { return flag_; }
    bool alive() const { return flag_ != nullptr; }
    void end() { flag_.reset(); }

private:
    std::shared_ptr<const int> flag_ = std::make_shared<const int>(0);
};

}  // namespace engine
