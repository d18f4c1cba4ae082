/*
 * Gives scripts a way to force a GL context loss and count the renderer's recoveries. Both
 * handlers reach the window through one shared pointer, and fail their check while it is null.
 */
#include "app/gl_commands.h"

#include <limits>
#include <string>

#include "app/script_runner.h"
#include "engine/backends/sdl_gles/desktop_backend.h"

namespace app {
namespace {

// Not owned here: whoever sets it must set it back to null before the backend is destroyed, or a
// later command would follow a dangling pointer.
engine::gles::desktop_backend* active_backend = nullptr;

std::string check_gl(script_command& c) {
    return c.words.size() == 2 && c.words[1] == "lose-context" ? "" : "gl takes lose-context";
}

script_result gl_command(command_env& env, const script_command&) {
    if (!active_backend) return env.fail("a window whose GL context to lose", "a headless run");
    // The objects go before the event is queued, so they are already deleted when the event is
    // handled, and stay deleted even if the push fails.
    active_backend->renderer->drop_gl_objects();
    if (!active_backend->window->push_context_lost()) return env.fail("the context-lost event queued", "SDL refusing it");
    return script_result::finished;
}

std::string check_expect_rebuilds(script_command& c) {
    return c.words.size() == 3 && take_whole(c, 2, 0, std::numeric_limits<int>::max()) ? "" : "expect gl-rebuilds takes a count";
}

script_result expect_rebuilds(command_env& env, const script_command& c) {
    if (!active_backend) return env.fail("a window's renderer", "a headless run");
    int have = active_backend->renderer->context_rebuilds();
    if (have != c.numbers[0]) return env.fail(c.words[2] + " GL rebuilds", std::to_string(have));
    return script_result::finished;
}

}  // namespace

void register_gl_commands() {
    add_script_command("gl", check_gl, gl_command);
    add_script_command("expect gl-rebuilds", check_expect_rebuilds, expect_rebuilds);
}

void set_gl_command_backend(engine::gles::desktop_backend* backend) { active_backend = backend; }

}  // namespace app
