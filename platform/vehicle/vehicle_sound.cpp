/*
 * Turns the active player vehicle's last physics state into audio inputs, boiling its wheels down
 * to one slide amount.
 */
#include "platform/vehicle/vehicle_sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/vehicle/vehicle_controller.h"

namespace platform {

namespace {
constexpr float rolling_speed = 3;  // m/s: slower wheels never squeal
constexpr float full_slide = 0.5f;  // radians of sideways slip heard as a full squeal
}  // namespace

float tyre_slip_amount(std::span<const engine::wheel_state> wheels) {
    float most = 0;
    for (const engine::wheel_state& w : wheels) {
        if (!w.contact || std::fabs(w.forward_speed) < rolling_speed) continue;
        // A wheel slipping 0.2 rad counts 0.4; one at 0.8 rad counts 1.6, which the return caps at
        // 1.
        most = std::max(most, std::fabs(w.sideways_slip) / full_slide);
    }
    return std::min(most, 1.0f);
}

void fill_vehicle_sound(engine::audio_frame& frame) {
    vehicle_controller* v = vehicle_controller::active();
    if (!v) return;
    // Only a stopped engine overwrites the speed; while it runs, the caller's value stays.
    if (!v->engine_running()) frame.engine_rpm = -1;
    frame.engine_load = v->throttle();
    frame.gear = v->gear();
    std::vector<engine::wheel_state> wheels;
    for (std::size_t i = 0; i < v->wheels.size(); ++i) wheels.push_back(v->wheel_state(i));
    frame.tyre_slip = tyre_slip_amount(wheels);
}

}  // namespace platform
