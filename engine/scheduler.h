#pragma once
// Delayed calls and routines, owned by components and driven at fixed points of the frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"

namespace engine {

class component;

class scheduler {
public:
    ~scheduler();

    void add_delayed_call(component& owner, std::string method, double due_time);
    void cancel_delayed_calls(const component& owner, std::string_view method = {});
    bool has_delayed_call(const component& owner, std::string_view method) const;

    routine_id start(component& owner, routine r, std::uint64_t frame, double game_time);
    void stop(routine_id id);
    void stop_all(const component& owner);
    // Ends everything the component owns: its routines and its delayed calls.
    void forget(const component& owner);

    // The scheduler's turn after the per-frame updates: due delayed calls, due waits and
    // one-frame waits from earlier frames, in the order they were made.
    void run_due(double game_time, std::uint64_t frame);
    // Routines waiting for the end of the frame.
    void run_end_of_frame(double game_time, std::uint64_t frame);

    std::size_t routine_count() const { return routines_.size(); }

private:
    struct delayed_call {
        component* owner;
        std::string method;
        double due;
        std::uint64_t order;
    };
    struct entry {
        routine_id id;
        component* owner;
        routine::handle handle;
        double wake_time = 0;
        std::uint64_t suspended_frame = 0;
        bool running = false;
        bool stopped = false;
    };
    void resume(std::size_t index, double game_time, std::uint64_t frame);
    void sweep();

    std::vector<delayed_call> calls_;
    std::vector<entry> routines_;
    routine_id next_id_ = 1;
    std::uint64_t next_order_ = 0;
};

}  // namespace engine
