/*
 * Calls component methods at a due time and resumes coroutines whose wait is over. start() runs a
 * routine up to its first suspension; run_due and run_end_of_frame later pick entries by the wait
 * kind in their promise and pass them to resume(). Stopping only sets a flag, and sweep() drops
 * flagged entries after each pass, so indices hold while routine bodies run.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace engine {

scheduler::~scheduler() {
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
}

void scheduler::add_delayed_call(component& owner, std::string method, double due_time) {
    calls_.push_back({&owner, std::move(method), due_time, next_order_++});
}

void scheduler::cancel_delayed_calls(const component& owner, std::string_view method) {
    std::erase_if(calls_, [&](const delayed_call& c) {
        return c.owner == &owner && (method.empty() || c.method == method);
    });
}

bool scheduler::has_delayed_call(const component& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const delayed_call& c) {
        return c.owner == &owner && (method.empty() || c.method == method);
    });
}

// Returns 0 for an empty routine; ids count from 1. A routine that already ended in this first run
// still gets an id.
routine_id scheduler::start(component& owner, routine r, std::uint64_t frame, double game_time) {
    routine::handle h = r.release();
    if (!h) return 0;
    routine_id id = next_id_++;
    routines_.push_back({id, &owner, h, 0, frame});
    // Index, not reference: the body may start further routines and grow the list.
    std::size_t index = routines_.size() - 1;
    // While running is set, forget() and sweep() leave the handle alone, because destroying a
    // coroutine that is not suspended is undefined behaviour. A stop made from inside the body
    // takes effect once resume() returns.
    routines_[index].running = true;
    h.resume();
    entry& e = routines_[index];
    e.running = false;
    e.suspended_frame = frame;
    if (h.promise().wait == wait_kind::seconds) e.wake_time = game_time + h.promise().seconds;
    if (h.done() || e.stopped) {
        h.destroy();
        e.handle = {};
        e.stopped = true;
    }
    return id;
}

void scheduler::stop(routine_id id) {
    for (auto& e : routines_)
        if (e.id == id) e.stopped = true;
}

void scheduler::stop_all(const component& owner) {
    for (auto& e : routines_)
        if (e.owner == &owner) e.stopped = true;
}

// A routine running now keeps its handle and is only marked stopped. The others lose theirs at
// once, but their entries stay until sweep() so that a loop in progress keeps its indices.
void scheduler::forget(const component& owner) {
    stop_all(owner);
    cancel_delayed_calls(owner);
    for (auto& e : routines_)
        if (e.owner == &owner && !e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    // Owners can be freed right after this; drop every pointer to them now.
    for (auto& e : routines_)
        if (e.owner == &owner && !e.running) e.owner = nullptr;
}

void scheduler::resume(std::size_t index, double game_time, std::uint64_t frame) {
    routine::handle h = routines_[index].handle;
    // Cleared so that the wait just ended can't be taken for a new one after the body returns.
    h.promise().wait = wait_kind::none;
    routines_[index].running = true;
    h.resume();
    // The body may have started routines and moved the list.
    entry& e = routines_[index];
    e.running = false;
    if (h.done() || e.stopped) {
        e.stopped = true;
        return;
    }
    e.suspended_frame = frame;
    if (h.promise().wait == wait_kind::seconds) e.wake_time = game_time + h.promise().seconds;
}

void scheduler::run_due(double game_time, std::uint64_t frame) {
    // Delayed calls first, in due order; a call made now waits for a later turn.
    std::vector<delayed_call> due;
    for (auto& c : calls_)
        if (c.due <= game_time) due.push_back(c);
    if (!due.empty()) {
        // Removed before the calls are made, so a method that schedules itself again adds an entry
        // this erase can't touch.
        std::erase_if(calls_, [&](const delayed_call& c) { return c.due <= game_time; });
        // Equal due times fall back to the order of adding: (2.0, order 5), (1.0, order 7), (2.0,
        // order 3) run as 7, 3, 5.
        std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        for (auto& c : due) {
            // A component destroyed this frame gets no further calls; the sweep forgets it.
            if (!c.owner || c.owner->destroy_pending()) continue;
            call_op(*c.owner, c.method);
        }
    }

    // Fixed up front: routines started by a resumed body land beyond count and are not visited in
    // this pass.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        entry& e = routines_[i];
        if (e.stopped || !e.handle || (e.owner && e.owner->destroy_pending())) continue;
        auto& p = e.handle.promise();
        bool wake = false;
        if (p.wait == wait_kind::seconds) {
            // A routine suspended in frame 10 wakes in frame 11 at the earliest, even after a wait
            // of 0 seconds.
            wake = e.wake_time <= game_time && e.suspended_frame < frame;
        } else if (p.wait == wait_kind::next_frame) {
            wake = e.suspended_frame < frame;
        }
        if (wake) resume(i, game_time, frame);
    }
    sweep();
}

void scheduler::run_end_of_frame(double game_time, std::uint64_t frame) {
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        entry& e = routines_[i];
        if (e.stopped || !e.handle || (e.owner && e.owner->destroy_pending())) continue;
        if (e.handle.promise().wait == wait_kind::end_of_frame) resume(i, game_time, frame);
    }
    sweep();
}

void scheduler::sweep() {
    std::erase_if(routines_, [](entry& e) {
        if (!e.stopped || e.running) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
}

}  // namespace engine
