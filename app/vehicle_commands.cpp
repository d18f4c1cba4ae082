#include "app/vehicle_commands.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "platform/vehicle/control_mode_switch.h"
#include "platform/vehicle/driving_input.h"
#include "platform/vehicle/player_vehicle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace app {
namespace {

// NaN unless the word is a finite number; the checks below are written so that NaN fails them.
double number(const std::string& s) {
    if (s.empty()) return NAN;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return NAN;
    return v;
}

std::string text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Frames for the given game seconds at the runner's frame time, which the first frame tells.
// The command goes to whichever vehicle is the player's at each frame, so a respawn keeps it.
void run_for(command_env& env, double seconds, const platform::driver_command& command) {
    if (seconds <= 0) return;
    auto drive_one = [&] {
        if (auto* v = platform::vehicle_controller::active()) v->set_override(command);
        env.step();
    };
    drive_one();
    double dt = env.rt.time().unscaled_delta_time();
    long frames = dt > 0 ? std::lround(std::ceil(seconds / dt - 1e-6)) : 1;
    for (long i = 1; i < frames && !env.rt.app().quit_requested(); ++i) drive_one();
    if (auto* v = platform::vehicle_controller::active()) v->clear_override();
}

script_result drive(command_env& env, const std::vector<std::string>& w) {
    const char* usage = "drive takes THROTTLE -1..1, STEER -1..1 and SECONDS of 0 or more";
    if (w.size() != 4) return env.malformed(usage);
    double throttle = number(w[1]);
    double steer = number(w[2]);
    double seconds = number(w[3]);
    if (!(std::fabs(throttle) <= 1 && std::fabs(steer) <= 1 && seconds >= 0)) return env.malformed(usage);
    if (!platform::vehicle_controller::active()) return env.fail("an active player vehicle with a vehicle controller", "none");
    platform::driver_command c;
    c.throttle = static_cast<float>(throttle);
    c.steer = static_cast<float>(steer);
    run_for(env, seconds, c);
    return script_result::finished;
}

script_result brake(command_env& env, const std::vector<std::string>& w) {
    double seconds = w.size() == 2 ? number(w[1]) : NAN;
    if (!(seconds >= 0)) return env.malformed("brake takes SECONDS of 0 or more");
    if (!platform::vehicle_controller::active()) return env.fail("an active player vehicle with a vehicle controller", "none");
    platform::driver_command c;
    c.brake = 1;
    run_for(env, seconds, c);
    return script_result::finished;
}

script_result controls(command_env& env, const std::vector<std::string>& w) {
    auto& touch = platform::touch_driving_state::shared();
    if (w.size() == 3 && w[1] == "mode") {
        double m = number(w[2]);
        if (!(m == 0 || m == 1 || m == 2 || m == 3)) return env.malformed("controls mode takes 0, 1, 2 or 3");
        platform::control_mode_switch().select(static_cast<int>(m));
        return script_result::finished;
    }
    if (w.size() == 3 && (w[2] == "on" || w[2] == "off")) {
        bool on = w[2] == "on";
        if (w[1] == "gas") touch.gas = on;
        else if (w[1] == "brake") touch.brake = on;
        else if (w[1] == "left") touch.left = on;
        else if (w[1] == "right") touch.right = on;
        else if (w[1] == "handbrake") touch.handbrake = on;
        else return env.malformed("controls takes gas, brake, left, right or handbrake with on|off");
        return script_result::finished;
    }
    if (w.size() == 3 && (w[1] == "wheel" || w[1] == "tilt")) {
        double v = number(w[2]);
        if (!std::isfinite(v)) return env.malformed("controls " + w[1] + " takes a number");
        if (w[1] == "wheel") {
            touch.wheel_angle = static_cast<float>(v);
        } else {
            engine::vec3 a = env.rt.input().acceleration();
            a.x = static_cast<float>(v);
            env.rt.input().set_acceleration(a);
        }
        return script_result::finished;
    }
    return env.malformed("controls takes mode N, a button with on|off, wheel DEGREES or tilt X");
}

// w: expect WHAT MIN MAX
script_result expect_range(command_env& env, const std::vector<std::string>& w) {
    double lo = w.size() == 4 ? number(w[2]) : NAN;
    double hi = w.size() == 4 ? number(w[3]) : NAN;
    if (!(lo <= hi)) return env.malformed("expect " + w[1] + " takes MIN MAX");
    auto* controller = platform::vehicle_controller::active();
    auto* player = platform::player_vehicle::active();
    if (!player || (w[1] == "speed" && !controller)) return env.fail("an active player vehicle", "none");
    double value = w[1] == "speed" ? std::fabs(controller->speed_kmh()) : w[1] == "fuel" ? player->fuel : player->rpm;
    if (value < lo || value > hi) return env.fail(w[1] + " within " + w[2] + ".." + w[3], text(value));
    return script_result::finished;
}

// Watches a vehicle's engine speed after each of its physics steps, and what the tank held when
// watching began, so that a script can hold the fuel burnt against the rpm the engine ran at.
class fuel_meter final : public engine::component {
public:
    float fuel_at_start = 0;
    double rpm_seconds = 0;  // the sum of rpm × step length over the steps watched

    void on_fixed_step() override {
        if (auto* player = object().get_component<platform::player_vehicle>())
            rpm_seconds += static_cast<double>(player->rpm) * time().fixed_delta_time();
    }
};

// Added after the vehicle's own components, so that each step it reads the rpm the vehicle has
// just burnt fuel at.
script_result record_fuel(command_env& env, const std::vector<std::string>& w) {
    if (w.size() != 2 || w[1] != "fuel") return env.malformed("record takes fuel");
    auto* player = platform::player_vehicle::active();
    if (!player) return env.fail("an active player vehicle", "none");
    auto* meter = player->object().get_component<fuel_meter>();
    if (!meter) meter = &player->object().add_component<fuel_meter>();
    meter->fuel_at_start = player->fuel;
    meter->rpm_seconds = 0;
    return script_result::finished;
}

// w: expect fuel-burnt TOLERANCE
script_result expect_fuel_burnt(command_env& env, const std::vector<std::string>& w) {
    double tolerance = w.size() == 3 ? number(w[2]) : NAN;
    if (!(tolerance >= 0)) return env.malformed("expect fuel-burnt takes a TOLERANCE in litres");
    auto* player = platform::player_vehicle::active();
    if (!player) return env.fail("an active player vehicle", "none");
    auto* meter = player->object().get_component<fuel_meter>();
    if (!meter) return env.malformed("expect fuel-burnt needs a \"record fuel\" before it");
    double burnt = static_cast<double>(meter->fuel_at_start) - player->fuel;
    double expected = meter->rpm_seconds / 10000.0 * player->consumption_rate;
    if (!(std::fabs(burnt - expected) <= tolerance))
        return env.fail(text(expected) + " litres for " + text(meter->rpm_seconds) + " rpm seconds at rate " +
                            text(player->consumption_rate),
                        text(burnt) + " litres");
    return script_result::finished;
}

}  // namespace

void register_vehicle_commands() {
    add_script_command("record", record_fuel);
    add_script_command("expect fuel-burnt", expect_fuel_burnt);
    add_script_command("drive", drive);
    add_script_command("brake", brake);
    add_script_command("controls", controls);
    add_script_command("expect speed", expect_range);
    add_script_command("expect fuel", expect_range);
    add_script_command("expect rpm", expect_range);
}

}  // namespace app
