/*
 * Passes on-screen control events straight into the one shared touch state, limiting the wheel and
 * joystick values to their range on the way.
 */
#include "platform/vehicle/driving_buttons.h"

#include "engine/math.h"
#include "platform/vehicle/driving_input.h"

namespace platform {

namespace {
touch_driving_state& touch() { return touch_driving_state::shared(); }
}  // namespace

void driving_buttons::Gas(bool down) { touch().gas = down; }
void driving_buttons::Brake(bool down) { touch().brake = down; }
void driving_buttons::Left(bool down) { touch().left = down; }
void driving_buttons::Right(bool down) { touch().right = down; }
void driving_buttons::Handbrake(bool down) { touch().handbrake = down; }
void driving_buttons::SteeringWheel(float degrees) {
    float lock = touch().wheel_lock;
    // With a lock of 180, a turn of 250 degrees is stored as 180.
    touch().wheel_angle = engine::clamp(degrees, -lock, lock);
}
void driving_buttons::JoystickX(float x) { touch().joystick.x = engine::clamp(x, -1, 1); }
void driving_buttons::JoystickY(float y) { touch().joystick.y = engine::clamp(y, -1, 1); }

// The shared state outlives this screen, so a button held now would otherwise stay pressed.
void driving_buttons::on_disable() { touch().release_all(); }
void driving_buttons::on_destroy() { touch().release_all(); }

}  // namespace platform
