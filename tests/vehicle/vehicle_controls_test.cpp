// The driving controls: each control choice's inputs, the keyboard and gamepad axes beside them,
// the stored steering sensitivity, and that only the active player vehicle listens.
#include "engine/type_registry.h"
#include "game/state/keys.h"
#include "platform/vehicle/driving_buttons.h"
#include "tests/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

using platform::driving_controls;

// One set of inputs and the command expected from it. The name becomes part of the test's name, so
// it must be unique and use only letters, digits and underscores.
struct controls_case {
    const char* name;
    driving_controls mode;
    std::function<void(platform::touch_driving_state&, engine::input_state&)> set;
    float throttle, steer;
    bool handbrake;
};

class ReadDriver : public ::testing::TestWithParam<controls_case> {};

// Calls read_driver directly on fresh local state, with no level or vehicle, so each case shows
// only how inputs become a command.
TEST_P(ReadDriver, GivesTheCommandOfTheSelectedControls) {
    const auto& c = GetParam();
    platform::touch_driving_state touch;
    engine::input_state input;
    // Gravity straight down, with no sideways part, is a device held level. It is set before the
    // case's own inputs so that the tilt cases can replace it.
    input.set_acceleration({0, -1, 0});
    c.set(touch, input);
    platform::driver_command got = platform::read_driver(input, c.mode, touch);
    EXPECT_FLOAT_EQ(got.throttle, c.throttle);
    EXPECT_FLOAT_EQ(got.steer, c.steer);
    EXPECT_EQ(got.handbrake, c.handbrake);
    // The brake pedal shows up as negative throttle in these cases, so the separate brake value
    // stays 0.
    EXPECT_FLOAT_EQ(got.brake, 0.0f);
}

using T = platform::touch_driving_state;
using I = engine::input_state;
// Tilt steers by twice the sideways acceleration: 0.25 gives 0.5, and -0.9 is capped at -1. The
// wheel steers by its angle over a lock of 180: -90 gives -0.5, and 400 is capped at 1. Both
// pedals together give 1 - 1 = 0. Where two sources steer, the larger in size wins with its sign:
// 36 / 180 = 0.2 loses to -0.7.
INSTANTIATE_TEST_SUITE_P(
    Modes, ReadDriver,
    ::testing::Values(
        controls_case{"buttons_gas_right", driving_controls::touch_buttons, [](T& t, I&) { t.gas = t.right = true; }, 1, 1, false},
        controls_case{"buttons_brake_left_handbrake", driving_controls::touch_buttons,
                      [](T& t, I&) { t.brake = t.left = t.handbrake = true; }, -1, -1, true},
        controls_case{"buttons_both_pedals_cancel", driving_controls::touch_buttons, [](T& t, I&) { t.gas = t.brake = true; }, 0, 0, false},
        controls_case{"buttons_ignore_the_wheel", driving_controls::touch_buttons, [](T& t, I&) { t.wheel_angle = 90; }, 0, 0, false},
        controls_case{"tilt_quarter_g_is_half_steer", driving_controls::tilt,
                      [](T& t, I& i) { t.gas = true; i.set_acceleration({0.25f, -0.9f, 0}); }, 1, 0.5f, false},
        controls_case{"tilt_clamped", driving_controls::tilt, [](T&, I& i) { i.set_acceleration({-0.9f, -0.4f, 0}); }, 0, -1, false},
        controls_case{"tilt_ignores_the_buttons", driving_controls::tilt, [](T& t, I&) { t.right = true; }, 0, 0, false},
        controls_case{"wheel_half_lock", driving_controls::steering_wheel, [](T& t, I&) { t.wheel_angle = -90; }, 0, -0.5f, false},
        controls_case{"wheel_past_lock", driving_controls::steering_wheel, [](T& t, I&) { t.wheel_angle = 400; t.brake = true; }, -1, 1, false},
        controls_case{"joystick", driving_controls::joystick, [](T& t, I&) { t.joystick = {0.3f, -0.6f}; }, -0.6f, 0.3f, false},
        controls_case{"keyboard_beside_tilt", driving_controls::tilt,
                      [](T&, I& i) { i.press("w"); i.press("left"); i.press("space"); }, 1, -1, true},
        controls_case{"arrows_beside_buttons", driving_controls::touch_buttons, [](T&, I& i) { i.press("down"); i.press("d"); }, -1, 1, false},
        controls_case{"stronger_input_wins", driving_controls::steering_wheel,
                      [](T& t, I& i) { t.wheel_angle = 36; i.set_axis("Horizontal", -0.7f); i.set_axis("Vertical", 0.4f); }, 0.4f, -0.7f,
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

class Controls : public vehicle_fixture {
protected:
    // A sensitivity of 0 writes nothing to the store, which is how a test gets the case of no
    // stored value.
    void start_car(float sensitivity) {
        start_vehicle(car, {}, [sensitivity](engine::store& s) {
            if (sensitivity > 0) game::write(s, game::keys::Sensitivity, sensitivity);
        });
        frames(2);
    }
};

TEST_F(Controls, TheKeyboardDrivesTheActivePlayerVehicle) {
    start_car(1);
    rt_->input().press("up");
    seconds(2);
    rt_->input().release("up");
    EXPECT_GT(speed(), 10.0f);
}

TEST_F(Controls, TouchButtonsDriveWhenSelected) {
    start_car(1);
    // Choice 0 is the touch buttons. The vehicle reads the shared touch state, so setting its
    // flags acts like holding the buttons.
    platform::control_mode_switch().select(0);
    platform::touch_driving_state::shared().gas = true;
    platform::touch_driving_state::shared().right = true;
    seconds(2);
    EXPECT_GT(speed(), 10.0f);
    EXPECT_GT(heading_degrees(), 5.0f);
}

TEST_F(Controls, AVehicleThatIsNotThePlayersIgnoresTheControls) {
    start_car(1);
    // Only the player_vehicle component is switched off. With no active player vehicle the key
    // press below reaches nothing, while the vehicle can still be driven by the runner.
    vehicle().get_component<platform::player_vehicle>()->set_enabled(false);
    ASSERT_EQ(platform::player_vehicle::active(), nullptr);
    rt_->input().press("up");
    seconds(1);
    EXPECT_NEAR(speed(), 0.0f, 0.1f);
    // The runner's override drives it all the same.
    drive(1, 0, 1);
    EXPECT_GT(speed(), 5.0f);
}

TEST_F(Controls, StoredSensitivityScalesSteering) {
    struct row {
        float stored;
        float steer_fraction;
    };
    // A stored 0.5 halves the steering angle and 2 is capped at the full angle. The 0 row stores
    // nothing, so the default of 1 applies and the full angle is reached as well.
    for (auto [stored, fraction] : {row{0.5f, 0.5f}, row{2.0f, 1.0f}, row{0.0f, 1.0f}}) {
        SCOPED_TRACE(stored);
        // Cleared for each row, so the message looked for below can only come from this start.
        engine::debug_log::clear();
        start_car(stored);
        rt_->input().press("right");
        // The key is held for a second so that the wheels have time to reach their final angle
        // before it is compared.
        seconds(1);
        rt_->input().release("right");
        EXPECT_NEAR(controller().steer_angle(), controller().max_steer_angle * fraction, 1e-3f);
        // The message must appear when nothing is stored and must not appear otherwise, so a
        // stored value is never mistaken for a missing one.
        EXPECT_EQ(engine::debug_log::contains("no steering sensitivity stored; using 1"), stored == 0.0f);
        // Ends this level so that the next row starts a new one with its own stored value.
        rt_.reset();
    }
}

// The operations are called by name, as a screen's buttons would, and write to the shared touch
// state. Left is released by its own call, but the gas and the wheel are still held when the
// object is switched off, so that step alone must let them go.
TEST_F(Controls, DrivingButtonsPressAndLetGoAndAllGoWithTheScreen) {
    start(json::array({object("Controls", {}, json::array({{{"type", "DrivingButtons"}}}))}));
    auto* buttons = rt_->active_scene()->find("Controls")->get_component<platform::driving_buttons>();
    ASSERT_NE(buttons, nullptr);
    auto& touch = platform::touch_driving_state::shared();
    EXPECT_TRUE(engine::call_op(*buttons, "Gas", true));
    EXPECT_TRUE(engine::call_op(*buttons, "Left", true));
    // 500 is beyond the lock, so the angle is held to wheel_lock.
    EXPECT_TRUE(engine::call_op(*buttons, "SteeringWheel", 500.0f));
    EXPECT_TRUE(touch.gas);
    EXPECT_TRUE(touch.left);
    EXPECT_FLOAT_EQ(touch.wheel_angle, touch.wheel_lock);
    EXPECT_TRUE(engine::call_op(*buttons, "Left", false));
    EXPECT_FALSE(touch.left);
    rt_->active_scene()->find("Controls")->set_active(false);
    EXPECT_FALSE(touch.gas);
    EXPECT_FLOAT_EQ(touch.wheel_angle, 0.0f);
}

}  // namespace
}  // namespace vehicletest
