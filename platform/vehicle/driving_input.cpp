/*
 * Turns the selected on-screen controls into throttle and steer, then lets the keyboard and the
 * named axes replace each one where they push harder. Non-finite analogue readings become 0 before
 * they are compared, and the results are clamped last. The command's brake field stays 0, since
 * braking is asked for here with negative throttle.
 */
#include "platform/vehicle/driving_input.h"

#include <cmath>

#include "engine/math.h"

namespace platform {

namespace {

// Compares sizes but keeps the sign, so 0.3 against -0.8 gives -0.8; on a tie the first value
// stays.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

float pair(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

// A NaN passed to stronger() as its first value would win, because ordered comparisons with NaN
// are false.
float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

touch_driving_state& touch_driving_state::shared() {
    static touch_driving_state state;
    return state;
}

void touch_driving_state::release_all() {
    gas = brake = left = right = handbrake = false;
    wheel_angle = 0;
    joystick = {};
}

driver_command read_driver(const engine::input_state& input, driving_controls controls, const touch_driving_state& touch) {
    float throttle = 0;
    float steer = 0;
    bool handbrake = touch.handbrake;
    switch (controls) {
        case driving_controls::touch_buttons:
            throttle = pair(touch.gas, touch.brake);
            steer = pair(touch.right, touch.left);
            break;
        case driving_controls::tilt:
            throttle = pair(touch.gas, touch.brake);
            // With a gain of 2, a sideways 0.25 g gives half steering.
            steer = finite_or_zero(input.acceleration().x * touch.tilt_gain);
            break;
        case driving_controls::steering_wheel:
            throttle = pair(touch.gas, touch.brake);
            // A wheel at -90 with a lock of 180 gives -0.5; a lock of 0 steers straight instead of
            // dividing by zero.
            steer = touch.wheel_lock > 0 ? finite_or_zero(touch.wheel_angle / touch.wheel_lock) : 0.0f;
            break;
        case driving_controls::joystick:
            throttle = finite_or_zero(touch.joystick.y);
            steer = finite_or_zero(touch.joystick.x);
            break;
    }
    float keys_throttle = pair(input.key("up") || input.key("w"), input.key("down") || input.key("s"));
    float keys_steer = pair(input.key("right") || input.key("d"), input.key("left") || input.key("a"));
    throttle = stronger(stronger(throttle, keys_throttle), finite_or_zero(input.axis("Vertical")));
    steer = stronger(stronger(steer, keys_steer), finite_or_zero(input.axis("Horizontal")));
    handbrake = handbrake || input.key("space");
    driver_command c;
    c.throttle = engine::clamp(throttle, -1, 1);
    c.steer = engine::clamp(steer, -1, 1);
    c.handbrake = handbrake;
    return c;
}

}  // namespace platform
