/*
 * Drives the player's race car from a script and checks the state of the race, its camera and its
 * route follower. Each command has a check function, run while the script is parsed, that fills
 * c.numbers in the order the handler later reads them. The driving commands put an override on the
 * vehicle controller before each frame, step the runtime, and clear the override when they end.
 * The car is looked up again for each frame, so no pointer to it is carried from one frame to the
 * next.
 */
#include "app/race_commands.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "app/script_runner.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/cameras/vehicle_camera.h"
#include "game/route/ai_vehicle.h"
#include "platform/race/race_hud.h"
#include "platform/race/race_vehicle.h"
#include "platform/vehicle/driving_input.h"
#include "platform/vehicle/vehicle_controller.h"

namespace app {
namespace {

std::string text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The pointers belong to the game. A null race means there is no player car, and the other two are
// null when the car lacks that component, so callers test the ones they need.
struct race_car {
    platform::race_vehicle* race = nullptr;
    platform::vehicle_controller* controller = nullptr;
    game::AIVehicle* follower = nullptr;
};

race_car player_car() {
    race_car car;
    car.race = platform::race_vehicle::player_car();
    if (!car.race) return car;
    car.controller = car.race->object().get_component<platform::vehicle_controller>();
    car.follower = car.race->object().get_component<game::AIVehicle>();
    return car;
}

// The command that keeps the car on the route at the given speed: it steers at the follower's
// next node as the follower would, and opens or closes the throttle toward the speed.
platform::driver_command route_command(const race_car& car, float kmh) {
    // The caller must have tested car.controller, which is used below without a test; a missing
    // follower or node only leaves the steering at its initial value.
    platform::driver_command c;
    engine::game_object* next = car.follower ? car.follower->nextNode : nullptr;
    if (next) {
        // In the car's own space z points ahead and x to the side, so atan2(x, z) is the angle
        // from the nose to the node.
        engine::vec3 p = car.race->object().inverse_transform_point(next->position());
        // 57.29578 turns radians into degrees, and 30 degrees off the nose is full lock: a node 15
        // degrees to the side gives 0.5, one at 45 degrees is clamped to 1.
        c.steer = engine::clamp(std::atan2(p.x, p.z) * 57.29578f / 30.0f, -1, 1);
    }
    const float speed = car.controller->speed_kmh();
    // The throttle is proportional within 8 km/h of the target: at 86 with a target of 90 it is
    // 0.5, and from 98 upward it is -1.
    c.throttle = engine::clamp((kmh - speed) / 8.0f, -1, 1);
    return c;
}

// For drive, numbers[0] is the seconds and numbers[1] exists only when a speed was written, which
// is why race tests the word count before reading it. For 0-100 they are MIN and MAX, and MIN
// above MAX is refused.
std::string check_race(script_command& c) {
    const auto& w = c.words;
    if (w.size() >= 3 && w.size() <= 4 && w[1] == "drive") {
        if (!take_number(c, 2, 0, script_limits::seconds)) return "race drive takes SECONDS from 0 to 604800";
        if (w.size() == 4 && !take_number(c, 3, 1, 400)) return "race drive takes a speed of 1 to 400 km/h";
        return "";
    }
    if (w.size() == 4 && w[1] == "0-100") {
        if (!take_number(c, 2, 0, 600) || !take_number(c, 3, 0, 600) || c.numbers[0] > c.numbers[1])
            return "race 0-100 takes MIN MAX seconds from 0 to 600";
        return "";
    }
    return "race takes drive SECONDS [KMH] or 0-100 MIN MAX";
}

script_result race(command_env& env, const script_command& c) {
    race_car car = player_car();
    if (!car.race || !car.controller) return env.fail("a player's race car", "none");
    if (c.words[1] == "drive") {
        const float kmh = c.words.size() == 4 ? static_cast<float>(c.numbers[1]) : 90.0f;
        // Steering and throttle depend on where the car is now, so the override is worked out
        // afresh before each step. Without a car the frame still runs and time goes on.
        auto one = [&] {
            race_car now = player_car();  // a respawn keeps the car; a scene change would not
            if (now.race && now.controller) now.controller->set_override(route_command(now, kmh));
            env.step();
        };
        // One frame is run before the frame time is read, so even "race drive 0" steps once.
        one();
        const double dt = env.rt.time().unscaled_delta_time();
        // The count includes the frame already run, so the loop starts at 1. With dt at 0.02, 2
        // seconds make 100 frames: the first one and 99 in the loop. A dt of zero leaves it at the
        // single frame.
        const std::int64_t frames = dt > 0 ? frames_for(c.numbers[0], dt) : 1;
        for (std::int64_t i = 1; i < frames && !env.rt.app().quit_requested(); ++i) one();
        // Without this the controller would keep the last override after the command has ended.
        if (race_car now = player_car(); now.controller) now.controller->clear_override();
        return script_result::finished;
    }
    // 0-100: full throttle, steering along the route, timed in game seconds.
    if (std::fabs(car.controller->speed_kmh()) > 2) return env.fail("the car at a standstill", text(car.controller->speed_kmh()) + " km/h");
    // The start is taken after the standstill test, which accepts up to 2 km/h in either
    // direction.
    const double start = env.rt.time().time();
    double took = -1;
    // The cap is 3600 frames, which is a minute at 60 frames a second, so a car that never gets to
    // 100 cannot hold up the script.
    for (int i = 0; i < 60 * 60 && !env.rt.app().quit_requested(); ++i) {
        race_car now = player_car();
        if (!now.controller) break;
        // Only the steering of this command is used; the target speed of 1000 has no effect, as
        // the throttle is set to 1 on the next line.
        platform::driver_command cmd = route_command(now, 1000);
        cmd.throttle = 1;
        now.controller->set_override(cmd);
        env.step();
        if (now.controller->speed_kmh() >= 100) {
            took = env.rt.time().time() - start;
            break;
        }
    }
    if (race_car now = player_car(); now.controller) now.controller->clear_override();
    std::printf("0-100 km/h: %s s\n", took < 0 ? "not reached" : text(took).c_str());
    // A run that never got to 100 leaves took at -1, which is below any MIN the check lets
    // through, so it fails even when MIN is 0.
    if (took < c.numbers[0] || took > c.numbers[1])
        return env.fail("0-100 km/h within " + c.words[2] + ".." + c.words[3] + " s", took < 0 ? "not reached in 60 s" : text(took) + " s");
    return script_result::finished;
}

std::string check_camera(script_command& c) { return c.words.size() == 2 && c.words[1] == "next" ? "" : "camera takes next"; }

script_result camera(command_env& env, const script_command&) {
    if (!game::VehicleCamera::manage) return env.fail("a race camera", "none");
    game::VehicleCamera::manage->CameraSwitch();
    return script_result::finished;
}

// Shared by all the expect names registered below and told apart by word 1. That word is there
// because the parser finds this function by the name "expect" plus that word.
std::string check_expect(script_command& c) {
    const auto& w = c.words;
    const std::string& what = w[1];
    if (what == "camera") return w.size() == 3 && take_whole(c, 2, -1, 1000) ? "" : "expect camera takes a VIEW from -1";
    if (what == "lap") return w.size() == 3 && take_whole(c, 2, 0, 1000000) ? "" : "expect lap takes a count";
    if (what == "race")
        return w.size() == 4 && w[2] == "finished" && (w[3] == "true" || w[3] == "false") ? "" : "expect race takes finished true|false";
    if (what == "warning")
        return w.size() == 4 && (w[2] == "wrong-way" || w[2] == "brake") && (w[3] == "on" || w[3] == "off")
                   ? ""
                   : "expect warning takes wrong-way|brake on|off";
    if (what == "respawns")
        return w.size() == 4 && take_whole(c, 2, 0, 1000000) && take_whole(c, 3, 0, 1000000) && c.numbers[0] <= c.numbers[1]
                   ? ""
                   : "expect respawns takes MIN MAX";
    if (what == "above")
        return w.size() == 6 && take_number(c, 4, -1000, 1000) && take_number(c, 5, 0, 1000) ? ""
                                                                                               : "expect above takes PATH NODE HEIGHT TOLERANCE";
    return "unknown check";
}

// The camera and above checks come first because they need no race car; the others share the car
// lookup further down.
script_result expect(command_env& env, const script_command& c) {
    const auto& w = c.words;
    if (w[1] == "camera") {
        if (!game::VehicleCamera::manage) return env.fail("a race camera", "none");
        const int view = game::VehicleCamera::manage->Switch;
        if (view != c.numbers[0]) return env.fail("camera view " + w[2], std::to_string(view));
        return script_result::finished;
    }
    if (w[1] == "above") {
        engine::game_object* o = env.resolve(w[2]);
        engine::game_object* node = env.resolve(w[3]);
        // The message names the first of the two paths that was not found.
        if (!o || !node) return env.malformed("no object at " + (o ? w[3] : w[2]));
        // HEIGHT is added along the world's y axis, whatever way the node is turned.
        const engine::vec3 want = node->position() + engine::vec3{0, static_cast<float>(c.numbers[0]), 0};
        const engine::vec3 at = o->position();
        // The tolerance is a distance in all three axes, so a sideways offset counts too. With
        // HEIGHT 1 and the node at the origin, an object at (0.3, 1.3, 0) is about 0.42 away and
        // passes a tolerance of 0.5.
        if (engine::distance(want, at) > c.numbers[1])
            return env.fail("(" + text(want.x) + ", " + text(want.y) + ", " + text(want.z) + ") within " + w[5],
                            "(" + text(at.x) + ", " + text(at.y) + ", " + text(at.z) + ")");
        return script_result::finished;
    }
    race_car car = player_car();
    if (!car.race || !car.follower) return env.fail("a player's race car with a route follower", "none");
    if (w[1] == "lap") {
        if (car.follower->currentLap != c.numbers[0]) return env.fail("lap " + w[2], std::to_string(car.follower->currentLap));
    } else if (w[1] == "race") {
        const bool want = w[3] == "true";
        if (car.race->race_finished != want) return env.fail("race finished " + w[3], car.race->race_finished ? "true" : "false");
    } else if (w[1] == "warning") {
        // The check lets only wrong-way and brake through, so the other branch can only mean
        // brake.
        const bool shown = w[2] == "wrong-way" ? car.race->wrong_way : car.race->brake_warning;
        if (shown != (w[3] == "on")) return env.fail(w[2] + " warning " + w[3], shown ? "on" : "off");
    } else if (w[1] == "respawns") {
        const int n = car.follower->respawns();
        if (n < c.numbers[0] || n > c.numbers[1]) return env.fail("respawns within " + w[2] + ".." + w[3], std::to_string(n));
    }
    return script_result::finished;
}

}  // namespace

void register_race_commands() {
    add_script_command("race", check_race, race);
    add_script_command("camera", check_camera, camera);
    // A new check needs its name in this list as well as a branch in both check_expect and expect.
    for (const char* what : {"camera", "lap", "race", "warning", "respawns", "above"})
        add_script_command(std::string("expect ") + what, check_expect, expect);
}

}  // namespace app
