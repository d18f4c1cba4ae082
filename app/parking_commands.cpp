/*
 * Registers two script checks that look at the ParkingManager components of the active scene when
 * their line runs, one reading which star row is up and the other whether there is a manager at
 * all.
 */
#include "app/parking_commands.h"

#include <string>

#include "app/script_runner.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/missions/parking_manager.h"

namespace app {
namespace {

std::string check_expect_stars(script_command& c) {
    if (c.words.size() == 3 && take_whole(c, 2, 0, 3)) return "";
    return "expect stars takes a count 0..3";
}

// A null row counts as hidden, and so does a row whose own flag is on but which sits under an
// inactive parent.
bool shown(const engine::game_object* o) { return o && o->active_in_hierarchy(); }

// The first manager with a row up decides the count; one with no row up is passed over. The
// highest row is tested first, so star1 and star3 both up give 3.
int stars_shown(engine::runtime& rt) {
    const engine::scene* s = rt.active_scene();
    if (!s) return 0;
    for (const game::ParkingManager* m : s->find_components<game::ParkingManager>()) {
        if (shown(m->star3)) return 3;
        if (shown(m->star2)) return 2;
        if (shown(m->star1)) return 1;
    }
    return 0;
}

script_result expect_stars(command_env& env, const script_command& c) {
    const int have = stars_shown(env.rt);
    if (have != static_cast<int>(c.numbers[0])) return env.fail(c.words[2] + " stars", std::to_string(have));
    return script_result::finished;
}

std::string check_expect_parking(script_command& c) {
    if (c.words.size() == 3 && (c.words[2] == "present" || c.words[2] == "gone")) return "";
    return "expect parking takes present or gone";
}

// Present while the scene holds a live parking manager; the fourth collision destroys it.
script_result expect_parking(command_env& env, const script_command& c) {
    const engine::scene* s = env.rt.active_scene();
    // Having no active scene counts as gone, so "expect parking gone" passes then.
    const bool present = s && !s->find_components<game::ParkingManager>().empty();
    if (present != (c.words[2] == "present")) return env.fail("parking manager " + c.words[2], present ? "present" : "gone");
    return script_result::finished;
}

}  // namespace

void register_parking_commands() {
    add_script_command("expect stars", check_expect_stars, expect_stars);
    add_script_command("expect parking", check_expect_parking, expect_parking);
}

}  // namespace app
