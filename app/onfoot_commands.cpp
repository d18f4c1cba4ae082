/*
 * Lets a script hold movement and look axes, send touches, and check the touch sticks and ground
 * contact. Commands come in pairs: a check validates the words and pushes any numbers, then a
 * handler reads those numbers by position, so the order of reads in the check fixes the indexes in
 * the handler. Touches go to one shared sink when it is set, otherwise to one shared router.
 * register_onfoot_commands has to run before a script using these names is parsed, or the parser
 * rejects them as unknown.
 */
#include "app/onfoot_commands.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/script_runner.h"
#include "engine/character_controller.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui_pointer.h"
#include "game/input/mobile_control2.h"

namespace app {
namespace {

// Returned by reference, so set_touch_sink replaces the same function object that touch tests and
// calls.
std::function<bool(touch_action, int, engine::vec2)>& touch_sink() {
    static std::function<bool(touch_action, int, engine::vec2)> sink;
    return sink;
}

// Default stream formatting keeps failure messages short: 0.5 prints as "0.5", where
// std::to_string would give "0.500000".
std::string text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

constexpr double axis_limit = 1000;

std::string check_walk(script_command& c) {
    // The reads run left to right, so FORWARD, RIGHT and SECONDS land in numbers[0], [1] and [2],
    // where walk expects them.
    if (c.words.size() != 4 || !take_number(c, 1, -1, 1) || !take_number(c, 2, -1, 1) || !take_number(c, 3, 0, script_limits::seconds))
        return "walk takes FORWARD -1..1, RIGHT -1..1 and SECONDS from 0 to 604800";
    return "";
}

script_result walk(command_env& env, const script_command& c) {
    auto& in = env.rt.input();
    in.hold_axis("Vertical", static_cast<float>(c.numbers[0]));
    in.hold_axis("Horizontal", static_cast<float>(c.numbers[1]));
    // With SECONDS at 0 no frame runs here: the axes are held and released at once.
    if (c.numbers[2] > 0) {
        // This frame runs before the delta is read, so the count rests on a frame that has really
        // run. It is also the first of the total, hence the loop from 1: 0.5 seconds at a delta of
        // 0.125 is 4 frames, one here and three below.
        env.step();
        double dt = env.rt.time().unscaled_delta_time();
        // A zero delta cannot be divided into SECONDS, so the walk then ends after the one frame
        // already run.
        std::int64_t frames = dt > 0 ? frames_for(c.numbers[2], dt) : 1;
        for (std::int64_t i = 1; i < frames && !env.rt.app().quit_requested(); ++i) env.step();
    }
    in.release_axis("Vertical");
    in.release_axis("Horizontal");
    return script_result::finished;
}

std::string check_look(script_command& c) {
    if (c.words.size() != 3 || !take_number(c, 1, -axis_limit, axis_limit) || !take_number(c, 2, -axis_limit, axis_limit))
        return "look takes DX and DY from -1000 to 1000";
    return "";
}

script_result look(command_env& env, const script_command& c) {
    auto& in = env.rt.input();
    in.hold_axis("Mouse X", static_cast<float>(c.numbers[0]));
    in.hold_axis("Mouse Y", static_cast<float>(c.numbers[1]));
    // The axes must be held across exactly this step; released earlier, the frame would not see
    // them.
    env.step();
    in.release_axis("Mouse X");
    in.release_axis("Mouse Y");
    return script_result::finished;
}

std::string check_touch(script_command& c) {
    const auto& w = c.words;
    const std::string usage = "touch takes down, move or up, X and Y from 0 to 1, and a finger 0..9";
    if (w.size() != 4 && w.size() != 5) return usage;
    if (w[1] != "down" && w[1] != "move" && w[1] != "up") return usage;
    if (!take_number(c, 2, 0, 1) || !take_number(c, 3, 0, 1)) return usage;
    if (w.size() == 5 && !take_whole(c, 4, 0, 9)) return usage;
    return "";
}

script_result touch(command_env& env, const script_command& c) {
    const auto& w = c.words;
    const touch_action action = w[1] == "down" ? touch_action::down : w[1] == "move" ? touch_action::move : touch_action::up;
    // X and Y are read first, so an optional finger is numbers[2]. Without a fifth word there is
    // no such element, and finger 0 is used.
    const int finger = w.size() == 5 ? static_cast<int>(c.numbers[2]) : 0;
    const engine::vec2 at{static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])};
    // A sink takes the touch as fractions and needs no scene here; its refusal counts as a failed
    // check.
    if (touch_sink()) {
        if (!touch_sink()(action, finger, at)) return env.fail("the touch queued", "the window refusing it");
        return script_result::finished;
    }
    engine::scene* s = env.rt.active_scene();
    if (!s) return env.fail("a scene to touch", "none");
    // The router is given pixels: X 0.5 on a screen 800 wide becomes 400.
    const engine::vec2 px{at.x * static_cast<float>(env.rt.app().screen_width()), at.y * static_cast<float>(env.rt.app().screen_height())};
    auto& router = headless_router();
    if (action == touch_action::down) router.press(*s, finger, px);
    else if (action == touch_action::move) router.move(*s, finger, px);
    else router.release(*s, finger, px);
    return script_result::finished;
}

std::string check_expect_stick(script_command& c) {
    const auto& w = c.words;
    if (w.size() != 6 || (w[2] != "move" && w[2] != "look") || !take_number(c, 3, -1, 1) || !take_number(c, 4, -1, 1) ||
        !take_number(c, 5, 0, 2))
        return "expect stick takes move or look, X and Z from -1 to 1 and a TOLERANCE from 0 to 2";
    return "";
}

script_result expect_stick(command_env& env, const script_command& c) {
    engine::scene* s = env.rt.active_scene();
    auto* sticks = s ? s->find_component<game::MobileControl2>() : nullptr;
    if (!sticks) return env.fail("an active MobileControl2", "none");
    const engine::vec3 v = c.words[2] == "move" ? sticks->inputVectorAnalogic : sticks->inputVectorLook;
    const double tol = c.numbers[2];
    // Each axis is compared by itself and the limit is inclusive: for a target of 1 and a
    // tolerance of 0.25, 0.75 passes. The vector's y is not looked at.
    if (std::fabs(v.x - c.numbers[0]) > tol || std::fabs(v.z - c.numbers[1]) > tol)
        return env.fail(c.words[2] + " stick at " + text(c.numbers[0]) + " " + text(c.numbers[1]) + " within " + text(tol),
                        text(v.x) + " " + text(v.z));
    return script_result::finished;
}

std::string check_expect_grounded(script_command& c) {
    const auto& w = c.words;
    if (w.size() != 4 || (w[3] != "true" && w[3] != "false")) return "expect grounded takes a PATH and true or false";
    return "";
}

script_result expect_grounded(command_env& env, const script_command& c) {
    engine::game_object* o = env.resolve(c.words[2]);
    // A path that finds nothing is reported as a malformed line, while a missing controller or a
    // wrong state is a failed check.
    if (!o) return env.malformed("nothing at " + c.words[2]);
    auto* walker = o->get_component<engine::character_controller>();
    if (!walker) return env.fail("a CharacterController at " + c.words[2], "an object without one");
    const bool grounded = walker->is_grounded();
    if ((c.words[3] == "true") != grounded) return env.fail(c.words[2] + " grounded " + c.words[3], grounded ? "true" : "false");
    return script_result::finished;
}

}  // namespace

// Passing an empty function brings back the headless route, since touch tests the sink before
// calling it.
void set_touch_sink(std::function<bool(touch_action, int, engine::vec2)> sink) { touch_sink() = std::move(sink); }

// One router for the run, forgetting a scene it no longer sees.
engine::ui_pointer_router& headless_router() {
    static engine::ui_pointer_router router;
    return router;
}

// The two-word names must keep the form "expect " plus the check's word, because the parser and
// the runner build that key for their lookups.
void register_onfoot_commands() {
    add_script_command("walk", check_walk, walk);
    add_script_command("look", check_look, look);
    add_script_command("touch", check_touch, touch);
    add_script_command("expect stick", check_expect_stick, expect_stick);
    add_script_command("expect grounded", check_expect_grounded, expect_grounded);
}

}  // namespace app
