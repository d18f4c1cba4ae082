#include "app/window_main.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

#include "app/auto_quality.h"
#include "app/script_runner.h"
#include "engine/backends/sdl_gles/desktop_backend.h"
#include "engine/backends/sdl_gles/gl_program.h"
#include "engine/frame_host.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/ads/ad_overlay.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/player_vehicle.h"

namespace app {

namespace {

engine::frame_host* active_host = nullptr;
engine::gles::sdl_window* active_window = nullptr;

// "mouse click PATH" and the like go through SDL's queue, so the next frame meets them as it
// would a player's: the overlays, the UI router and the input model all see them.
std::string check_mouse(script_command& c) {
    const auto& w = c.words;
    if (w.size() != 3 || (w[1] != "move" && w[1] != "press" && w[1] != "release" && w[1] != "click"))
        return "mouse takes move, press, release or click and a path";
    return "";
}

script_result mouse_command(command_env& env, const script_command& c) {
    using action = engine::gles::sdl_window::mouse_action;
    const auto& words = c.words;
    engine::game_object* o = env.resolve(words[2]);
    if (!o) return env.malformed("nothing at " + words[2]);
    auto* rect = o->get_component<engine::rect_transform>();
    if (!rect) return env.fail("a UI rectangle at " + words[2], "an object without one");
    if (!active_window) return env.fail("a window to use the mouse in", "a headless run");
    const auto r = rect->screen_rect();
    const engine::vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    bool ok = true;
    if (words[1] != "release") ok = active_window->push_mouse(action::move, at);
    if (words[1] == "press" || words[1] == "click") ok = ok && active_window->push_mouse(action::press, at);
    if (words[1] == "release" || words[1] == "click") ok = ok && active_window->push_mouse(action::release, at);
    if (!ok) return env.fail("the mouse events queued", "SDL refusing them");
    return script_result::finished;
}

std::string check_keyboard(script_command& c) {
    const auto& w = c.words;
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up")) return "keyboard takes down or up and a key";
    return "";
}

script_result keyboard_command(command_env& env, const script_command& c) {
    const auto& words = c.words;
    if (!active_window) return env.fail("a window to type in", "a headless run");
    if (!active_window->push_key(words[2], words[1] == "down")) return env.malformed("no key named " + words[2]);
    return script_result::finished;
}

std::string check_screenshot(script_command& c) { return c.words.size() == 2 ? "" : "screenshot takes a file"; }

script_result screenshot_command(command_env& env, const script_command& c) {
    if (!active_host) {
        // Headless: there is no picture to take; the script goes on.
        engine::null_renderer none;
        none.capture(c.words[1]);
        return script_result::finished;
    }
    if (!active_host->capture(c.words[1])) return env.fail("a picture written to " + c.words[1], "none could be written");
    return script_result::finished;
}

int exit_code(script_result r) {
    if (r == script_result::check_failed) return 1;
    if (r == script_result::malformed) return 2;
    return 0;
}

// Every frame of the script is drawn, those that drive, brake and settle ads included.
int play_script(engine::runtime& rt, engine::frame_host& host, const window_run& run) {
    script_runner runner(rt, run.frame_time, std::cout, std::cerr);
    runner.before_frame = [&] {
        host.begin_frame();
        if (host.close_requested() && !rt.app().quit_requested()) {
            engine::debug_log::info("window closed; the script stopped at line " + std::to_string(runner.line_number()));
            rt.app().quit();
        }
    };
    runner.after_frame = [&] { host.end_frame(); };
    script_result r = runner.run(*run.script);
    rt.quit();
    return exit_code(r);
}

int play_real_time(engine::runtime& rt, engine::frame_host& host, const window_run& run, engine::gles::gl_renderer& gl) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool first = true;
    std::optional<engine::quality_probe> probe;
    if (run.choose_quality) probe.emplace(make_quality_probe());
    for (std::int64_t n = 0; (run.frames_limit < 0 || n < run.frames_limit) && !rt.app().quit_requested(); ++n) {
        auto start = clock::now();
        host.begin_frame();
        if (host.close_requested()) break;
        if (host.window().minimised()) {
            // Nothing to show and nobody playing: wait for the window to come back.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = clock::now();
            continue;
        }
        float dt = first ? 1.0f / 60 : std::chrono::duration<float>(start - last).count();
        first = false;
        last = start;
        if (probe) rt.app().set_quality_level(probe->level(), true);
        rt.frame(std::min(dt, 0.25f));
        host.end_frame();
        if (probe) {
            gl.finish();
            probe->frame_took(std::chrono::duration<float, std::milli>(clock::now() - start).count());
            if (probe->done()) store_chosen_quality(rt, probe->level()), probe.reset();
        }
        int target = rt.app().target_frame_rate();
        if (target > 0 && target < 500)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / target)));
    }
    // Closing the window, a signal and the game's own quit all leave through the quit path.
    rt.quit();
    return 0;
}

}  // namespace

void register_window_commands() {
    add_script_command("screenshot", check_screenshot, screenshot_command);
    add_script_command("mouse", check_mouse, mouse_command);
    add_script_command("keyboard", check_keyboard, keyboard_command);
}

std::optional<int> run_in_window(engine::runtime& rt, const window_run& run) {
    engine::gles::window_options options;
    options.width = rt.app().screen_width();
    options.height = rt.app().screen_height();
    options.full_screen = rt.app().full_screen();
    std::string why;
    engine::gles::set_program_cache_dir(run.data_dir);
    auto backend = engine::gles::start_desktop_backend(options, why);
    if (!backend) {
        engine::debug_log::warning("no window: " + why + "; running headless");
        return std::nullopt;
    }
    // The ad network's screens lie over everything, the driving controls under them.
    platform::on_screen_controls controls;
    platform::ad_overlay ads;
    backend->overlays = {&controls, &ads};
    engine::frame_host host(rt, *backend->window, *backend->renderer, *backend->sound);
    host.engine_rpm = [] {
        platform::player_vehicle* v = platform::player_vehicle::active();
        return v ? v->rpm : -1.0f;
    };
    if (const char* overlay = std::getenv("DRIVESIM_FRAME_OVERLAY"); overlay && *overlay && std::string(overlay) != "0")
        host.show_frame_overlay(true);
    active_host = &host;
    active_window = backend->window.get();
    int code = !run.script ? play_real_time(rt, host, run, *backend->renderer) : play_script(rt, host, run);
    active_host = nullptr;
    active_window = nullptr;
    backend->overlays.clear();
    return code;
}

}  // namespace app
