#pragma once
// The SDL2 window with its OpenGL ES 3.0 context, and its events as the engine's input: keys by
// name ("a", "space", "left shift", "return", "f1"; mouse buttons "mouse 0".."mouse 2"; game
// controller buttons "joystick button 0"..), the axes "Horizontal", "Vertical" (arrows, WASD,
// the left stick, the triggers), "Mouse X", "Mouse Y", "Mouse ScrollWheel", touches from finger
// events, and UI pointer events from the mouse and from fingers. Controllers plug in and out
// while the game runs. The app's own life on a phone (SDL_APP_WILLENTERBACKGROUND and the rest)
// counts as minimised while in the background, and SDL_APP_TERMINATING as a close: the frame host
// then pauses and commits, or the run leaves through the quit path.
#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input_state.h"
#include "engine/screen_overlay.h"
#include "engine/window_system.h"

namespace engine::gles {

struct window_options {
    std::string title = "drivesim";
    int width = 1280, height = 720;
    bool full_screen = false;
    bool hidden = false;  // for tests and benchmarks: a real context, no window on the desktop
    float dpi = 0;        // the screen's density, dots per inch; 0: as SDL reports the display's
};

class sdl_window final : public window_system {
public:
    // Null, with the reason, when there is no display, no GL ES 3.0 context or SDL fails.
    // Without SDL_VIDEODRIVER set, SDL's offscreen and dummy drivers count as no display:
    // a window nobody can see is not what ./play is for.
    static std::unique_ptr<sdl_window> open(const window_options& options, std::string& why_not);
    ~sdl_window() override;

    void poll(runtime& rt, ui_pointer_router& ui) override;
    void present() override;
    void apply(application& app) override;
    bool close_requested() const override { return close_requested_; }
    bool minimised() const override { return minimised_ || in_background_; }
    bool focused() const override { return focused_; }
    std::string name() const override;

    void drawable_size(int& width, int& height) const;
    SDL_Window* handle() const { return window_; }
    // The key name the engine uses for an SDL key ("left shift", "[1]" on the keypad).
    static std::string key_name(SDL_Keycode key);
    // The same name for a key written out ("P", "Left Ctrl", "left ctrl"), so a script's key is
    // the key a player presses; a name SDL does not know is taken in lower case.
    static std::string key_name(const std::string& written);
    // The UI scale for a screen: the smallest controls (64 UI units) come out at least 7 mm at
    // its density, while the UI keeps at least 600 units across its shorter side; never below 1.
    // When the density is unknown (dpi 0 or less): 1, or smaller (down to 0.5) on a window under
    // the 1120x600 units the menus need.
    static float ui_scale_for(float dpi, int width, int height);
    // A phone's accelerometer (m/s² along the device's own axes, as SDL's sensor reports them: the
    // push against gravity, +9.81 upwards at rest) as the engine's device acceleration: in g along
    // the landscape screen's axes (x right, y up, z towards the player), -1 on the axis facing down.
    static vec3 screen_acceleration(const float device[3], SDL_DisplayOrientation orientation);
    float dpi() const { return dpi_; }
    int controllers() const { return static_cast<int>(controllers_.size()); }
    // A player's mouse and keys, put on SDL's own queue for the next poll: scripts and tests play
    // through the same path as a person. at is in drawable pixels, y up, like the UI's rectangles.
    enum class mouse_action { move, press, release };
    bool push_mouse(mouse_action action, vec2 at);
    // key is the engine's key name ("w", "up", "left shift"); false when SDL knows no such key.
    bool push_key(const std::string& key, bool down);
    // A finger, as a phone's touch screen gives it: SDL's normalised coordinates worked out from
    // at (drawable pixels, y up). finger is the screen's own number for it.
    enum class finger_action { down, move, up };
    bool push_finger(finger_action action, SDL_FingerID finger, vec2 at);
    // The app's life on a phone, as the system tells it: background pushes SDL_APP_WILLENTERBACKGROUND
    // then SDL_APP_DIDENTERBACKGROUND, foreground the two foreground events, terminate
    // SDL_APP_TERMINATING.
    enum class app_event { background, foreground, terminate };
    bool push_app_event(app_event event);
    bool in_background() const { return in_background_; }
    // Layers that see mouse and finger presses before the UI; may be null. Must outlive polling.
    void set_overlays(const screen_overlays* overlays) { overlays_ = overlays; }
    // Called from poll when SDL says the GL context was lost and made anew (SDL_RENDER_DEVICE_RESET:
    // a phone's app back from the background), so the renderer builds its objects again.
    void set_context_lost_handler(std::function<void()> handler) { on_context_lost_ = std::move(handler); }
    // Puts that event on SDL's queue for the next poll, as SDL itself would.
    bool push_context_lost();

private:
    sdl_window() = default;
    vec2 to_screen(int x, int y) const;  // window coordinates to drawable pixels, y up
    // Drawable pixels per window coordinate on each axis, and the drawable's height.
    void pixel_scale(float& sx, float& sy, int& drawable_height) const;
    void flush_motion(runtime& rt, ui_pointer_router& ui);
    void release_all(input_state& in);
    void update_axes(runtime& rt);
    // True when an overlay took the event, and the UI must not see it.
    bool overlay_down(int pointer, vec2 p);
    bool overlay_move(int pointer, vec2 p);
    bool overlay_up(int pointer, vec2 p);
    bool overlay_blocks() const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // SDL's offscreen driver draws into a pbuffer of the first size, whatever the window is told.
    bool fixed_size_ = false;
    int fixed_width_ = 0, fixed_height_ = 0;
    bool close_requested_ = false, minimised_ = false, focused_ = true;
    bool in_background_ = false;  // between entering the background and coming back
    float dpi_ = 0;  // the screen's density; 0: unknown
    // What the facade said when it was last applied or updated from the window.
    int applied_width_ = 0, applied_height_ = 0;
    bool applied_full_ = false;
    std::set<std::string> held_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    SDL_Sensor* accelerometer_ = nullptr;  // a phone's, for tilt steering; none on most desktops
    std::map<SDL_FingerID, int> finger_ids_;
    int next_finger_id_ = 0;
    bool motion_pending_ = false;
    vec2 motion_at_{};
    vec2 mouse_delta_{};
    float scroll_ = 0;
    bool mouse_held_ = false;
    float horizontal_ = 0, vertical_ = 0;
    const screen_overlays* overlays_ = nullptr;
    std::map<int, screen_overlay*> overlay_pointers_;  // pointers whose press an overlay took
    std::function<void()> on_context_lost_;
};

}  // namespace engine::gles
