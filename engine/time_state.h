#pragma once
// The clocks of a run. Game time is scaled by time_scale; engine time is not and keeps running at 0.
#include <cstdint>

namespace engine {

class time_state {
public:
    // Frame time scaled by time_scale; during a fixed step, the fixed step length.
    float delta_time() const { return in_fixed_step_ ? fixed_delta_time_ : delta_time_; }
    float unscaled_delta_time() const { return unscaled_delta_time_; }
    double time() const { return time_; }                    // scaled game seconds since start
    double unscaled_time() const { return unscaled_time_; }  // engine seconds since start
    float fixed_delta_time() const { return fixed_delta_time_; }
    float time_scale() const { return time_scale_; }
    std::uint64_t frame_count() const { return frame_count_; }
    bool in_fixed_step() const { return in_fixed_step_; }

    void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
    void set_fixed_delta_time(float dt) {
        if (dt > 0) fixed_delta_time_ = dt;
    }

private:
    friend class runtime;
    float delta_time_ = 0;
    float unscaled_delta_time_ = 0;
    double time_ = 0;
    double unscaled_time_ = 0;
    float fixed_delta_time_ = 0.02f;
    float time_scale_ = 1;
    float accumulator_ = 0;
    std::uint64_t frame_count_ = 0;
    bool in_fixed_step_ = false;
};

}  // namespace engine
