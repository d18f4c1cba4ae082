/*
 * Lets a script test slider values and clip counts. The checks turn the number words into
 * c.numbers before a handler reads them, and the handlers only look at the runtime, so a line can
 * be repeated without changing the game.
 */
#include "app/garage_commands.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>

#include "app/script_runner.h"
#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui.h"

namespace app {
namespace {

// Stream output keeps six significant digits and drops trailing zeros: 0.5 prints as 0.5, where
// std::to_string would give 0.500000.
std::string text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

constexpr double slider_limit = 1000000;  // the range `slider PATH VALUE` takes

std::string check_expect_slider(script_command& c) {
    // The word count is tested first so that words 3 and 4 exist, and MIN is read before MAX so
    // that they land in numbers[0] and numbers[1].
    if (c.words.size() != 5 || !take_number(c, 3, -slider_limit, slider_limit) ||
        !take_number(c, 4, -slider_limit, slider_limit) || c.numbers[0] > c.numbers[1])
        return "expect slider takes PATH MIN MAX (each -1000000..1000000, MIN not above MAX)";
    return "";
}

script_result expect_slider(command_env& env, const script_command& c) {
    engine::game_object* o = env.resolve(c.words[2]);
    // A path that resolves to nothing counts as a malformed script, while an object without a
    // slider is a failed check; the program's exit code tells them apart, 2 against 1.
    if (!o) return env.malformed(c.words[2] + " names nothing in the scene");
    auto* slider = o->get_component<engine::ui_slider>();
    if (!slider) return env.fail("a slider at " + c.words[2], "no slider there");
    const double v = slider->value;
    // Both ends are allowed, so an equal MIN and MAX ask for that exact value.
    if (v < c.numbers[0] || v > c.numbers[1])
        return env.fail(c.words[2] + " within " + text(c.numbers[0]) + ".." + text(c.numbers[1]), text(v));
    return script_result::finished;
}

std::string check_expect_played(script_command& c) {
    if (c.words.size() != 4 || !take_whole(c, 3, 0, std::numeric_limits<int>::max()))
        return "expect played takes CLIP COUNT (a whole number)";
    return "";
}

script_result expect_played(command_env& env, const script_command& c) {
    const auto& played = env.rt.audio().played;
    // Names must match exactly, and a clip that was not played counts 0, so a COUNT of 0 tests
    // that it stayed silent.
    const auto n = std::count(played.begin(), played.end(), c.words[2]);
    if (static_cast<double>(n) != c.numbers[0])
        return env.fail(c.words[3] + " plays of " + c.words[2], std::to_string(n));
    return script_result::finished;
}

}  // namespace

void register_garage_commands() {
    add_script_command("expect slider", check_expect_slider, expect_slider);
    add_script_command("expect played", check_expect_played, expect_played);
}

}  // namespace app
