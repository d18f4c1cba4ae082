#include "app/window_main.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "app/auto_quality.h"
#include "app/gl_commands.h"
#include "app/onfoot_commands.h"
#include "app/script_runner.h"
#include "app/tap_commands.h"
#include "engine/backends/sdl_gles/desktop_backend.h"
#include "engine/backends/sdl_gles/gl_program.h"
#include "engine/cursor_overlay.h"
#include "engine/frame_host.h"
#include "engine/backends/sdl_gles/wav_recorder.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/ads/ad_overlay.h"
#include "platform/vehicle/control_mode_switch.h"
#include "platform/vehicle/on_screen_controls.h"
#include "platform/vehicle/player_vehicle.h"
#include "platform/vehicle/vehicle_sound.h"

namespace app {

namespace {

engine::frame_host* active_host = nullptr;
engine::gles::sdl_window* active_window = nullptr;
engine::cursor_overlay* active_cursor = nullptr;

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

// "finger down|up|move|tap TARGET [N]", "finger wheel DEGREES [N]": a phone's fingers through
// SDL's queue. TARGET is a PATH (the centre of its rectangle) or one of the on-screen driving
// controls of the current mode, control:gas, brake, left, right or wheel (the top of its rim,
// where a thumb takes hold), or ad:close, the close control of a full-screen ad. wheel drags the finger round the wheel's centre, clockwise for a
// positive angle. N tells fingers apart (0..9, 0 when left out).
constexpr const char* control_prefix = "control:";
constexpr int script_fingers = 10;
std::map<int, engine::vec2> fingers_at;  // where each script finger last was

std::string check_finger(script_command& c) {
    const auto& w = c.words;
    const std::string usage = "finger takes down, up, move or tap with a path or control:NAME, or wheel DEGREES, and a finger 0..9";
    if (w.size() < 3 || w.size() > 4) return usage;
    if (w[1] == "wheel") {
        if (!take_number(c, 2, -script_limits::wheel, script_limits::wheel)) return usage;
    } else if (w[1] != "down" && w[1] != "up" && w[1] != "move" && w[1] != "tap") {
        return usage;
    }
    if (w.size() == 4 && !take_whole(c, 3, 0, script_fingers - 1)) return usage;
    return "";
}

// Where a target is, in drawable pixels (y up); nullopt with env's complaint when nowhere.
std::optional<engine::vec2> finger_target(command_env& env, const std::string& target, script_result& why) {
    if (target == "ad:close") {
        int w = 1, h = 1;
        active_window->drawable_size(w, h);
        const auto r = platform::ad_overlay::close_control(w, h);
        return engine::vec2{r.x + r.width / 2, r.y + r.height / 2};
    }
    if (target.rfind(control_prefix, 0) == 0) {
        using control = platform::on_screen_controls::control;
        const std::string name = target.substr(std::string(control_prefix).size());
        const std::map<std::string, control> names{{"gas", control::gas}, {"brake", control::brake}, {"left", control::left},
                                                   {"right", control::right}, {"wheel", control::wheel}};
        auto it = names.find(name);
        if (it == names.end()) {
            why = env.malformed("no on-screen control named " + name);
            return std::nullopt;
        }
        int w = 1, h = 1;
        active_window->drawable_size(w, h);
        const auto l = platform::on_screen_controls::layout_for(platform::control_mode_switch::selected(), w, h);
        if (!l.has(it->second)) {
            why = env.fail("an on-screen " + name + " control", "none in this control mode");
            return std::nullopt;
        }
        const auto& r = l.of(it->second);
        if (it->second == control::wheel) return engine::vec2{r.x + r.width / 2, r.y + r.height * 0.9f};
        return engine::vec2{r.x + r.width / 2, r.y + r.height / 2};
    }
    engine::game_object* o = env.resolve(target);
    if (!o) {
        why = env.malformed("nothing at " + target);
        return std::nullopt;
    }
    auto* rect = o->get_component<engine::rect_transform>();
    if (!rect) {
        why = env.fail("a UI rectangle at " + target, "an object without one");
        return std::nullopt;
    }
    const auto r = rect->screen_rect();
    return engine::vec2{r.x + r.width / 2, r.y + r.height / 2};
}

script_result finger_command(command_env& env, const script_command& c) {
    using action = engine::gles::sdl_window::finger_action;
    const auto& w = c.words;
    if (!active_window) return env.fail("a window to touch", "a headless run");
    const int n = w.size() == 4 ? static_cast<int>(c.numbers.back()) : 0;
    // SDL's finger ids are the device's; any number apart from the UI's own will do.
    const SDL_FingerID id = 100 + n;
    bool ok = true;
    if (w[1] == "wheel") {
        auto at = fingers_at.find(n);
        if (at == fingers_at.end()) return env.fail("finger " + std::to_string(n) + " down on the wheel", "no such finger down");
        int dw = 1, dh = 1;
        active_window->drawable_size(dw, dh);
        const auto l = platform::on_screen_controls::layout_for(platform::control_mode_switch::selected(), dw, dh);
        if (!l.has(platform::on_screen_controls::control::wheel))
            return env.fail("an on-screen wheel", "none in this control mode");
        const engine::vec2 centre{l.wheel.x + l.wheel.width / 2, l.wheel.y + l.wheel.height / 2};
        const engine::vec2 from = at->second - centre;
        const float radius = std::max(std::sqrt(from.x * from.x + from.y * from.y), l.wheel.width * 0.4f);
        const float start = std::atan2(from.y, from.x);
        const double degrees = c.numbers[0];
        // Small steps, so that each move's direction from the centre is unambiguous.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(degrees) / 15)));
        for (int i = 1; i <= steps && ok; ++i) {
            const float a = start - static_cast<float>(degrees * i / steps * 3.14159265358979 / 180);
            const engine::vec2 p{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
            ok = active_window->push_finger(action::move, id, p);
            at->second = p;
        }
    } else {
        script_result why = script_result::finished;
        auto p = finger_target(env, w[2], why);
        if (!p) return why;
        if (w[1] == "down" || w[1] == "tap") ok = active_window->push_finger(action::down, id, *p);
        if (w[1] == "move") ok = active_window->push_finger(action::move, id, *p);
        if (w[1] == "up" || w[1] == "tap") ok = ok && active_window->push_finger(action::up, id, *p);
        if (w[1] == "down" || w[1] == "move") fingers_at[n] = *p;
        else fingers_at.erase(n);
    }
    if (!ok) return env.fail("the finger events queued", "SDL refusing them");
    return script_result::finished;
}

// "where TARGET": prints "where X Y", the place a finger takes for TARGET (as finger names it), in
// the window's drawable pixels from its top left, for touches that come from outside the game (a
// browser's, in the browser test).
std::string check_where(script_command& c) { return c.words.size() == 2 ? "" : "where takes a path, control:NAME or ad:close"; }

script_result where_command(command_env& env, const script_command& c) {
    if (!active_window) return env.fail("a window to point into", "a headless run");
    script_result why = script_result::finished;
    auto p = finger_target(env, c.words[1], why);
    if (!p) return why;
    int w = 1, h = 1;
    active_window->drawable_size(w, h);
    std::cout << "where " << p->x << " " << static_cast<float>(h) - p->y << "\n";
    return script_result::finished;
}

// "app background|foreground|terminate": what a phone's system tells the app, through SDL's queue.
std::string check_app(script_command& c) {
    const auto& w = c.words;
    if (w.size() != 2 || (w[1] != "background" && w[1] != "foreground" && w[1] != "terminate"))
        return "app takes background, foreground or terminate";
    return "";
}

script_result app_command(command_env& env, const script_command& c) {
    using event = engine::gles::sdl_window::app_event;
    if (!active_window) return env.fail("a window for the app's events", "a headless run");
    const auto& w = c.words[1];
    const event e = w == "background" ? event::background : w == "foreground" ? event::foreground : event::terminate;
    if (!active_window->push_app_event(e)) return env.fail("the app event queued", "SDL refusing it");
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

// The real-time game, one frame a call: the desktop loops over it, the browser calls it once per
// browser frame.
class real_time_loop {
public:
    using clock = std::chrono::steady_clock;
    enum class state { drawn, hidden, done };

    real_time_loop(engine::runtime& rt, engine::frame_host& host, const window_run& run, engine::gles::gl_renderer& gl)
        : rt_(rt), host_(host), run_(run), gl_(gl), last_(clock::now()) {
        if (run.choose_quality) probe_.emplace(make_quality_probe());
    }

    state step() {
        if ((run_.frames_limit >= 0 && frames_ >= run_.frames_limit) || rt_.app().quit_requested()) return state::done;
        ++frames_;
        start_ = clock::now();
        host_.begin_frame();
        if (host_.close_requested()) return state::done;
        if (host_.window().minimised()) {
            // Nothing to show and nobody playing: the time away is not game time.
            last_ = clock::now();
            return state::hidden;
        }
        float dt = first_ ? 1.0f / 60 : std::chrono::duration<float>(start_ - last_).count();
        first_ = false;
        last_ = start_;
        if (probe_) rt_.app().set_quality_level(probe_->level(), true);
        rt_.frame(std::min(dt, 0.25f));
        host_.end_frame();
        // A person's mouse: the game's own cursor image in place of the system's, and a locked
        // cursor held in the window for mouse look (scripts leave the system's mouse alone).
        if (active_cursor) SDL_ShowCursor(active_cursor->drawn() ? SDL_DISABLE : SDL_ENABLE);
        SDL_SetRelativeMouseMode(rt_.app().cursor_locked() ? SDL_TRUE : SDL_FALSE);
        if (probe_) {
            gl_.finish();
            probe_->frame_took(std::chrono::duration<float, std::milli>(clock::now() - start_).count());
            if (probe_->done()) store_chosen_quality(rt_, probe_->level()), probe_.reset();
        }
        return state::drawn;
    }

    clock::time_point frame_start() const { return start_; }

private:
    engine::runtime& rt_;
    engine::frame_host& host_;
    window_run run_;
    engine::gles::gl_renderer& gl_;
    std::optional<engine::quality_probe> probe_;
    clock::time_point last_, start_;
    std::int64_t frames_ = 0;
    bool first_ = true;
};

int play_real_time(engine::runtime& rt, engine::frame_host& host, const window_run& run, engine::gles::gl_renderer& gl) {
    using clock = real_time_loop::clock;
    real_time_loop loop(rt, host, run, gl);
    for (auto s = loop.step(); s != real_time_loop::state::done; s = loop.step()) {
        if (s == real_time_loop::state::hidden) {
            // Wait for the window to come back.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        int target = rt.app().target_frame_rate();
        if (target > 0 && target < 500)
            std::this_thread::sleep_until(loop.frame_start() +
                                          std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / target)));
    }
    // Closing the window, a signal and the game's own quit all leave through the quit path.
    rt.quit();
    return 0;
}

// The window with everything drawn over it and the frame host, as one run plays in it.
struct window_session {
    std::unique_ptr<engine::gles::desktop_backend> backend;
    // The ad network's screens lie over everything but the cursor, the driving controls under them.
    platform::on_screen_controls controls;
    platform::ad_overlay ads;
    std::optional<engine::cursor_overlay> cursor;

    // The ads are laid out in the UI's units, as the game's own screens are.
    explicit window_session(engine::runtime& rt) : ads([&rt] { return rt.app().ui_scale(); }) {}
    std::optional<engine::frame_host> host;

    ~window_session() {
        set_key_sink({});
        set_touch_sink({});
        active_cursor = nullptr;
        active_host = nullptr;
        active_window = nullptr;
        set_gl_command_backend(nullptr);
        fingers_at.clear();
        if (backend) backend->overlays.clear();
    }
};

std::unique_ptr<window_session> open_window(engine::runtime& rt, const window_run& run) {
    engine::gles::window_options options;
    options.width = run.width > 0 ? run.width : rt.app().screen_width();
    options.height = run.height > 0 ? run.height : rt.app().screen_height();
    options.full_screen = rt.app().full_screen();
    options.dpi = run.dpi;
    std::string why;
    engine::gles::set_program_cache_dir(run.data_dir);
    auto s = std::make_unique<window_session>(rt);
    s->backend = engine::gles::start_desktop_backend(options, why);
    if (!s->backend) {
        engine::debug_log::warning("no window: " + why + "; running headless");
        return nullptr;
    }
    if (run.audio_out) {
        s->backend->sound = std::make_unique<engine::gles::recording_audio_device>(std::move(s->backend->sound), run.audio_out);
        engine::debug_log::info("sound: " + s->backend->sound->name());
    }
    s->cursor.emplace(rt.app(), rt.input());
    s->backend->overlays = {&s->controls, &s->ads, &*s->cursor};
    active_cursor = &*s->cursor;
    s->host.emplace(rt, *s->backend->window, *s->backend->renderer, *s->backend->sound);
    engine::frame_host& host = *s->host;
    host.vehicle_sound = hear_driven_vehicle;
    if (const char* overlay = std::getenv("DRIVESIM_FRAME_OVERLAY"); overlay && *overlay && std::string(overlay) != "0")
        host.show_frame_overlay(true);
    active_host = &host;
    active_window = s->backend->window.get();
    set_gl_command_backend(s->backend.get());
    // The runner's touch command goes through SDL's finger events, as fingers 200 and up.
    set_touch_sink([](touch_action a, int finger, engine::vec2 fraction) {
        using action = engine::gles::sdl_window::finger_action;
        int w = 1, h = 1;
        active_window->drawable_size(w, h);
        const engine::vec2 at{fraction.x * static_cast<float>(w), fraction.y * static_cast<float>(h)};
        const action sdl = a == touch_action::down ? action::down : a == touch_action::move ? action::move : action::up;
        return active_window->push_finger(sdl, 200 + finger, at);
    });
    // And its keys through SDL's key events, so the UI's input fields see them as well.
    set_key_sink([](const std::string& key, bool down) { return active_window->push_key(key, down); });
    return s;
}

}  // namespace

void hear_driven_vehicle(engine::audio_frame& f) {
    platform::player_vehicle* v = platform::player_vehicle::active();
    f.engine_rpm = v ? v->rpm : -1.0f;
    platform::fill_vehicle_sound(f);
}

void register_window_commands() {
    add_script_command("screenshot", check_screenshot, screenshot_command);
    add_script_command("mouse", check_mouse, mouse_command);
    add_script_command("keyboard", check_keyboard, keyboard_command);
    add_script_command("finger", check_finger, finger_command);
    add_script_command("app", check_app, app_command);
    add_script_command("tap", check_tap, [](command_env& env, const script_command& c) {
        if (!active_host || !active_window) return env.fail("a window to tap in", "a headless run");
        return tap_command(env, c, *active_host, *active_window);
    });
    add_script_command("expect tapped", check_expect_tapped, [](command_env& env, const script_command& c) {
        if (!active_host) return env.fail("a window's pointer", "a headless run");
        return expect_tapped_command(env, c, *active_host);
    });
    add_script_command("where", check_where, where_command);
}

std::optional<std::pair<int, int>> parse_window_size(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = whole_number(std::string_view(text).substr(0, x), 64, 16384);
    auto h = whole_number(std::string_view(text).substr(x + 1), 64, 16384);
    if (!w || !h) return std::nullopt;
    return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

std::optional<int> run_in_window(engine::runtime& rt, const window_run& run) {
    auto session = open_window(rt, run);
    if (!session) return std::nullopt;
    return !run.script ? play_real_time(rt, *session->host, run, *session->backend->renderer)
                       : play_script(rt, *session->host, run);
}

#ifdef __EMSCRIPTEN__
namespace {

// The game the page holds: everything lives on the heap, for main returns once the loop is set.
struct browser_game {
    std::unique_ptr<engine::runtime> rt;
    std::unique_ptr<window_session> session;
    std::optional<real_time_loop> loop;
    bool over = false;
};
browser_game* browser = nullptr;

void browser_frame(void*) {
    if (browser->over) return;
    if (browser->loop->step() != real_time_loop::state::done) return;
    browser->over = true;
    emscripten_cancel_main_loop();
    browser->rt->quit();
    EM_ASM({ if (Module.onGameOver) Module.onGameOver(); });
}

EM_BOOL context_lost(int, const void*, void*) {
    engine::debug_log::info("the page's WebGL context was lost");
    return EM_TRUE;  // asks the browser to give it back
}

EM_BOOL context_restored(int, const void*, void*) {
    // The extensions belonged to the lost context; the renderer rebuilds its objects on the next frame.
    EM_ASM({ if (GL.currentContext) GL.initExtensions(GL.currentContext); });
    if (active_window) active_window->push_context_lost();
    return EM_TRUE;
}

}  // namespace

bool play_in_browser(std::unique_ptr<engine::runtime> rt, const window_run& run) {
    auto session = open_window(*rt, run);
    if (!session) return false;
    browser = new browser_game{std::move(rt), std::move(session), std::nullopt};
    browser->loop.emplace(*browser->rt, *browser->session->host, run, *browser->session->backend->renderer);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, context_lost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, context_restored);
    // Once per browser frame; the browser paces it, and a hidden page gets none.
    emscripten_set_main_loop_arg(browser_frame, nullptr, 0, EM_FALSE);
    return true;
}

void browser_page_hidden() {
    if (!browser || browser->over || !active_window) return;
    // No frame may come while hidden, or ever again: the pause and its save happen now.
    active_window->push_app_event(engine::gles::sdl_window::app_event::background);
    browser->session->host->begin_frame();
}

void browser_page_shown() {
    if (!browser || browser->over || !active_window) return;
    active_window->push_app_event(engine::gles::sdl_window::app_event::foreground);
}

std::string browser_script_line(const std::string& line) {
    if (!browser || browser->over) return "no game\nfailed";
    std::ostringstream out;
    std::streambuf* was = std::cout.rdbuf(out.rdbuf());
    script_runner runner(*browser->rt, 1.0f / 60, out, out);
    const script_result r = runner.run(std::vector<std::string>{line});
    std::cout.rdbuf(was);
    return out.str() + (r == script_result::finished ? "ok" : r == script_result::malformed ? "malformed" : "failed");
}

std::uint64_t browser_frames() { return browser ? browser->rt->frame_number() : 0; }

#endif

}  // namespace app
