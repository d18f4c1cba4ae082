/*
 * Adds driving commands and vehicle checks to the script runner as pairs of functions: a check
 * validates the words and leaves the parsed values in c.numbers, and a handler uses them when the
 * line plays. Handlers look up the active vehicle anew on each line. drive and brake run frames
 * themselves, while controls only changes input state for later frames. The record commands put a
 * meter component on the vehicle for the matching expect commands to read, so record has to come
 * first.
 */
#include "app/vehicle_commands.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/physics_components.h"
#include "engine/runtime.h"
#include "platform/vehicle/control_mode_switch.h"
#include "platform/vehicle/driving_input.h"
#include "platform/vehicle/player_vehicle.h"
#include "platform/vehicle/vehicle_controller.h"

namespace app {
namespace {

std::string text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Frames for the given game seconds at the runner's frame time, which the first frame tells.
// The command goes to whichever vehicle is the player's at each frame, so a respawn keeps it.
void run_for(command_env& env, double seconds, const platform::driver_command& command) {
    if (seconds <= 0) return;
    // The override is set again before each step, because the active vehicle may have changed
    // during the last one; with none active the frame still runs.
    auto drive_one = [&] {
        if (auto* v = platform::vehicle_controller::active()) v->set_override(command);
        env.step();
    };
    // This frame is part of the total, which is why the loop below starts at 1: if frames_for
    // gives 50, one frame runs here and 49 in the loop.
    drive_one();
    double dt = env.rt.time().unscaled_delta_time();
    // A delta of zero must not reach frames_for; the count is then the one frame already
    // attempted.
    std::int64_t frames = dt > 0 ? frames_for(seconds, dt) : 1;
    // env.step() does nothing once a quit is requested, so without this test a long drive would
    // spin through its remaining count.
    for (std::int64_t i = 1; i < frames && !env.rt.app().quit_requested(); ++i) drive_one();
    if (auto* v = platform::vehicle_controller::active()) v->clear_override();
}

// The limits are written out in the text, so a change to script_limits::seconds needs one here and
// in brake's message.
const char* drive_usage = "drive takes THROTTLE -1..1, STEER -1..1 and SECONDS from 0 to 604800";

std::string check_drive(script_command& c) {
    // Values land in c.numbers in the order they are taken: "drive 0.5 -1 3" leaves 0.5, -1 and 3
    // at indexes 0 to 2.
    if (c.words.size() != 4 || !take_number(c, 1, -1, 1) || !take_number(c, 2, -1, 1) ||
        !take_number(c, 3, 0, script_limits::seconds))
        return drive_usage;
    return "";
}

script_result drive(command_env& env, const script_command& c) {
    if (!platform::vehicle_controller::active()) return env.fail("an active player vehicle with a vehicle controller", "none");
    platform::driver_command command;
    command.throttle = static_cast<float>(c.numbers[0]);
    command.steer = static_cast<float>(c.numbers[1]);
    run_for(env, c.numbers[2], command);
    return script_result::finished;
}

std::string check_brake(script_command& c) {
    if (c.words.size() != 2 || !take_number(c, 1, 0, script_limits::seconds)) return "brake takes SECONDS from 0 to 604800";
    return "";
}

script_result brake(command_env& env, const script_command& c) {
    if (!platform::vehicle_controller::active()) return env.fail("an active player vehicle with a vehicle controller", "none");
    platform::driver_command command;
    command.brake = 1;
    run_for(env, c.numbers[0], command);
    return script_result::finished;
}

bool is_button(const std::string& w) { return w == "gas" || w == "brake" || w == "left" || w == "right" || w == "handbrake"; }

std::string check_controls(script_command& c) {
    const auto& w = c.words;
    if (w.size() == 3 && w[1] == "mode") return take_whole(c, 2, 0, 3) ? "" : "controls mode takes 0, 1, 2 or 3";
    if (w.size() == 3 && is_button(w[1]) && (w[2] == "on" || w[2] == "off")) return "";
    if (w.size() == 3 && w[1] == "wheel")
        return take_number(c, 2, -script_limits::wheel, script_limits::wheel) ? "" : "controls wheel takes DEGREES from -720 to 720";
    if (w.size() == 3 && w[1] == "tilt")
        return take_number(c, 2, -script_limits::tilt, script_limits::tilt) ? "" : "controls tilt takes X from -10 to 10";
    return "controls takes mode N, gas, brake, left, right or handbrake with on|off, wheel DEGREES or tilt X";
}

// Returns without running a frame, so a script needs a wait or frames line after it for the
// vehicle to respond. Buttons are not released here: "controls gas on" needs its own "controls gas
// off".
script_result controls(command_env& env, const script_command& c) {
    const auto& w = c.words;
    auto& touch = platform::touch_driving_state::shared();
    if (w[1] == "mode") {
        platform::control_mode_switch().select(static_cast<int>(c.numbers[0]));
    } else if (w[1] == "wheel") {
        touch.wheel_angle = static_cast<float>(c.numbers[0]);
    } else if (w[1] == "tilt") {
        engine::vec3 a = env.rt.input().acceleration();
        a.x = static_cast<float>(c.numbers[0]);
        env.rt.input().set_acceleration(a);
    } else {
        bool on = w[2] == "on";
        if (w[1] == "gas") touch.gas = on;
        else if (w[1] == "brake") touch.brake = on;
        else if (w[1] == "left") touch.left = on;
        else if (w[1] == "right") touch.right = on;
        else touch.handbrake = on;
    }
    return script_result::finished;
}

// c: expect WHAT MIN MAX
std::string check_range(script_command& c) {
    constexpr double any = std::numeric_limits<double>::max();
    // The bounds are compared last, once both have been taken. Equal bounds are allowed, so
    // "expect fuel 5 5" asks for exactly 5.
    if (c.words.size() != 4 || !take_number(c, 2, -any, any) || !take_number(c, 3, -any, any) || c.numbers[0] > c.numbers[1])
        return "expect " + c.words[1] + " takes MIN MAX";
    return "";
}

script_result expect_range(command_env& env, const script_command& c) {
    const auto& w = c.words;
    auto* controller = platform::vehicle_controller::active();
    auto* player = platform::player_vehicle::active();
    // Only speed needs the controller; fuel and rpm come from the player vehicle. This test guards
    // the pointers used on the next line.
    if (!player || (w[1] == "speed" && !controller)) return env.fail("an active player vehicle", "none");
    // Speed is compared without its sign, so reversing at -30 km/h passes "expect speed 20 40".
    double value = w[1] == "speed" ? std::fabs(controller->speed_kmh()) : w[1] == "fuel" ? player->fuel : player->rpm;
    if (value < c.numbers[0] || value > c.numbers[1]) return env.fail(w[1] + " within " + w[2] + ".." + w[3], text(value));
    return script_result::finished;
}

// Watches a vehicle's engine speed after each of its physics steps, and what the tank held when
// watching began, so that a script can hold the fuel burnt against the rpm the engine ran at.
class fuel_meter final : public engine::component {
public:
    float fuel_at_start = 0;
    double rpm_seconds = 0;  // the sum of rpm × step length over the steps watched

    void on_fixed_step() override {
        // Reads the vehicle on the meter's own object, which need not be the active one. At 3000
        // rpm a step of 0.02 s adds 60.
        if (auto* player = object().get_component<platform::player_vehicle>())
            rpm_seconds += static_cast<double>(player->rpm) * time().fixed_delta_time();
    }
};

// Added after the vehicle's own components, so that each step it reads the rpm the vehicle has
// just burnt fuel at.
script_result record_fuel(command_env& env, const script_command&) {
    auto* player = platform::player_vehicle::active();
    if (!player) return env.fail("an active player vehicle", "none");
    auto* meter = player->object().get_component<fuel_meter>();
    // A second record on the same vehicle reuses its meter and restarts from the present fuel and
    // a zero sum.
    if (!meter) meter = &player->object().add_component<fuel_meter>();
    meter->fuel_at_start = player->fuel;
    meter->rpm_seconds = 0;
    return script_result::finished;
}

// c: expect fuel-burnt TOLERANCE
std::string check_fuel_burnt(script_command& c) {
    constexpr double any = std::numeric_limits<double>::max();
    return c.words.size() == 3 && take_number(c, 2, 0, any) ? "" : "expect fuel-burnt takes a TOLERANCE in litres";
}

script_result expect_fuel_burnt(command_env& env, const script_command& c) {
    const double tolerance = c.numbers[0];
    auto* player = platform::player_vehicle::active();
    if (!player) return env.fail("an active player vehicle", "none");
    auto* meter = player->object().get_component<fuel_meter>();
    // The meter sits on the vehicle's object, so a newly active vehicle without one also ends
    // here, as malformed rather than failed.
    if (!meter) return env.malformed("expect fuel-burnt needs a \"record fuel\" before it");
    double burnt = static_cast<double>(meter->fuel_at_start) - player->fuel;
    // consumption_rate counts litres per 10000 rpm seconds: 3000 rpm for 10 s gives 30000, which
    // at rate 0.5 is 1.5 litres. The present rate is applied to the whole sum, so it has to stay
    // constant while recording.
    double expected = meter->rpm_seconds / 10000.0 * player->consumption_rate;
    // The negated <= makes a NaN on either side fail the check instead of passing it.
    if (!(std::fabs(burnt - expected) <= tolerance))
        return env.fail(text(expected) + " litres for " + text(meter->rpm_seconds) + " rpm seconds at rate " +
                            text(player->consumption_rate),
                        text(burnt) + " litres");
    return script_result::finished;
}

// Counts what the vehicle's own body has run into (or been run into by) since it was added: each
// body that starts touching it once, whatever it is, with the names kept for the failure message.
class contact_meter final : public engine::component {
public:
    int touches = 0;
    std::string touched;

    void on_collision(const engine::collision& c) override {
        ++touches;
        // The length is tested before appending, so the list may end somewhat above 200
        // characters; touches goes on counting after the names stop.
        if (touched.size() < 200) touched += (touched.empty() ? "" : ", ") + (c.other ? c.other->object().path() : "?");
    }
};

script_result record_contacts(command_env& env, const script_command&) {
    auto* player = platform::player_vehicle::active();
    if (!player) return env.fail("an active player vehicle", "none");
    auto* meter = player->object().get_component<contact_meter>();
    if (!meter) meter = &player->object().add_component<contact_meter>();
    meter->touches = 0;
    meter->touched.clear();
    return script_result::finished;
}

// c: expect contacts MIN MAX
std::string check_contacts(script_command& c) {
    if (c.words.size() != 4 || !take_whole(c, 2, 0, script_limits::frames) || !take_whole(c, 3, 0, script_limits::frames) ||
        c.numbers[0] > c.numbers[1])
        return "expect contacts takes MIN MAX, whole numbers from 0 with MIN not above MAX";
    return "";
}

script_result expect_contacts(command_env& env, const script_command& c) {
    auto* player = platform::player_vehicle::active();
    if (!player) return env.fail("an active player vehicle", "none");
    auto* meter = player->object().get_component<contact_meter>();
    if (!meter) return env.malformed("expect contacts needs a \"record contacts\" before it");
    // Both bounds are inclusive, so "expect contacts 0 0" passes only when no touch was counted
    // since the record.
    if (meter->touches < c.numbers[0] || meter->touches > c.numbers[1])
        return env.fail("contacts within " + c.words[2] + ".." + c.words[3],
                        std::to_string(meter->touches) + (meter->touched.empty() ? "" : " (" + meter->touched + ")"));
    return script_result::finished;
}

}  // namespace

// Has to run before a script is read, because the checks are applied at that point.
void register_vehicle_commands() {
    auto record_check = [](script_command& c) -> std::string {
        return c.words.size() == 2 && (c.words[1] == "fuel" || c.words[1] == "contacts") ? "" : "record takes fuel or contacts";
    };
    add_script_command("record", record_check, [](command_env& env, const script_command& c) {
        return c.words[1] == "fuel" ? record_fuel(env, c) : record_contacts(env, c);
    });
    add_script_command("expect contacts", check_contacts, expect_contacts);
    add_script_command("expect fuel-burnt", check_fuel_burnt, expect_fuel_burnt);
    add_script_command("drive", check_drive, drive);
    add_script_command("brake", check_brake, brake);
    add_script_command("controls", check_controls, controls);
    // These three share one check and one handler, which tells them apart by words[1]; any further
    // name registered this way would be read as rpm.
    add_script_command("expect speed", check_range, expect_range);
    add_script_command("expect fuel", check_range, expect_range);
    add_script_command("expect rpm", check_range, expect_range);
}

}  // namespace app
