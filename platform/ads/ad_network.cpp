#include "platform/ads/ad_network.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>

#include <cstdint>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__
// A page has no threads here: the work runs on the main thread from the browser's timers, between
// frames. A timer names its network by number, so one that fires after the network is gone finds none.
namespace {
std::map<std::uintptr_t, ad_network*>& live_networks() {
    static std::map<std::uintptr_t, ad_network*> live;
    return live;
}
std::uintptr_t next_network = 1;

void on_timer(void* id) {
    auto& live = live_networks();
    if (auto it = live.find(reinterpret_cast<std::uintptr_t>(id)); it != live.end()) it->second->run_due();
}
}  // namespace

ad_network::ad_network() : browser_id_(next_network++) { live_networks()[browser_id_] = this; }

void ad_network::wake_at(clock::time_point due) {
    const double ms = std::max(0.0, std::chrono::duration<double, std::milli>(due - clock::now()).count());
    emscripten_set_timeout(on_timer, ms, reinterpret_cast<void*>(browser_id_));
}

void ad_network::run_due() {
    std::unique_lock lock(mutex_);
    while (!stopping_ && !work_.empty()) {
        auto first = work_.begin();
        if (auto due = first->first.first; clock::now() < due) {
            wake_at(due);
            return;
        }
        std::function<void()> work = std::move(first->second);
        work_.erase(first);
        running_ = true;
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
        running_ = false;
    }
}
#else
ad_network::ad_network() : worker_([this] { run(); }) {}
#endif

ad_network::~ad_network() { stop(); }

std::uint64_t ad_network::after(double seconds, std::function<void()> work) {
    // A day caps what a clock point can hold; nothing waits that long in a run.
    seconds = seconds > 0 ? std::min(seconds, 86400.0) : 0.0;
    auto due = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return 0;
        ticket = next_order_++;
        work_.emplace(std::pair{due, ticket}, std::move(work));
    }
    wake_.notify_all();
#ifdef __EMSCRIPTEN__
    wake_at(due);
#endif
    return ticket;
}

void ad_network::bring_forward(std::uint64_t ticket) {
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(work_.begin(), work_.end(), [ticket](const auto& w) { return w.first.second == ticket; });
        if (it == work_.end()) return;
        std::function<void()> work = std::move(it->second);
        work_.erase(it);
        work_.emplace(std::pair{clock::now(), ticket}, std::move(work));
    }
    wake_.notify_all();
#ifdef __EMSCRIPTEN__
    wake_at(clock::now());
#endif
}

void ad_network::stop() {
    decltype(work_) dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(work_);
    }
    wake_.notify_all();
#ifdef __EMSCRIPTEN__
    live_networks().erase(browser_id_);
#endif
    if (worker_.joinable()) worker_.join();
    idle_.notify_all();
    // dropped goes here, on the caller's thread, after the worker has finished.
}

bool ad_network::stopped() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

bool ad_network::wait_idle(std::chrono::milliseconds timeout) {
#ifdef __EMSCRIPTEN__
    // The main thread cannot wait for its own timers: what is due runs now.
    (void)timeout;
    run_due();
    return idle();
#endif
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
        if (auto due = first->first.first; clock::now() < due) {
            // A copy: the wait reads it again after waking, and the entry may be gone by then.
            wake_.wait_until(lock, due);
            continue;
        }
        std::function<void()> work = std::move(first->second);
        work_.erase(first);
        running_ = true;
        // Unlocked, so the work can schedule more work; running_ keeps wait_idle from reporting
        // idle meanwhile.
        lock.unlock();
        work();
        work = nullptr;  // its captures go before the worker counts as idle
        lock.lock();
        running_ = false;
    }
    idle_.notify_all();
}

void show_full_screen(const std::shared_ptr<ad_network>& network, full_screen_kind kind, std::string unit_id,
                      std::function<void(bool completed)> close) {
    using steady = std::chrono::steady_clock;
    double seconds = network->show_time;
    double close_delay = std::min<double>(network->close_delay, seconds);
    auto since = steady::now();
    // Before the work's own due time, so that the closing at the due time counts as run out.
    auto until = since + std::chrono::duration_cast<steady::duration>(std::chrono::duration<double>(seconds));
    std::shared_ptr<ad_counters> c = network->counters;
    std::uint64_t id = 0;
    {
        std::lock_guard lock(c->screen_mutex);
        id = ++c->showing_id;
        c->showing = kind;
        c->showing_unit = std::move(unit_id);
        c->showing_since = since;
        c->showing_until = until;
        c->showing_close_delay = close_delay;
        c->close_now = nullptr;
    }
    auto ticket = network->after(seconds, [c, id, until, close = std::move(close)] {
        {
            std::lock_guard lock(c->screen_mutex);
            if (c->showing_id == id) {
                c->showing = full_screen_kind::none;
                c->showing_unit.clear();
                c->close_now = nullptr;
            }
        }
        close(steady::now() >= until);
    });
    std::lock_guard lock(c->screen_mutex);
    if (c->showing_id == id && c->showing != full_screen_kind::none)
        c->close_now = [weak = std::weak_ptr<ad_network>(network), ticket] {
            if (auto n = weak.lock()) n->bring_forward(ticket);
        };
}

}  // namespace platform
