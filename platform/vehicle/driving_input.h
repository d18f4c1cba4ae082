#pragma once
// What the driver asks of the vehicle, read from the selected driving controls, the keyboard and
// the gamepad's named axes.
#include "engine/input_state.h"
#include "platform/vehicle/control_mode_switch.h"

namespace platform {

// One step's wishes of the driver, before the vehicle turns them into forces.
struct driver_command {
    float throttle = 0;  // -1..1; backwards brakes while rolling forward and reverses from a standstill
    float steer = 0;     // -1..1, positive to the right
    float brake = 0;     // 0..1, the brake pedal alone: never selects reverse
    bool handbrake = false;
    friend bool operator==(const driver_command&, const driver_command&) = default;
};

// The on-screen driving controls as the level's screens (through driving_buttons) or the runner
// set them: pedal and steer buttons, the on-screen steering wheel and the touch joystick. One state
// for the whole run, like the control choice; screens release their buttons when they go.
struct touch_driving_state {
    bool gas = false;
    bool brake = false;
    bool left = false;
    bool right = false;
    bool handbrake = false;
    float wheel_angle = 0;    // degrees the on-screen wheel is turned, positive to the right
    float wheel_lock = 180;   // degrees of wheel turn that give full steering
    engine::vec2 joystick{};  // -1..1 each way; y forward
    float tilt_gain = 2;      // steering per unit of sideways device acceleration (1 = one g)

    static touch_driving_state& shared();
    void release_all();
};

// The command the selected controls give, merged with the keyboard (arrows or WASD, space for the
// handbrake) and the "Horizontal" / "Vertical" axes: on each axis the strongest input wins.
//   touch_buttons: gas / brake pedals and left / right buttons
//   tilt: the pedals, steering by the device's sideways acceleration
//   steering_wheel: the pedals, steering by the on-screen wheel's angle
//   joystick: the touch joystick for both
driver_command read_driver(const engine::input_state& input, driving_controls controls, const touch_driving_state& touch);

}  // namespace platform
