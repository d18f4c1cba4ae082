#pragma once
// The player's vehicle on a ray-cast vehicle of the physics world: an engine with an automatic
// gearbox, brakes, steering and a handbrake driving the wheel colliders below it, fuel burnt by
// engine speed, and the last impact kept for the camera.
//
// Sits on the vehicle's root object beside its Rigidbody (mass, centre of mass), its BoxCollider
// (the chassis) and, for the player's vehicle, its PlayerVehicle (fuel, tank, consumption, rpm
// shown). Every other collider below the root at its first frame is a part of the vehicle (the
// "Body" sensor, the park sensor): the chassis never hits it and the wheels never stand on it;
// refresh_own_parts() takes in parts fitted later. Wheel models follow the physics wheels each frame. Each physics step, in this order: the driver's command (a
// runner override, else an autopilot (a race car driving itself), else the selected controls when this is the active player vehicle), engine
// speed from the driven wheels, fuel burnt at that speed, gear changes, then forces on the wheels.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics_components.h"
#include "engine/physics_world.h"
#include "platform/vehicle/driving_input.h"

namespace engine {
class wheel_collider;
template <class S>
class fields_of;
}  // namespace engine

namespace platform {

class player_vehicle;

// The player's settings the vehicle acts on. The game keeps them and says where through
// set_vehicle_settings_source(); a vehicle asks when it sets up (steering) and at each hard
// impact (vibration), so a change in the settings counts from then on.
struct vehicle_settings {
    float sensitivity = 0;  // steering scale; none chosen yet (0, below 0 or not a number): 1
    bool vibration = true;  // the phone vibrates on a hard impact
};
using vehicle_settings_source = vehicle_settings (*)(engine::runtime&);
// Without a source every vehicle has the defaults above.
void set_vehicle_settings_source(vehicle_settings_source source);

// One wheel of the vehicle as the scene sets it up.
struct vehicle_wheel {
    engine::wheel_collider* collider = nullptr;  // on a child object: where the suspension is fixed
    engine::game_object* model = nullptr;        // drawn wheel, placed on the physics wheel each frame
    bool steer = false;
    bool drive = false;
    bool handbrake = false;

    static void describe(engine::fields_of<vehicle_wheel>& f);
};

// An impact of the chassis on another solid body, as the physics step reported it.
struct vehicle_impact {
    engine::vec3 point{};
    engine::vec3 relative_velocity{};  // the vehicle's velocity relative to what it hit, at the contact
    float speed = 0;                   // |relative_velocity|, m/s
    double time = 0;                   // game seconds
    bool ground = false;               // what a wheel stands on: the floor scraping, not a knock
};

class vehicle_controller final : public engine::component {
public:
    // Engine
    float idle_rpm = 800;
    float max_rpm = 6000;
    float max_torque = 250;        // N m at the crank, at peak_torque_rpm
    float peak_torque_rpm = 3500;
    float engine_brake_torque = 40;  // N m holding the car back off the throttle
    float top_speed = 180;         // km/h; no drive above it

    // Gearbox
    std::vector<float> gear_ratios{3.6f, 2.2f, 1.5f, 1.1f, 0.9f};
    float reverse_ratio = 3.4f;
    float final_drive = 3.9f;
    float shift_up_rpm = 5500;
    float shift_down_rpm = 2600;
    float shift_time = 0.25f;      // seconds without drive while a gear changes

    // Brakes and steering
    float brake_force = 14000;     // N over all wheels at full brake
    float handbrake_force = 9000;  // N over the handbrake wheels
    float handbrake_grip = 0.45f;  // grip left to the handbrake wheels while it is pulled
    float rolling_resistance = 180;  // N over all wheels whenever the vehicle rolls free
    float max_steer_angle = 35;    // degrees at standstill
    float high_speed_steer = 0.35f;  // fraction of max_steer_angle left at top_speed
    float steer_speed = 180;       // degrees per second the wheels turn toward the wanted angle
    float drag = 0.4f;             // N per (m/s) squared of air resistance

    // Suspension and tyres, for every wheel
    float suspension_stiffness = 35000;  // N per metre
    float suspension_damping = 4000;     // N per m/s
    float suspension_travel = 0.3f;      // m; written to each wheel collider's suspension_distance
    float grip = 1.3f;                   // tyre friction
    float roll_influence = 0.1f;         // 0 keeps the body level in turns, 1 lets side forces roll it fully
    // Traction control: a driven wheel never pushes harder than this fraction of what its tyre
    // holds (grip x the load on it), so more engine never spins the wheels into a slower start.
    // 0: off.
    float traction_control = 0;

    // Impacts at or above this speed count as hard: the phone vibrates when "VibrationActive" is 0.
    float hard_impact_speed = 6;

    std::vector<vehicle_wheel> wheels;

    // Set by the character switcher while the driver is out walking: the controls are not read
    // and the handbrake holds the vehicle.
    bool driver_out = false;

    void on_first_frame() override;
    void on_fixed_step() override;
    void on_update() override;
    void on_collision(const engine::collision& hit) override;
    void on_destroy() override;

    // Drives with this command instead of the controls until cleared (the runner's drive and brake).
    void set_override(const driver_command& command) { override_ = command; }
    void clear_override() { override_.reset(); }
    // Drives with this command instead of the player's controls until cleared (a race car that
    // drives itself); the runner's override still wins.
    void set_autopilot(const driver_command& command) { autopilot_ = command; }
    void clear_autopilot() { autopilot_.reset(); }

    // As of the last physics step.
    float rpm() const { return rpm_; }
    int gear() const { return gear_; }  // -1 reverse, 1.. forward
    bool engine_running() const { return running_; }
    float throttle() const { return throttle_; }  // 0..1 applied to the engine
    float brake() const { return brake_; }        // 0..1 applied to the brakes
    float steer_angle() const { return steer_angle_; }
    const driver_command& command() const { return command_; }
    engine::vec3 velocity() const;
    float speed_kmh() const;          // along the vehicle's heading, negative backwards
    engine::vec3 local_velocity() const;  // in the vehicle's own axes
    engine::vehicle_handle physics_vehicle() const { return vehicle_; }
    // Valid until the next impact. impact_count() rises by one for each.
    const vehicle_impact& last_impact() const { return last_impact_; }
    std::uint64_t impact_count() const { return impact_count_; }
    engine::wheel_state wheel_state(std::size_t wheel) const;

    // The vehicle put down somewhere new stands still: no speed in the body or its wheels, the
    // engine at idle in first gear, the wheels straight and no drive or brake left on them.
    void come_to_rest();

    // Makes the chassis ignore colliders added below the root since the set-up (fitted parts).
    void refresh_own_parts();

    // The active player vehicle's controller, or null.
    static vehicle_controller* active();

private:
    void set_up();
    bool has_vehicle();
    void update_engine(float dt);
    void shift(float dt);
    void apply_drive(float dt, float forward_speed);
    void burn_fuel(float dt);
    float driven_wheel_speed() const;
    float engine_torque(float at_rpm) const;
    float current_ratio() const;
    bool is_active_player() const;

    engine::rigidbody* body_ = nullptr;
    engine::collider* chassis_ = nullptr;
    player_vehicle* player_ = nullptr;
    engine::vehicle_handle vehicle_ = engine::no_vehicle;
    std::vector<engine::body_handle> own_parts_;
    float sensitivity_ = 1;

    std::optional<driver_command> override_;
    std::optional<driver_command> autopilot_;
    driver_command command_;
    float rpm_ = 0;
    int gear_ = 1;
    float shift_timer_ = 0;
    bool running_ = true;
    float throttle_ = 0;
    float brake_ = 0;
    // A backwards command that began as braking while rolling forward: it keeps braking when the
    // vehicle comes to rest (a bus held at a stop stays put) until it is let go; pressed again from
    // a standstill it reverses.
    bool backwards_holds_ = false;
    float steer_angle_ = 0;

    vehicle_impact last_impact_;
    std::uint64_t impact_count_ = 0;
};

}  // namespace platform
