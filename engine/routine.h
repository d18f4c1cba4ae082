#pragma once
// Routines: game code that waits across frames, written as C++20 coroutines.
//
//   engine::routine LoadLMenuAsync() {
//       co_await engine::wait_seconds{2.5f};
//       ...
//       co_await engine::next_frame{};
//   }
//
// A routine belongs to the component that started it (component::start_routine) and ends when
// that component is destroyed or its object deactivated. Waits count scaled game time, so a
// routine halts while the time scale is 0.
#include <coroutine>
#include <cstdint>

namespace engine {

enum class wait_kind { none, seconds, next_frame, end_of_frame };

class routine {
public:
    struct promise_type {
        wait_kind wait = wait_kind::none;
        float seconds = 0.0f;
        routine get_return_object() { return routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The scheduler runs the body up to its first wait as soon as it is started.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using handle = std::coroutine_handle<promise_type>;

    routine() = default;
    explicit routine(handle h) : h_(h) {}
    routine(routine&& other) noexcept : h_(other.h_) { other.h_ = {}; }
    routine& operator=(routine&& other) noexcept;
    routine(const routine&) = delete;
    routine& operator=(const routine&) = delete;
    ~routine();

    // Hands the coroutine frame to the scheduler.
    handle release() {
        handle h = h_;
        h_ = {};
        return h;
    }

private:
    handle h_{};
};

struct wait_seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(routine::handle h) const noexcept {
        h.promise().wait = wait_kind::seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct next_frame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(routine::handle h) const noexcept { h.promise().wait = wait_kind::next_frame; }
    void await_resume() const noexcept {}
};

struct end_of_frame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(routine::handle h) const noexcept { h.promise().wait = wait_kind::end_of_frame; }
    void await_resume() const noexcept {}
};

using routine_id = std::uint64_t;

}  // namespace engine
