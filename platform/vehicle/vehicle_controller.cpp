/*
 * Drives a ray-cast vehicle from a driver's command: pedals and gear become engine speed, then
 * forces, brakes and steering angles on the wheels. Set-up at the first frame creates the physics
 * vehicle and stores its handle; without that handle the fixed step and the frame update return at
 * once, so a vehicle that failed set-up just stands there. The fixed step works in a strict order,
 * each stage reading members the one before has written: command, pedals and gear, engine speed,
 * fuel, shifting, wheel forces. The frame update only copies wheel poses to the models, and
 * collisions are recorded apart from the drive.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/type_registry.h"
#include "engine/wheel_collider.h"
#include "platform/vehicle/player_vehicle.h"
#include "platform/vehicle/wheel_mount.h"

namespace platform {

namespace {

constexpr float two_pi = 6.28318530718f;
constexpr float rad_per_s_to_rpm = 60.0f / two_pi;
// Below this speed (m/s) a fresh backwards command selects reverse rather than braking (one held
// since it began braking keeps braking), and forwards selects first gear again.
constexpr float creep_speed = 1.0f;
// How quickly engine speed follows the wheels (per second); the clutch slips below launch speed.
constexpr float rpm_response = 10.0f;
// Share of the idle-to-limit range the engine may reach at full throttle while the wheels are
// still slow. With the default 800 and 6000 rpm that is 800 + 0.35 x 5200 = 2620 rpm.
constexpr float launch_fraction = 0.35f;
constexpr float drivetrain_efficiency = 0.9f;

// Lands exactly on the target instead of stepping past it, so the steering does not jitter around
// the wanted angle. The step must not be negative.
float move_toward(float from, float to, float step) {
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}

// Walks the object and its descendants depth first. The root's own colliders are in the result
// too, so the caller has to skip the chassis itself.
void collect_colliders(const engine::game_object& o, std::vector<engine::collider*>& out) {
    for (auto& c : o.components())
        if (auto* col = dynamic_cast<engine::collider*>(c.get()); col && !c->destroy_pending()) out.push_back(col);
    for (auto& child : o.children()) collect_colliders(*child, out);
}

vehicle_settings_source settings_source = nullptr;  // set once by the game, before any scene

// Asks the source afresh on each call and keeps nothing. Without a source the sensitivity is 0,
// which set-up turns into 1.
vehicle_settings settings_of(engine::runtime& rt) { return settings_source ? settings_source(rt) : vehicle_settings{}; }

}  // namespace

void set_vehicle_settings_source(vehicle_settings_source source) { settings_source = source; }

void vehicle_wheel::describe(engine::fields_of<vehicle_wheel>& f) {
    f.field("collider", &vehicle_wheel::collider)
        .field("model", &vehicle_wheel::model)
        .field("steer", &vehicle_wheel::steer)
        .field("drive", &vehicle_wheel::drive)
        .field("handbrake", &vehicle_wheel::handbrake);
}

// Can be null even while a player vehicle is active, when that vehicle's object carries no
// controller.
vehicle_controller* vehicle_controller::active() {
    player_vehicle* p = player_vehicle::active();
    return p ? p->object().get_component<vehicle_controller>() : nullptr;
}

// The null test matters: without it a car that has no player_vehicle would match when no player
// vehicle is enabled, null equalling null, and would read the controls.
bool vehicle_controller::is_active_player() const { return player_ && player_vehicle::active() == player_; }

void vehicle_controller::on_first_frame() { set_up(); }

// Each early return leaves vehicle_ at no_vehicle, which is what the later steps test before doing
// anything.
void vehicle_controller::set_up() {
    const std::string where = "vehicle_controller on " + object().path();
    body_ = object().get_component<engine::rigidbody>();
    chassis_ = object().get_component<engine::collider>();
    player_ = object().get_component<player_vehicle>();
    engine::physics_world* world = rt().physics();
    if (!world || !body_ || !chassis_ || chassis_->body() == engine::no_body || body_->is_kinematic) {
        engine::debug_log::warning(where + ": needs physics, a dynamic Rigidbody and a collider on its own object; it will not drive");
        return;
    }
    // Needs chassis_ from above.
    refresh_own_parts();

    std::vector<engine::wheel_desc> descs;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::wheel_collider* w = wheels[i].collider;
        if (!w) {
            engine::debug_log::warning(where + ": wheel " + std::to_string(i) + " has no wheel collider; left out");
            continue;
        }
        descs.push_back(mount_wheel(*w, object(), *this));
    }
    if (descs.empty()) {
        engine::debug_log::warning(where + ": no wheels; it will not drive");
        return;
    }
    vehicle_ = world->add_vehicle(chassis_->body(), descs);
    if (vehicle_ == engine::no_vehicle) return;
    // Counts only wheels that have a collider, in the same order as descs, so the index matches
    // the physics wheel. With colliders on wheels 0 and 2 only, wheel 2 becomes physics wheel 1;
    // go through wheel_index() rather than the position in wheels.
    int index = 0;
    for (auto& w : wheels)
        if (w.collider) w.collider->bind_vehicle(vehicle_, index++);

    float stored = settings_of(rt()).sensitivity;
    if (std::isfinite(stored) && stored > 0) {
        sensitivity_ = stored;
    } else {
        // The menu writes 1.0 on its first start; a level started on its own has nothing yet.
        sensitivity_ = 1;
        engine::debug_log::info(where + ": no steering sensitivity stored; using 1");
    }
    // A car that starts with an empty tank starts with its engine off and 0 rpm; one without a
    // player_vehicle has no fuel to run out of.
    running_ = !(player_ && player_->out_of_fuel());
    rpm_ = running_ ? idle_rpm : 0.0f;
    if (player_) player_->rpm = rpm_;
}

// May be called before set-up or after the physics vehicle has gone: the body and the wheels are
// each reset only if they are there. The engine keeps its running state, so a car without fuel
// stays at 0 rpm rather than idle.
void vehicle_controller::come_to_rest() {
    if (body_) {
        body_->set_velocity({});
        body_->set_angular_velocity({});
    }
    rpm_ = running_ ? idle_rpm : 0.0f;
    if (player_) player_->rpm = rpm_;
    gear_ = 1;
    shift_timer_ = 0;
    throttle_ = 0;
    brake_ = 0;
    steer_angle_ = 0;
    command_ = {};
    if (vehicle_ == engine::no_vehicle || !rt().physics()) return;
    for (auto& w : wheels) {
        if (!w.collider) continue;
        w.collider->motor_torque = 0;
        w.collider->brake_torque = 0;
        w.collider->steer_angle = 0;
        // The last drive set stays out of the way until the next fixed step writes new forces.
        rt().physics()->set_wheel_drive(vehicle_, w.collider->wheel_index(), engine::wheel_drive{});
    }
}

// Can be called again at any time: bodies already handled are remembered in own_parts_ and
// skipped. A collider that has no body yet is not remembered, so a later call can still take it
// in.
void vehicle_controller::refresh_own_parts() {
    engine::physics_world* world = rt().physics();
    if (!world || !chassis_ || chassis_->body() == engine::no_body) return;
    std::vector<engine::collider*> parts;
    collect_colliders(object(), parts);
    for (engine::collider* part : parts) {
        engine::body_handle b = part->body();
        if (part == chassis_ || b == engine::no_body) continue;
        if (std::find(own_parts_.begin(), own_parts_.end(), b) != own_parts_.end()) continue;
        world->ignore_collision(chassis_->body(), b);
        own_parts_.push_back(b);
    }
}

void vehicle_controller::on_destroy() {
    engine::physics_world* world = rt().physics();
    for (auto& w : wheels)
        if (w.collider) w.collider->unbind_vehicle();
    // The chassis's removal takes its vehicle along; only a vehicle still there is removed here.
    if (world && vehicle_ != engine::no_vehicle && world->wheel_count(vehicle_) > 0) world->remove_vehicle(vehicle_);
    // Clearing the handle makes any later call on this component find no vehicle.
    vehicle_ = engine::no_vehicle;
}

engine::vec3 vehicle_controller::velocity() const { return body_ ? body_->velocity() : engine::vec3{}; }

// Only motion along the heading counts: sliding sideways reads 0, and 10 m/s forward reads 36.
float vehicle_controller::speed_kmh() const { return engine::dot(velocity(), object().forward()) * 3.6f; }

// The conjugate of a unit rotation is its inverse, so this turns the world velocity into the
// vehicle's axes.
engine::vec3 vehicle_controller::local_velocity() const { return engine::rotate(engine::conjugate(object().rotation()), velocity()); }

// Takes the position in wheels, not the physics index, and translates it. A wheel that cannot be
// looked up gives a default state, without contact.
engine::wheel_state vehicle_controller::wheel_state(std::size_t wheel) const {
    engine::physics_world* world = rt().physics();
    if (!world || vehicle_ == engine::no_vehicle || wheel >= wheels.size() || !wheels[wheel].collider) return {};
    return world->wheel(vehicle_, wheels[wheel].collider->wheel_index());
}

// Positive in reverse too; apply_drive adds the sign. A gear past the end of the table uses the
// last ratio.
float vehicle_controller::current_ratio() const {
    if (gear_ < 0) return reverse_ratio;
    if (gear_ < 1 || gear_ratios.empty()) return 0;
    return gear_ratios[static_cast<std::size_t>(std::min<int>(gear_, static_cast<int>(gear_ratios.size())) - 1)];
}

// Mean roll speed of the driven wheels on the ground, in radians per second (forward positive).
float vehicle_controller::driven_wheel_speed() const {
    float sum = 0;
    int count = 0;
    float radius_sum = 0;
    int radius_count = 0;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        if (!wheels[i].drive || !wheels[i].collider) continue;
        float r = std::max(1e-3f, wheels[i].collider->radius);
        radius_sum += r;
        ++radius_count;
        engine::wheel_state s = wheel_state(i);
        if (!s.contact) continue;
        // Ground speed over radius: 10 m/s on a 0.35 m wheel is about 28.6 rad/s.
        sum += s.forward_speed / r;
        ++count;
    }
    if (count > 0) return sum / static_cast<float>(count);
    // All driven wheels in the air: they turn with the body's own speed.
    float r = radius_count > 0 ? radius_sum / static_cast<float>(radius_count) : 0.4f;
    return engine::dot(velocity(), object().forward()) / r;
}

float vehicle_controller::engine_torque(float at_rpm) const {
    if (at_rpm >= max_rpm) return 0;  // the limiter
    float span = std::max(1.0f, max_rpm - idle_rpm);
    float off_peak = (at_rpm - peak_torque_rpm) / span;
    return max_torque * std::max(0.3f, 1.0f - 0.6f * off_peak * off_peak);
}

void vehicle_controller::update_engine(float dt) {
    if (!running_) {
        rpm_ = 0;
        return;
    }
    // The absolute value lets reverse raise the engine speed as well. At 28.6 rad/s in first gear:
    // 28.6 x 9.55 x 3.6 x 3.9, about 3830 rpm.
    float from_wheels = std::fabs(driven_wheel_speed()) * rad_per_s_to_rpm * current_ratio() * final_drive;
    float launch = idle_rpm + throttle_ * launch_fraction * (max_rpm - idle_rpm);
    // The highest of the three wins, so the engine never aims below idle and can rev above slow
    // wheels at launch.
    float target = std::max({idle_rpm, from_wheels, launch});
    // Closes part of the gap per step, a fifth of it for a step of 0.02 s. The cap at 1 stops a
    // long step from overshooting.
    rpm_ += (target - rpm_) * std::min(1.0f, dt * rpm_response);
    rpm_ = engine::clamp(rpm_, 0, max_rpm);
}

void vehicle_controller::shift(float dt) {
    // No second change can begin while one is under way, so gears move one at a time.
    if (shift_timer_ > 0) {
        shift_timer_ = std::max(0.0f, shift_timer_ - dt);
        return;
    }
    int top = static_cast<int>(gear_ratios.size());
    // Reverse is left alone; the fixed step alone moves in and out of it.
    if (gear_ < 1 || top == 0) return;
    if (gear_ > top) gear_ = top;
    if (rpm_ > shift_up_rpm && gear_ < top) {
        ++gear_;
        shift_timer_ = shift_time;
        return;
    }
    if (rpm_ < shift_down_rpm && gear_ > 1) {
        // Only when the lower gear would not go straight back past the up-shift speed.
        float lower = gear_ratios[static_cast<std::size_t>(gear_ - 2)] / current_ratio();
        // Going from second to first at 2500 rpm gives 2500 x 3.6 / 2.2, about 4090, under 5500 x
        // 0.95 = 5225, so it shifts down. The 5% margin keeps the box from hunting between two
        // gears.
        if (rpm_ * lower < shift_up_rpm * 0.95f) {
            --gear_;
            shift_timer_ = shift_time;
        }
    }
}

void vehicle_controller::apply_drive(float dt, float forward_speed) {
    engine::physics_world* world = rt().physics();
    float speed_kmh = std::fabs(forward_speed) * 3.6f;
    // Steering narrows with speed: at 90 of 180 km/h the fraction is 0.675, so 35 degrees become
    // about 23.6.
    float steer_fraction = engine::lerp(1.0f, high_speed_steer, top_speed > 0 ? speed_kmh / top_speed : 0.0f);
    float wanted = command_.steer * max_steer_angle * steer_fraction;
    steer_angle_ = move_toward(steer_angle_, wanted, steer_speed * dt);

    // Counted first because the forces are totals shared out among the wheels; more wheels do not
    // mean more braking or drive.
    int driven = 0, all = 0, handbraked = 0;
    for (auto& w : wheels) {
        if (!w.collider) continue;
        ++all;
        driven += w.drive ? 1 : 0;
        handbraked += w.handbrake ? 1 : 0;
    }
    float torque = shift_timer_ > 0 ? 0.0f : engine_torque(rpm_) * throttle_;
    if (speed_kmh >= top_speed) torque = 0;
    float sign = gear_ < 0 ? -1.0f : 1.0f;
    bool coasting = throttle_ <= 0 && brake_ <= 0;
    // Engine braking goes through the gearing, so it is stronger in low gears: 40 x 3.6 x 3.9,
    // about 562 N m in first.
    float engine_brake = coasting && running_ ? engine_brake_torque * current_ratio() * final_drive : 0.0f;

    for (std::size_t i = 0; i < wheels.size(); ++i) {
        vehicle_wheel& w = wheels[i];
        engine::wheel_collider* c = w.collider;
        if (!c) continue;
        float radius = std::max(1e-3f, c->radius);
        engine::wheel_drive d;
        d.brake_force = (brake_ * brake_force + rolling_resistance) / static_cast<float>(all);
        if (w.drive) {
            float share = 1.0f / static_cast<float>(driven);
            // Torque at the wheel over its radius gives the push. At 250 N m in first, with a 0.35
            // m radius and two driven wheels, that is about 4510 N each.
            d.engine_force = sign * torque * current_ratio() * final_drive * drivetrain_efficiency / radius * share;
            d.brake_force += engine_brake / radius * share;
            // Zero has to skip the limit altogether, as a fraction of 0 would clamp the drive to
            // nothing.
            if (traction_control > 0) {
                const engine::wheel_state s = wheel_state(i);
                // The tyre takes a push along its heading at half weight against its grip x load.
                const float holds = traction_control * 2 * std::max(0.0f, grip) * std::max(0.0f, s.suspension_force);
                if (s.contact) d.engine_force = engine::clamp(d.engine_force, -holds, holds);
            }
        }
        // Must follow the drive block, since it cancels the engine force set there. The reduced
        // grip lets these wheels slide.
        if (command_.handbrake && w.handbrake) {
            d.engine_force = 0;
            d.brake_force += handbrake_force / static_cast<float>(std::max(1, handbraked));
            d.grip_scale = handbrake_grip;
        }
        d.steer_angle = w.steer ? steer_angle_ : 0.0f;
        // The collider holds the same values as torques, while the physics world takes the forces
        // in d.
        c->motor_torque = d.engine_force * radius;
        c->brake_torque = d.brake_force * radius;
        c->steer_angle = d.steer_angle;
        world->set_wheel_drive(vehicle_, c->wheel_index(), d);
    }
    if (drag > 0) {
        engine::vec3 v = velocity();
        // Multiplying v by its own length gives a force that grows with the square of speed,
        // against the motion: 0.4 x 30 x 30 = 360 N at 30 m/s.
        body_->add_force(v * (-drag * engine::length(v)));
    }
}

void vehicle_controller::burn_fuel(float dt) {
    if (!player_) return;
    player_->burn_fuel(rpm_, dt);
    player_->rpm = rpm_;
}

// A wheel count of 0 means the physics vehicle no longer exists. The handle is cleared here, so
// the warning comes once.
bool vehicle_controller::has_vehicle() {
    if (vehicle_ == engine::no_vehicle) return false;
    if (rt().physics()->wheel_count(vehicle_) > 0) return true;
    // The chassis's collider went, and its physics vehicle with it.
    engine::debug_log::warning("vehicle_controller on " + object().path() + ": its chassis is gone; it no longer drives");
    for (auto& w : wheels)
        if (w.collider) w.collider->unbind_vehicle();
    vehicle_ = engine::no_vehicle;
    return false;
}

void vehicle_controller::on_fixed_step() {
    if (!has_vehicle()) return;
    const float dt = time().fixed_delta_time();
    // The first source that applies wins outright; commands are not mixed. An override or
    // autopilot therefore also drives a car whose driver is out.
    if (override_) {
        command_ = *override_;
    } else if (autopilot_) {
        command_ = *autopilot_;
    } else if (is_active_player() && driver_out) {
        command_ = {};
        // The brake pedal, not backwards throttle, which would select reverse at a standstill.
        command_.brake = 1;
        command_.handbrake = true;
    } else if (is_active_player()) {
        command_ = read_driver(input(), control_mode_switch::selected(), touch_driving_state::shared());
        // Sensitivity scales the player's controls only; override and autopilot steering is taken
        // as given.
        command_.steer = engine::clamp(command_.steer * sensitivity_, -1, 1);
    } else {
        command_ = {};
    }
    // Clamping alone cannot be relied on to remove a NaN, which would spread into engine speed and
    // forces. Infinity also becomes 0, not full throttle.
    auto finite_or_zero = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    command_.throttle = engine::clamp(finite_or_zero(command_.throttle), -1, 1);
    command_.steer = engine::clamp(finite_or_zero(command_.steer), -1, 1);
    command_.brake = engine::clamp(finite_or_zero(command_.brake), 0, 1);

    // The game may have filled the tank since the engine died.
    running_ = !(player_ && player_->out_of_fuel());
    const float forward_speed = engine::dot(velocity(), object().forward());
    throttle_ = 0;
    brake_ = 0;
    const float t = command_.throttle;
    if (t > 0) {
        // Still rolling backwards faster than 1 m/s in reverse, so forwards brakes first.
        if (gear_ < 0 && forward_speed < -creep_speed) brake_ = t;
        else {
            if (gear_ < 1) gear_ = 1;
            throttle_ = t;
        }
    } else if (t < 0) {
        // Held back at 5 m/s, this brakes and sets the hold, which keeps braking below 1 m/s and
        // at rest. After a release, the next backwards press at low speed goes to the reverse
        // branch.
        if (gear_ > 0 && (forward_speed > creep_speed || backwards_holds_)) {
            brake_ = -t;
            backwards_holds_ = true;
        } else {
            gear_ = -1;
            throttle_ = -t;
        }
    }
    if (t >= 0) backwards_holds_ = false;
    // The stronger of the two brake requests counts; they do not add up.
    brake_ = std::max(brake_, command_.brake);
    // Without fuel the gear choice and brakes above still work.
    if (!running_) throttle_ = 0;

    // Fuel is burnt at the speed found here, so this comes before burn_fuel and after the throttle
    // is settled.
    update_engine(dt);
    burn_fuel(dt);
    if (player_ && player_->out_of_fuel()) {
        // Out of fuel this very step: no more drive, and the engine stops from the next step.
        throttle_ = 0;
        running_ = false;
    }
    // Before the forces, so a gear change begun in this step already cuts the drive.
    shift(dt);
    apply_drive(dt, forward_speed);
}

void vehicle_controller::on_update() {
    if (!has_vehicle()) return;
    engine::physics_world* world = rt().physics();
    for (auto& w : wheels) {
        if (!w.model || !w.collider) continue;
        engine::wheel_state s = world->wheel(vehicle_, w.collider->wheel_index());
        w.model->set_position(s.position);
        w.model->set_rotation(s.orientation);
    }
}

void vehicle_controller::on_collision(const engine::collision& hit) {
    last_impact_ = {hit.point, hit.relative_velocity, engine::length(hit.relative_velocity), time().time(), false};
    if (hit.other && hit.other->body() != engine::no_body)
        for (std::size_t i = 0; i < wheels.size() && !last_impact_.ground; ++i) {
            const engine::wheel_state s = wheel_state(i);
            // The body hit is ground if a wheel in contact stands on that same body; the loop
            // stops at the first match.
            last_impact_.ground = s.contact && s.ground == hit.other->body();
        }
    // Counts soft and ground impacts too, before the filter for hard ones.
    ++impact_count_;
    if (!is_active_player() || last_impact_.speed < hard_impact_speed) return;
    // Asked at the impact itself, so a changed setting counts from the next hard hit.
    if (!settings_of(rt()).vibration) return;
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.1f", static_cast<double>(last_impact_.speed));
    engine::debug_log::info(std::string("vibrate: impact at ") + speed + " m/s");
}

}  // namespace platform
