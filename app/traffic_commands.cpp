/*
 * Counts computer-driven cars round the driven vehicle, either to hold a script to a range or to
 * print a summary. Each command is registered with a check that vets the line's words; the range
 * check also leaves the parsed numbers in the command for the later step to read. Both commands
 * count through one shared helper.
 */
#include "app/traffic_commands.h"

#include <iostream>
#include <string>

#include "app/script_runner.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "platform/traffic/traffic_car.h"
#include "platform/vehicle/vehicle_controller.h"

namespace app {
namespace {

constexpr float moving_speed = 1.5f;  // m/s: a car slower than a walk is standing

// The total includes the moving cars, so moving never exceeds all.
struct count {
    int all = 0, moving = 0;
};

count traffic_within(engine::scene& s, engine::vec3 at, float radius) {
    count n;
    for (platform::traffic_car* car : s.find_components<platform::traffic_car>()) {
        // Cars made inactive by "traffic off" drop out of both counts here.
        if (!car->enabled() || !car->object().active_in_hierarchy()) continue;
        // Straight-line distance, height included; a car exactly at the radius still counts.
        if (engine::length(car->object().position() - at) > radius) continue;
        ++n.all;
        if (car->current_speed() > moving_speed) ++n.moving;
    }
    return n;
}

std::string check_expect_traffic(script_command& c) {
    // The range test comes last because it reads numbers the earlier calls must have parsed:
    // "expect traffic 100 5 2" parses but is refused, as 5 > 2.
    if (c.words.size() == 5 && take_number(c, 2, 1, 1000) && take_whole(c, 3, 0, 100000) && take_whole(c, 4, 0, 100000) &&
        c.numbers[1] <= c.numbers[2])
        return "";
    return "expect traffic takes RADIUS (1..1000 m), MIN and MAX (whole, MIN <= MAX)";
}

script_result expect_traffic(command_env& env, const script_command& c) {
    engine::scene* s = env.rt.active_scene();
    const platform::vehicle_controller* v = platform::vehicle_controller::active();
    if (!s || !v) return env.fail("a driven vehicle", "none");
    const count n = traffic_within(*s, v->object().position(), static_cast<float>(c.numbers[0]));
    // Both bounds are inclusive and only moving cars are judged: with 3..5, 4 moving of 9 passes,
    // while 2 moving of 9 fails.
    if (n.moving < c.numbers[1] || n.moving > c.numbers[2])
        return env.fail("moving traffic within " + c.words[2] + " m: " + c.words[3] + ".." + c.words[4],
                        std::to_string(n.moving) + " (of " + std::to_string(n.all) + " there)");
    return script_result::finished;
}

std::string check_dump_traffic(script_command& c) {
    if (c.words.size() == 1 || (c.words.size() == 2 && (c.words[1] == "off" || c.words[1] == "on"))) return "";
    return "traffic takes nothing, off or on";
}

script_result dump_traffic(command_env& env, const script_command& c) {
    engine::scene* s = env.rt.active_scene();
    if (!s) return env.fail("a scene", "none");
    // "on" must reach cars that "off" made inactive, hence the true passed to the search.
    if (c.words.size() == 2) {
        // Off: the town's cars leave the scene's roads (inactive), for runs about something else.
        for (platform::traffic_car* car : s->find_components<platform::traffic_car>(true)) car->object().set_active(c.words[1] == "on");
        return script_result::finished;
    }
    const platform::vehicle_controller* v = platform::vehicle_controller::active();
    // With no driven vehicle the distances are measured from the world origin, where the expect
    // command fails instead.
    const engine::vec3 at = v ? v->object().position() : engine::vec3{};
    const count all = traffic_within(*s, at, 1e9f);
    std::cout << "traffic: " << all.all << " cars, " << all.moving << " moving";
    // The rings are nested, so a car 50 m away is counted in all three.
    for (float r : {60.0f, 100.0f, 150.0f}) {
        const count n = traffic_within(*s, at, r);
        std::cout << "; within " << static_cast<int>(r) << " m " << n.all << ", " << n.moving << " moving";
    }
    int parked = 0;
    if (engine::game_object* kerb = s->find("World/KerbCars")) parked = static_cast<int>(kerb->children().size());
    std::cout << "; parked along the kerbs " << parked << "\n";
    return script_result::finished;
}

}  // namespace

void register_traffic_commands() {
    add_script_command("expect traffic", check_expect_traffic, expect_traffic);
    add_script_command("traffic", check_dump_traffic, dump_traffic);
}

}  // namespace app
