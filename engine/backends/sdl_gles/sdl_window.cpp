/*
 * Opens the game's window with an OpenGL ES 3.0 context and turns SDL events into the engine's
 * input. The push functions queue made-up events, which poll() later reads just like real ones.
 * poll() offers each press, move and release to the screen overlays before the scene's UI, tracks
 * held keys and fingers, and ends with update_axes(), which needs the key state those events left.
 * apply() settles size, mode and scale between the window and the application. Positions are in
 * drawable pixels with y going up, while SDL's go down, so conversions flip y.
 */
#include "engine/backends/sdl_gles/sdl_window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui_pointer.h"

namespace engine::gles {

namespace {

// open() starts this set and the destructor quits the same set, so SDL's per-subsystem counts stay
// balanced.
constexpr Uint32 video_systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
// A fraction of full deflection: raw stick values within about 6225 of the centre read as 0.
constexpr float stick_dead_zone = 0.19f;
constexpr float axis_speed = 3;  // per second, towards the keys' value and back to rest
constexpr float mouse_axis_per_pixel = 0.1f;

std::string lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Scales the raw reading to -1..1 and zeroes the dead zone. The rest is not stretched, so the
// value steps from 0 straight to about 0.19. The clamp is for the raw minimum, -32768, which would
// come out just below -1.
float stick(SDL_GameController* c, SDL_GameControllerAxis a) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
    return std::fabs(v) < stick_dead_zone ? 0.0f : clamp(v, -1, 1);
}

// Moves an axis towards its keys' target; pressing the other way starts from rest.
float follow(float value, float target, float dt) {
    // Going from -0.5 to a target of 1 with dt 0.1 restarts at 0 and returns 0.3, where a plain
    // approach would still be at -0.2. A target of 0 is left out, so letting go glides back to
    // rest.
    if (target != 0 && value * target < 0) value = 0;
    float step = axis_speed * dt;
    // Landing exactly on the target once it is within one step keeps the value from swinging
    // around it.
    if (std::fabs(target - value) <= step) return target;
    return value + std::copysign(step, target - value);
}

}  // namespace

// Returns null with the reason in why_not when there is no display, window or context. A missing
// accelerometer, density or controller is no failure. The hints come first because SDL reads
// several of them only while it starts up.
std::unique_ptr<sdl_window> sdl_window::open(const window_options& options, std::string& why_not) {
    // Fingers have their own events in poll(); mouse events made from them would press everything
    // twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Leaves SIGINT and SIGTERM to the program instead of having SDL turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // On Android the loop keeps running in the background (drawing nothing), so it sees the app
    // events at once and commits the store before the system may end the process.
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    // The game is landscape: a phone turned upright keeps the landscape picture (the manifest
    // says the same on Android; this covers SDL's other mobile ports).
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(video_systems) != 0) {
        why_not = std::string("SDL could not start its video: ") + SDL_GetError();
        return nullptr;
    }
    // Made only after the video systems started, because the destructor quits them. From here on
    // an early return lets the destructor clean up whatever exists so far.
    auto w = std::unique_ptr<sdl_window>(new sdl_window);
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // SDL may settle for a driver that shows nothing. That is accepted only when the environment
    // names a driver, so a player without a display gets a message, not an invisible game.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        why_not = "no display to open a window on (SDL found only its " + driver +
                  " driver; set SDL_VIDEODRIVER=offscreen to draw without one)";
        return nullptr;
    }
    // The attributes shape the window as well as the context, so they are set before
    // SDL_CreateWindow. The reset drops anything set earlier.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into the renderer's own target, which has the depth buffer: the window
    // only takes the scaled picture and the UI, and without depth a software GL fills it far faster.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // With high DPI allowed the drawable can have more pixels than the window has units, which is
    // why pixel_scale() exists.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.full_screen && driver != "offscreen") flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 64), std::max(options.height, 64), flags);
    if (!w->window_) {
        why_not = std::string("SDL could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        why_not = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Frame pacing is the loop's: the target frame rate, or as fast as it goes.
    SDL_GL_SetSwapInterval(0);
    // Remembers the mode the window was opened in, so apply() can tell a later request from the
    // present state.
    w->applied_full_ = options.full_screen;
    // An offscreen window keeps the size it has now. drawable_size() answers with these numbers
    // from here on, and apply() turns down requests to change them.
    if (driver == "offscreen") {
        w->fixed_size_ = true;
        SDL_GetWindowSize(w->window_, &w->fixed_width_, &w->fixed_height_);
        w->applied_full_ = false;
    }
    // Tilt steering reads the accelerometer where there is one.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        // Stops at the first accelerometer that opens; one that fails to open does not end the
        // search.
        for (int i = 0; i < SDL_NumSensors() && !w->accelerometer_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) w->accelerometer_ = SDL_SensorOpen(i);
        // The sensor subsystem stays up only together with an open accelerometer. The destructor
        // relies on this and quits it only when accelerometer_ is set.
        if (!w->accelerometer_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
    w->dpi_ = options.dpi;
    float ddpi = 0;
    // A density from the options wins over the display's. If neither gives one, dpi_ stays at or
    // below 0 and ui_scale_for() goes by the window's size alone.
    if (w->dpi_ <= 0 && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w->window_), &ddpi, nullptr, nullptr) == 0) w->dpi_ = ddpi;
    // Opens controllers that are already plugged in. They are keyed by instance ID, which stays
    // with a device, whereas the index i shifts as devices come and go.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* c = SDL_GameControllerOpen(i))
                w->controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
    return w;
}

// Takes things down in reverse dependency order: devices before their subsystems, the context
// before its window, and the video systems last. SDL_QuitSubSystem leaves other subsystems, such
// as audio, running.
sdl_window::~sdl_window() {
    if (accelerometer_) {
        SDL_SensorClose(accelerometer_);
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
    for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(video_systems);
}

std::string sdl_window::name() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return std::string("SDL ") + (d ? d : "?");
}

void sdl_window::drawable_size(int& width, int& height) const {
    if (fixed_size_) {
        width = fixed_width_, height = fixed_height_;
        return;
    }
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

// Takes a point in drawable pixels with y up and queues it in window units with y down. With a
// 1600x1200 drawable on an 800x600 window, (200, 1100) becomes (100, 50), which poll() turns back
// into (200, 1100).
bool sdl_window::push_mouse(mouse_action action, vec2 at) {
    // The inverse of to_screen.
    float sx = 1, sy = 1;
    int dh = 1;
    pixel_scale(sx, sy, dh);
    // A drawable of zero size gives a scale of 0, which would make the divisions below blow up.
    if (sx <= 0) sx = 1;
    if (sy <= 0) sy = 1;
    const int x = saturating_cast<int>(std::round(at.x / sx));
    const int y = saturating_cast<int>(std::round((static_cast<float>(dh) - at.y) / sy));
    SDL_Event e{};
    // The relative motion stays zero, so a pushed move shifts the pointer without adding to the
    // Mouse X and Mouse Y axes.
    if (action == mouse_action::move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window_);
        e.motion.x = x, e.motion.y = y;
        e.motion.state = mouse_held_ ? SDL_BUTTON_LMASK : 0;
    } else {
        e.type = action == mouse_action::press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == mouse_action::press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x, e.button.y = y;
    }
    return SDL_PushEvent(&e) == 1;
}

// Takes the key by SDL's name for it and returns false for a name SDL does not know. The repeat
// field stays 0, so poll() counts it as a fresh press.
bool sdl_window::push_key(const std::string& key, bool down) {
    const SDL_Keycode k = SDL_GetKeyFromName(key.c_str());
    if (k == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    return SDL_PushEvent(&e) == 1;
}

// Finger events carry positions as fractions of the window, with y from the top. On a 1000x500
// drawable (250, 100) is sent as (0.25, 0.8). The max() calls keep an empty drawable from dividing
// by zero.
bool sdl_window::push_finger(finger_action action, SDL_FingerID finger, vec2 at) {
    int dw = 1, dh = 1;
    drawable_size(dw, dh);
    SDL_Event e{};
    e.type = action == finger_action::down ? SDL_FINGERDOWN : action == finger_action::up ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = at.x / static_cast<float>(std::max(dw, 1));
    e.tfinger.y = 1 - at.y / static_cast<float>(std::max(dh, 1));
    e.tfinger.pressure = action == finger_action::up ? 0 : 1;
    e.tfinger.windowID = SDL_GetWindowID(window_);
    return SDL_PushEvent(&e) == 1;
}

// Queues both halves of a change in the order a system sends them. poll() lets go of input at the
// first background event, but counts the app as back only at the second foreground one.
bool sdl_window::push_app_event(app_event event) {
    auto push = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return SDL_PushEvent(&e) == 1;
    };
    switch (event) {
        case app_event::background: return push(SDL_APP_WILLENTERBACKGROUND) && push(SDL_APP_DIDENTERBACKGROUND);
        case app_event::foreground: return push(SDL_APP_WILLENTERFOREGROUND) && push(SDL_APP_DIDENTERFOREGROUND);
        case app_event::terminate: return push(SDL_APP_TERMINATING);
    }
    return false;
}

// Queues the event on which poll() calls on_context_lost_, if that is set; the context itself is
// not touched.
bool sdl_window::push_context_lost() {
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    return SDL_PushEvent(&e) == 1;
}

// Gives drawable pixels per window unit on each axis. A fixed size counts as its own window size,
// so its scale is 1, and a window size of 0 also gives 1 rather than a division by zero.
void sdl_window::pixel_scale(float& sx, float& sy, int& drawable_height) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    drawable_size(dw, dh);
    if (fixed_size_) ww = dw, wh = dh;
    sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
    sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1;
    drawable_height = dh;
}

// Scales to drawable pixels and measures y from the bottom edge. On a 1200 pixel high drawable at
// scale 2, a y of 50 becomes 1200 - 100 = 1100.
vec2 sdl_window::to_screen(int x, int y) const {
    float sx = 1, sy = 1;
    int dh = 1;
    pixel_scale(sx, sy, dh);
    return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
}

// Returns the acceleration in units of g along the screen's axes. A sensor at rest reports the
// push against gravity, so the signs are turned to point where gravity pulls: a device lying face
// up reads about 9.8 on z and gives (0, 0, -1).
vec3 sdl_window::screen_acceleration(const float device[3], SDL_DisplayOrientation orientation) {
    constexpr float g = 9.80665f;
    // The device's axes are those of its natural (portrait) screen; landscape turns them a quarter.
    float x = device[0], y = device[1];
    // Both values are assigned from the device array and not from each other, so the order of the
    // two assignments does not matter.
    if (orientation == SDL_ORIENTATION_LANDSCAPE) x = -device[1], y = device[0];
    else if (orientation == SDL_ORIENTATION_LANDSCAPE_FLIPPED) x = device[1], y = -device[0];
    else if (orientation == SDL_ORIENTATION_PORTRAIT_FLIPPED) x = -device[0], y = -device[1];
    return {-x / g, -y / g, -device[2] / g};
}

// Without a density, 640x480 gives min(640/1120, 480/600) = 0.57, while 1920x1080 is held at 1. At
// 400 dpi, 7 mm is about 110 pixels, and over 64 units that is 1.72; a 1080 pixel short side
// allows up to 1.8, so 1.72 stands.
float sdl_window::ui_scale_for(float dpi, int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    constexpr float smallest_control = 64, millimetres = 7, shortest_side = 600;
    // Without a density (a desktop window) the menus are laid out on at least this many units: a
    // 640x480 or 800x600 window draws them smaller rather than cutting their edges off. A phone's
    // density keeps a thumb's 7 mm instead, and its screens hold the menus at that scale.
    constexpr float least_width = 1120, least_height = 600;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float fit = std::min(w / least_width, h / least_height);
    // Written as a negation so that a NaN density lands here too.
    if (!(dpi > 0)) return clamp(std::min(1.0f, fit), 0.5f, 1);
    float s = dpi * millimetres / 25.4f / smallest_control;
    // Keeps at least 600 units on the short side, unless the clamp below lifts the scale back to
    // 1.
    s = std::min(s, std::min(w, h) / shortest_side);
    return clamp(s, 1, 8);
}

std::string sdl_window::key_name(SDL_Keycode key) {
    // SDL numbers keypad 1 to 9 in a row with 0 after 9, so 0 has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return "[" + std::to_string(key - SDLK_KP_1 + 1) + "]";
    switch (key) {
        case SDLK_KP_0: return "[0]";
        case SDLK_KP_ENTER: return "enter";
        case SDLK_RETURN: return "return";
        case SDLK_ESCAPE: return "escape";
        case SDLK_SPACE: return "space";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_LCTRL: return "left ctrl";
        case SDLK_RCTRL: return "right ctrl";
        case SDLK_LALT: return "left alt";
        case SDLK_RALT: return "right alt";
        default: break;
    }
    return lower(SDL_GetKeyName(key));
}

// Brings a written name to the form poll() stores in held_: "Left Shift" becomes "left shift" and
// "Keypad 5" becomes "[5]". Names SDL does not know, such as "mouse 0", are only lowered.
std::string sdl_window::key_name(const std::string& written) {
    const SDL_Keycode key = SDL_GetKeyFromName(written.c_str());
    return key == SDLK_UNKNOWN ? lower(written) : key_name(key);
}

void sdl_window::release_all(input_state& in) {
    for (auto& k : held_) in.release(k);
    held_.clear();
}

bool sdl_window::overlay_blocks() const {
    if (!overlays_) return false;
    for (screen_overlay* o : *overlays_)
        if (o->blocks_pointer()) return true;
    return false;
}

// Asks the overlays from the last in the list to the first. The one that accepts the press owns
// this pointer until its release, even if the pointer moves off it.
bool sdl_window::overlay_down(int pointer, vec2 p) {
    if (!overlays_) return false;
    int w = 1, h = 1;
    drawable_size(w, h);
    for (auto it = overlays_->rbegin(); it != overlays_->rend(); ++it)
        if ((*it)->pointer_down(pointer, p, w, h)) {
            overlay_pointers_[pointer] = *it;
            return true;
        }
    return false;
}

bool sdl_window::overlay_move(int pointer, vec2 p) {
    auto it = overlay_pointers_.find(pointer);
    // A pointer no overlay owns is still kept from the scene while some overlay blocks.
    if (it == overlay_pointers_.end()) return overlay_blocks();
    int w = 1, h = 1;
    drawable_size(w, h);
    it->second->pointer_move(pointer, p, w, h);
    return true;
}

bool sdl_window::overlay_up(int pointer, vec2 p) {
    auto it = overlay_pointers_.find(pointer);
    if (it == overlay_pointers_.end()) return overlay_blocks();
    int w = 1, h = 1;
    drawable_size(w, h);
    screen_overlay* o = it->second;
    // The entry goes before the overlay is told, so the pointer is already free if the overlay
    // reacts. The loop in let_go also depends on each call removing its entry.
    overlay_pointers_.erase(it);
    o->pointer_up(pointer, p, w, h);
    return true;
}

// Delivers only the latest of a run of mouse moves, so a fast mouse costs one UI move instead of
// dozens. The distance covered is not lost, since poll() adds every event to mouse_delta_.
void sdl_window::flush_motion(runtime& rt, ui_pointer_router& ui) {
    if (!motion_pending_) return;
    motion_pending_ = false;
    rt.input().set_pointer(motion_at_, mouse_held_);
    if (overlay_move(ui_pointer_router::mouse, motion_at_)) return;
    if (scene* s = rt.active_scene()) ui.move(*s, ui_pointer_router::mouse, motion_at_);
}

// Drains SDL's queue, then hands over touches, acceleration and axes. Touches are edited in a
// local copy and stored once at the end, so the input state does not show a half-updated list.
void sdl_window::poll(runtime& rt, ui_pointer_router& ui) {
    input_state& in = rt.input();
    std::vector<touch> touches = in.touches();
    auto find_touch = [&](int id) -> touch* {
        for (auto& t : touches)
            if (t.id == id) return &t;
        return nullptr;
    };
    auto press = [&](const std::string& k) {
        // held_ lets only the first press and the matching release through, so input_state sees
        // clean pairs even when an event comes twice.
        if (held_.insert(k).second) in.press(k);
    };
    auto release = [&](const std::string& k) {
        if (held_.erase(k)) in.release(k);
    };
    auto with_scene = [&](auto&& f) {
        // The active scene is looked up at each use, since an earlier event may have changed it.
        // With no scene the UI event is dropped.
        if (scene* s = rt.active_scene()) f(*s);
    };
    // The player is gone (another window, the background): nothing stays held, no finger stays
    // down, and a press in progress ends without its click.
    auto let_go = [&] {
        release_all(in);
        while (!overlay_pointers_.empty()) overlay_up(overlay_pointers_.begin()->first, motion_at_);
        for (const auto& finger : finger_ids_) {
            const int id = finger.second;  // a plain local: lambdas may not capture a structured binding before clang 16
            if (touch* t = find_touch(id)) t->phase = touch_phase::canceled;
            // The point is far outside any layout, so the release is not over the control that was
            // pressed.
            with_scene([&](scene& s) { ui.release(s, id, {-1e6f, -1e6f}); });
        }
        // Later motion or up events of these fingers find no entry and are ignored.
        finger_ids_.clear();
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Moves must arrive before whatever followed them: a click has to find the pointer already
        // in place, and a leave must not be undone by an older move.
        if (e.type != SDL_MOUSEMOTION) flush_motion(rt, ui);
        switch (e.type) {
            case SDL_QUIT: close_requested_ = true; break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                if (!in_background_) debug_log::info("the app went to the background");
                in_background_ = true;
                // Runs for both background events; the second time there is normally nothing left
                // to let go.
                let_go();
                break;
            case SDL_APP_WILLENTERFOREGROUND: break;  // still hidden until it did
            case SDL_APP_DIDENTERFOREGROUND:
                if (in_background_) debug_log::info("the app came back to the foreground");
                in_background_ = false;
                break;
            case SDL_APP_TERMINATING:
                // The system ends the app: the quit path runs now, while it still may.
                debug_log::info("the system is ending the app");
                close_requested_ = true;
                break;
            case SDL_APP_LOWMEMORY: debug_log::warning("the system is low on memory"); break;
            case SDL_RENDER_DEVICE_RESET:
                debug_log::info("the GL context was lost and made anew");
                if (on_context_lost_) on_context_lost_();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        let_go();  // the key-up events go to another window
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        with_scene([&](scene& s) { ui.leave(s, ui_pointer_router::mouse); });
                        break;
                    case SDL_WINDOWEVENT_CLOSE: close_requested_ = true; break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN: {
                std::string k = key_name(e.key.keysym.sym);
                // Repeats do not count as presses, but they still reach edit_key below, so holding
                // backspace goes on deleting.
                if (!e.key.repeat) press(k);
                if (k == "backspace" || k == "return" || k == "enter" || k == "escape")
                    with_scene([&](scene& s) { ui.edit_key(s, k); });
                break;
            }
            case SDL_KEYUP: release(key_name(e.key.keysym.sym)); break;
            case SDL_TEXTINPUT: with_scene([&](scene& s) { ui.text_input(s, e.text.text); }); break;
            case SDL_MOUSEMOTION:
                // A mouse event made from a finger is skipped, because the finger's own event does
                // the work.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                motion_pending_ = true;
                motion_at_ = to_screen(e.motion.x, e.motion.y);
                // Adds up over the whole poll, in window units and with y turned to point up;
                // update_axes() reads and clears it.
                mouse_delta_ = mouse_delta_ + vec2{static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)};
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // SDL counts left, middle, right from 1, while the game's names are 0 left, 1
                // right, 2 middle. Further buttons are ignored.
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                if (b < 0) break;
                std::string k = "mouse " + std::to_string(b);
                down ? press(k) : release(k);
                // Right and middle exist only as key names; the left button alone moves the
                // pointer state, the overlays and the UI.
                if (b != 0) break;
                vec2 p = to_screen(e.button.x, e.button.y);
                mouse_held_ = down;
                in.set_pointer(p, down);
                if (down ? overlay_down(ui_pointer_router::mouse, p) : overlay_up(ui_pointer_router::mouse, p)) break;
                with_scene([&](scene& s) {
                    if (down) ui.press(s, ui_pointer_router::mouse, p);
                    else ui.release(s, ui_pointer_router::mouse, p);
                });
                break;
            }
            case SDL_MOUSEWHEEL: scroll_ += e.wheel.preciseY; break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int dw = 1, dh = 1;
                drawable_size(dw, dh);
                vec2 p{e.tfinger.x * static_cast<float>(dw), (1 - e.tfinger.y) * static_cast<float>(dh)};
                if (e.type == SDL_FINGERDOWN) {
                    // Finger numbers are small and reused, as the game's touch code expects.
                    int id = 0;
                    // Picks the lowest free number: with fingers 0 and 1 down, lifting 0 means the
                    // next finger becomes 0 again while the other stays 1.
                    std::set<int> used;
                    for (auto& [f, n] : finger_ids_) used.insert(n);
                    while (used.contains(id)) ++id;
                    finger_ids_[e.tfinger.fingerId] = id;
                    touches.push_back({id, p, {}, touch_phase::began});
                    if (!overlay_down(id, p)) with_scene([&](scene& s) { ui.press(s, id, p); });
                    // Finger 0 doubles as the mouse pointer for code that reads only that.
                    if (id == 0) in.set_pointer(p, true);
                    break;
                }
                auto it = finger_ids_.find(e.tfinger.fingerId);
                // A finger let go on focus loss or in the background may still send events; they
                // have no number any more.
                if (it == finger_ids_.end()) break;
                int id = it->second;
                if (touch* t = find_touch(id)) {
                    // Several motions within one poll add up: steps of 4 and 5 pixels add 9 to the
                    // delta.
                    t->delta = t->delta + (p - t->position);
                    t->position = p;
                    // A finger that lands and moves within one poll stays in the began phase, so
                    // the game does not miss the landing. Lifting overrides any phase.
                    if (e.type == SDL_FINGERUP) t->phase = touch_phase::ended;
                    else if (t->phase != touch_phase::began) t->phase = touch_phase::moved;
                }
                if (!(e.type == SDL_FINGERUP ? overlay_up(id, p) : overlay_move(id, p)))
                    with_scene([&](scene& s) {
                        if (e.type == SDL_FINGERUP) ui.release(s, id, p);
                        else ui.move(s, id, p);
                    });
                if (id == 0) in.set_pointer(p, e.type != SDL_FINGERUP);
                // Erased last, since the number has to stay taken until the overlays and the UI
                // have seen the release.
                if (e.type == SDL_FINGERUP) finger_ids_.erase(it);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here "which" is a device index, while in the removal event it is the instance ID
                // that controllers_ is keyed by.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                    // SDL also announces controllers that open() has already opened. Closing the
                    // second handle only drops the extra reference, and the first stays usable.
                    if (controllers_.contains(id)) SDL_GameControllerClose(c);
                    else {
                        controllers_[id] = c;
                        const char* n = SDL_GameControllerName(c);
                        debug_log::info(std::string("game controller connected: ") + (n ? n : "unnamed"));
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                    SDL_GameControllerClose(it->second);
                    controllers_.erase(it);
                    debug_log::info("game controller disconnected");
                    // Buttons held at the moment of unplugging would otherwise stay down; release
                    // skips those that are not held.
                    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) release("joystick button " + std::to_string(b));
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                std::string k = "joystick button " + std::to_string(e.cbutton.button);
                e.type == SDL_CONTROLLERBUTTONDOWN ? press(k) : release(k);
                break;
            }
            default: break;
        }
    }
    // The queue may end in mouse moves, with no later event to deliver them.
    flush_motion(rt, ui);
    in.set_touches(std::move(touches));
    if (accelerometer_) {
        float a[3] = {0, 0, 0};
        if (SDL_SensorGetData(accelerometer_, a, 3) == 0)
            in.set_acceleration(screen_acceleration(a, SDL_GetDisplayOrientation(SDL_GetWindowDisplayIndex(window_))));
    }
    update_axes(rt);
}

// Keys move horizontal_ and vertical_ gradually; sticks and triggers act at once and win only
// where they are pushed further than the keys' value. The pedals and the stick share the vertical
// axis.
void sdl_window::update_axes(runtime& rt) {
    input_state& in = rt.input();
    // The game's own frame time, not the wall clock's: a script at its fixed frame time steers
    // the same however long the frames take to draw.
    float dt = clamp(rt.time().unscaled_delta_time(), 0, 0.1f);
    auto held = [&](const char* k) { return held_.contains(k) ? 1.0f : 0.0f; };
    // Opposite keys cancel out. Right and D together make 2, which the clamp below brings back to
    // 1.
    float h_keys = held("right") + held("d") - held("left") - held("a");
    float v_keys = held("up") + held("w") - held("down") - held("s");
    horizontal_ = follow(horizontal_, clamp(h_keys, -1, 1), dt);
    vertical_ = follow(vertical_, clamp(v_keys, -1, 1), dt);
    // Controllers change these copies only, so a stick does not disturb the keys' own gliding
    // values.
    float h = horizontal_, v = vertical_;
    for (auto& [id, c] : controllers_) {
        float sx = stick(c, SDL_CONTROLLER_AXIS_LEFTX);
        // SDL's stick values grow downwards, so the sign is turned to make pushing forward
        // positive.
        float sy = -stick(c, SDL_CONTROLLER_AXIS_LEFTY);
        // The right trigger counts up and the left one down: fully right with half left gives 0.5.
        float pedals = stick(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - stick(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        if (std::fabs(sx) > std::fabs(h)) h = sx;
        float cv = std::fabs(pedals) > std::fabs(sy) ? pedals : sy;
        if (std::fabs(cv) > std::fabs(v)) v = cv;
    }
    in.set_axis("Horizontal", h);
    in.set_axis("Vertical", v);
    in.set_axis("Mouse X", mouse_delta_.x * mouse_axis_per_pixel);
    in.set_axis("Mouse Y", mouse_delta_.y * mouse_axis_per_pixel);
    in.set_axis("Mouse ScrollWheel", scroll_ * 0.1f);
    // Mouse and wheel are amounts per poll, so they start again from zero; left standing, they
    // would repeat in the next frame.
    mouse_delta_ = {};
    scroll_ = 0;
}

void sdl_window::present() { SDL_GL_SwapWindow(window_); }

// Carries out what the game asked for, then reports what the window really is. On the first call
// applied_width_ is 0, so nothing counts as a request and the window's own size goes to the
// application.
void sdl_window::apply(application& app) {
    int dw = 0, dh = 0;
    bool asked = app.screen_width() != applied_width_ || app.screen_height() != applied_height_ || app.full_screen() != applied_full_;
    if (asked && applied_width_ != 0 && fixed_size_) {
        debug_log::info("the offscreen window keeps its size of " + std::to_string(fixed_width_) + "x" +
                        std::to_string(fixed_height_) + " (asked for " + std::to_string(app.screen_width()) + "x" +
                        std::to_string(app.screen_height()) + (app.full_screen() ? ", full screen)" : ")"));
    } else if (asked && applied_width_ != 0) {
        // The game asked for another size or mode.
        SDL_SetWindowFullscreen(window_, app.full_screen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // The game asks in pixels but SDL sizes windows in its own units: at 2 pixels per unit a
        // width of 1600 becomes 800. The ratio is measured after the mode change above, and
        // neither side goes below 64 units.
        if (!app.full_screen()) {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            drawable_size(dw, dh);
            float ratio = ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
            SDL_SetWindowSize(window_, std::max(64, saturating_cast<int>(static_cast<float>(app.screen_width()) / ratio)),
                              std::max(64, saturating_cast<int>(static_cast<float>(app.screen_height()) / ratio)));
        }
        applied_full_ = app.full_screen();
    }
    // The facade reports the window as it is, so UI rectangles are laid out on real pixels.
    drawable_size(dw, dh);
    // Desktop full screen includes the plain full screen bit, so this one test covers both.
    bool full = !fixed_size_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // The window's flag decides on the first call and the offscreen window stays windowed;
    // otherwise the mode last asked for stands.
    if (applied_width_ == 0 || fixed_size_) applied_full_ = full;
    if (dw > 0 && dh > 0 && (dw != app.screen_width() || dh != app.screen_height() || applied_full_ != app.full_screen()))
        app.set_resolution(dw, dh, applied_full_);
    // Read from the application after the report above, so the next call compares its wishes with
    // what was settled here and does not take a resize by the player for a request.
    applied_width_ = app.screen_width();
    applied_height_ = app.screen_height();
    const float scale = ui_scale_for(dpi_, app.screen_width(), app.screen_height());
    // The scale and the density are set only when they differ, so an unchanged frame makes no
    // calls.
    if (scale != app.ui_scale()) app.set_ui_scale(scale);
    if (app.screen_dpi() != dpi_) app.set_screen_dpi(dpi_);
}

}  // namespace engine::gles
