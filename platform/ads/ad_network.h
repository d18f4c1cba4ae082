#pragma once
// The advertising SDK's simulated network: one worker thread that runs timed work (load answers,
// full-screen ads closing), the delays it uses and the run's counters. Shared by the SDK and every
// ad object made from it; ads hold it so that calls on them stay safe after the SDK is gone. The
// work it runs must not hold the network itself (only the counters), so that the worker never lets
// go of the last reference to its own network.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

struct ad_counters {
    std::atomic<int> interstitials_shown{0};
    std::atomic<int> rewarded_shown{0};
    std::atomic<int> banners_on_screen{0};
};

class ad_network {
public:
    ad_network();
    ~ad_network();
    ad_network(const ad_network&) = delete;
    ad_network& operator=(const ad_network&) = delete;

    // Runs work on the worker after the given seconds; work scheduled for the same moment runs in
    // the order given. Does nothing once stopped.
    void after(double seconds, std::function<void()> work);

    // Drops the work not yet started, waits for the work running now and joins the worker. Nothing
    // runs on the worker after this returns.
    void stop();
    bool stopped() const;

    // True when no work is waiting or running; waits at most timeout for that.
    bool wait_idle(std::chrono::milliseconds timeout);
    bool idle() const;

    std::atomic<double> load_delay{0.5};  // seconds from a load to its answer
    std::atomic<double> show_time{2.0};   // seconds a full-screen ad stays up before it closes

    const std::shared_ptr<ad_counters> counters = std::make_shared<ad_counters>();

private:
    using clock = std::chrono::steady_clock;
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::pair<clock::time_point, std::uint64_t>, std::function<void()>> work_;
    std::uint64_t next_order_ = 0;
    bool stopping_ = false;
    bool running_ = false;
    std::thread worker_;
};

}  // namespace platform
