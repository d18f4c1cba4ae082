/*
 * Turns race state and driving requests into commands for the vehicle_controller on the same
 * object. An update has a fixed order: write the physics numbers, read the speed back, settle a
 * finish, then hold the brakes, send a computer command or release the car to the player. Commands
 * go in through set_autopilot, and autopilot_set_ remembers that one is in force.
 */
#include "platform/race/race_vehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "platform/vehicle/driving_input.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

race_vehicle::~race_vehicle() {
    // Only the registered car clears the pointer, so destroying an earlier player car leaves a
    // later one registered.
    if (player_car_ == this) player_car_ = nullptr;
}

void race_vehicle::on_created() {
    mode = player ? vehicle_mode::player : vehicle_mode::computer;
    if (player) player_car_ = this;
}

void race_vehicle::on_first_frame() {
    controller_ = object().get_component<vehicle_controller>();
    if (!controller_)
        engine::debug_log::warning("race_vehicle on " + object().path() + ": no vehicle_controller beside it; it will not drive");
    apply_physics();
}

void race_vehicle::on_destroy() {
    if (player_car_ == this) player_car_ = nullptr;
}

// Counts the cars ahead and adds one, so ties share a place: with progress 5, 7 and 7, the last
// two are both first and the other is third.
int race_vehicle::place() const {
    int ahead = 0;
    for (race_vehicle* car : rt().active_scene()->find_components<race_vehicle>()) {
        if (car == this) continue;
        // A car that finished before this one stays ahead of it, whatever it does after.
        if (finish_place > 0 && car->finish_place > 0) ahead += car->finish_place < finish_place ? 1 : 0;
        else ahead += car->progress > progress ? 1 : 0;
    }
    return ahead + 1;
}

int race_vehicle::car_count() const { return static_cast<int>(rt().active_scene()->find_components<race_vehicle>().size()); }

void race_vehicle::apply_physics() {
    if (!controller_) return;
    // A scene or store can hand any numbers; the physics gets sane ones.
    auto sane = [](float v, float lo, float fallback) { return std::isfinite(v) ? std::max(lo, v) : fallback; };
    // Tuning can be negative, so the sums have floors: 180 with a tuning of -175 gives 5, and 10
    // is written.
    controller_->max_torque = sane(engine_torque(), 10, 250);
    controller_->top_speed = sane(top_speed(), 10, 180);
    controller_->brake_force = sane(brake_force(), 500, 14000);
}

void race_vehicle::drive_computer() {
    driver_command c;
    // The gain comes before the clamp, so at 3.5 a request of about 0.29 already gives full
    // steering.
    c.steer = engine::clamp((std::isfinite(AISteer) ? AISteer : 0.0f) * computer_steer_gain, -1, 1);
    const float accel = std::isfinite(AIAccel) ? AIAccel : 0.0f;
    if (accel >= 0) {
        // At a gain of 4, a request of 0.2 gives 0.8 throttle. With 90 km/h to keep, that is
        // halved to 0.4 at 85 and reaches 0 at 90.
        c.throttle = std::min(1.0f, accel * computer_throttle_gain);
        // Ease off toward the kept speed rather than cutting the throttle at once.
        if (computer_speed > 0 && speed > computer_speed) c.throttle = 0;
        else if (computer_speed > 0 && speed > computer_speed - 10) c.throttle *= (computer_speed - speed) / 10;
    } else {
        c.brake = std::min(1.0f, -accel * computer_brake_gain);
    }
    c.handbrake = AIBrake;
    controller_->set_autopilot(c);
    autopilot_set_ = true;
}

void race_vehicle::on_update() {
    if (!controller_) return;
    apply_physics();
    speed = controller_->speed_kmh();
    // place() is at least 1, so this is stored once. finish_place is still 0 during the call, so
    // progress alone decides the order.
    if (race_finished && finish_place == 0) finish_place = place();
    if (race_finished && mode == vehicle_mode::player) {
        mode = vehicle_mode::computer;
        engine::debug_log::info("race_vehicle on " + object().path() + ": race finished, driving itself");
    }
    if (!race_started) {
        driver_command hold;
        hold.brake = 1;
        hold.handbrake = true;
        controller_->set_autopilot(hold);
        autopilot_set_ = true;
        return;
    }
    if (mode == vehicle_mode::computer) {
        drive_computer();
    } else if (autopilot_set_) {
        // The player's car still carries the starting hold at its first update of the race, and it
        // would stay in force if it were not cleared here.
        controller_->clear_autopilot();
        autopilot_set_ = false;
    }
}

}  // namespace platform
