#include "app/window_main.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/script_runner.h"
#include "engine/backends/sdl_gles/desktop_backend.h"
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
script_result mouse_command(command_env& env, const std::vector<std::string>& words) {
    using action = engine::gles::sdl_window::mouse_action;
    if (words.size() != 3 || (words[1] != "move" && words[1] != "press" && words[1] != "release" && words[1] != "click"))
        return env.malformed("mouse takes move, press, release or click and a path");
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

script_result keyboard_command(command_env& env, const std::vector<std::string>& words) {
    if (words.size() != 3 || (words[1] != "down" && words[1] != "up")) return env.malformed("keyboard takes down or up and a key");
    if (!active_window) return env.fail("a window to type in", "a headless run");
    if (!active_window->push_key(words[2], words[1] == "down")) return env.malformed("no key named " + words[2]);
    return script_result::finished;
}

script_result screenshot_command(command_env& env, const std::vector<std::string>& words) {
    if (words.size() != 2) return env.malformed("screenshot takes a file");
    if (!active_host) {
        // Headless: there is no picture to take; the script goes on.
        engine::null_renderer none;
        none.capture(words[1]);
        return script_result::finished;
    }
    if (!active_host->capture(words[1])) return env.fail("a picture written to " + words[1], "none could be written");
    return script_result::finished;
}

// Every runner knows the command, so one script serves headless and windowed runs alike.
[[maybe_unused]] const bool screenshot_command_added = [] {
    add_script_command("screenshot", screenshot_command);
    add_script_command("mouse", mouse_command);
    add_script_command("keyboard", keyboard_command);
    return true;
}();

// Frames a well-formed "frames N" or "wait SECONDS" line runs; anything else is the runner's.
std::optional<long> frames_of(const std::vector<std::string>& w, float frame_time) {
    if (w.size() != 2) return std::nullopt;
    if (w[0] == "frames") {
        long n = 0;
        auto [p, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
        if (ec != std::errc() || p != w[1].data() + w[1].size() || n < 0) return std::nullopt;
        return n;
    }
    if (w[0] == "wait") {
        char* end = nullptr;
        double s = std::strtod(w[1].c_str(), &end);
        if (w[1].empty() || end != w[1].c_str() + w[1].size() || !std::isfinite(s) || s < 0) return std::nullopt;
        return std::lround(std::ceil(s / frame_time - 1e-6));
    }
    return std::nullopt;
}

int exit_code(script_result r) {
    if (r == script_result::check_failed) return 1;
    if (r == script_result::malformed) return 2;
    return 0;
}

int play_script(engine::runtime& rt, engine::frame_host& host, const window_run& run) {
    script_runner runner(rt, run.frame_time, std::cout, std::cerr);
    // The runner numbers lines by their place in what it is given; blank lines before keep its
    // messages pointing at the script's own line.
    auto line_at = [](std::size_t index, const std::string& text) {
        std::vector<std::string> lines(index + 1);
        lines[index] = text;
        return lines;
    };
    auto stopped = [&] { return host.close_requested() || (run.stop && *run.stop); };
    for (std::size_t i = 0; i < run.script.size(); ++i) {
        auto words = split_words(run.script[i]);
        if (words.empty()) continue;
        script_result r = script_result::finished;
        if (auto frames = frames_of(words, run.frame_time)) {
            for (long k = 0; k < *frames && r == script_result::finished; ++k) {
                host.begin_frame();
                if (stopped()) {
                    engine::debug_log::info("window closed; the script stopped at line " + std::to_string(i + 1));
                    rt.quit();
                    return 0;
                }
                r = runner.run(line_at(i, "frames 1"));
                host.end_frame();
            }
        } else {
            r = runner.run(line_at(i, run.script[i]));
        }
        if (r != script_result::finished) return exit_code(r);
        if (rt.app().quit_requested()) return 0;
    }
    rt.quit();
    return 0;
}

int play_real_time(engine::runtime& rt, engine::frame_host& host, const window_run& run) {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    bool first = true;
    for (long n = 0; run.frames_limit < 0 || n < run.frames_limit; ++n) {
        auto start = clock::now();
        host.begin_frame();
        if (host.close_requested() || (run.stop && *run.stop)) break;
        if (host.window().minimised()) {
            // Nothing to show and nobody playing: wait for the window to come back.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = clock::now();
            continue;
        }
        float dt = first ? 1.0f / 60 : std::chrono::duration<float>(start - last).count();
        first = false;
        last = start;
        rt.frame(std::min(dt, 0.25f));
        host.end_frame();
        if (rt.app().quit_requested()) break;
        int target = rt.app().target_frame_rate();
        if (target > 0 && target < 500)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / target)));
    }
    // Closing the window, a signal and the game's own quit all leave through the quit path.
    rt.quit();
    return 0;
}

}  // namespace

std::optional<int> run_in_window(engine::runtime& rt, const window_run& run) {
    engine::gles::window_options options;
    options.width = rt.app().screen_width();
    options.height = rt.app().screen_height();
    options.full_screen = rt.app().full_screen();
    std::string why;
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
    int code = run.script.empty() ? play_real_time(rt, host, run) : play_script(rt, host, run);
    active_host = nullptr;
    active_window = nullptr;
    backend->overlays.clear();
    return code;
}

}  // namespace app
