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
#include <string>
#include <thread>
#include <cstdint>
#include <utility>

namespace platform {

enum class full_screen_kind { none, interstitial, rewarded };

// The full-screen ad on screen now, as the window draws it.
struct full_screen_ad {
    full_screen_kind kind = full_screen_kind::none;
    std::string unit_id;
    double seconds_left = 0;  // until it closes by itself (and, for a video, pays)
    double seconds_shown = 0;  // since it came up
    double close_delay = 0;    // seconds from coming up to when its close control shows
    double show_time = 0;      // seconds it stays up by itself
};

struct ad_counters {
    std::atomic<int> interstitials_shown{0};
    std::atomic<int> rewarded_shown{0};
    std::atomic<int> banners_on_screen{0};

    // What is on screen, for the window. One full-screen ad at a time; close_now ends it early
    // by making its closing on the worker due now.
    std::mutex screen_mutex;
    std::map<const void*, std::string> banner_units;  // by the banner's state
    std::map<std::string, std::string> unit_rewards;  // what each rewarded unit pays, as shown
    std::uint64_t showing_id = 0;
    full_screen_kind showing = full_screen_kind::none;
    std::string showing_unit;
    std::chrono::steady_clock::time_point showing_since{};
    std::chrono::steady_clock::time_point showing_until{};
    double showing_close_delay = 0;
    std::function<void()> close_now;
};

class ad_network {
public:
    ad_network();
    ~ad_network();
    ad_network(const ad_network&) = delete;
    ad_network& operator=(const ad_network&) = delete;

    // Runs work on the worker after the given seconds; work scheduled for the same moment runs in
    // the order given. Does nothing once stopped. The ticket names the work for bring_forward.
    std::uint64_t after(double seconds, std::function<void()> work);
    // Makes waiting work due now; nothing when it has run or started already.
    void bring_forward(std::uint64_t ticket);

    // Drops the work not yet started, waits for the work running now and joins the worker. Nothing
    // runs on the worker after this returns.
    void stop();
    bool stopped() const;

    // True when no work is waiting or running; waits at most timeout for that.
    bool wait_idle(std::chrono::milliseconds timeout);
    bool idle() const;

    std::atomic<double> load_delay{0.5};  // seconds from a load to its answer
    std::atomic<double> show_time{2.0};   // seconds a full-screen ad stays up before it closes
    // Seconds a full-screen ad is up before its close control shows (a real network's countdown);
    // never longer than the show time.
    std::atomic<double> close_delay{0.5};

    const std::shared_ptr<ad_counters> counters = std::make_shared<ad_counters>();

#ifdef __EMSCRIPTEN__
    void run_due();  // the work due now, from the browser's timers
#endif

private:
    using clock = std::chrono::steady_clock;
    void run();
#ifdef __EMSCRIPTEN__
    void wake_at(clock::time_point due);
    std::uintptr_t browser_id_;
#endif

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::pair<clock::time_point, std::uint64_t>, std::function<void()>> work_;
    std::uint64_t next_order_ = 0;
    bool stopping_ = false;
    bool running_ = false;
    std::thread worker_;
};

// Puts a full-screen ad on screen for the network's show time. close(completed) runs once on the
// worker at the end of the show time, or at once after the screen's close_now; completed tells
// whether the countdown had run out. close must not hold the network.
void show_full_screen(const std::shared_ptr<ad_network>& network, full_screen_kind kind, std::string unit_id,
                      std::function<void(bool completed)> close);

}  // namespace platform
