#pragma once
// The application facade: quitting, frame rate, quality, screen, outside addresses, screenshots.
// A window backend reads these requests; headless runs keep them as a record.
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct quality_settings {
    std::string name;
    int anti_aliasing = 0;      // samples, 0 = off
    bool shadows = false;
    float draw_distance = 300;  // metres
    // Fraction of the window's width and height the 3D picture is drawn at (the UI always at
    // full); on a dense screen the picture is also kept within render_scale × picture_dpi_at_full
    // dots per inch (see scene_scale in the renderer).
    float render_scale = 1;
    // Per-pixel sun highlights, lamps with highlights, detail textures; off: the sun per vertex and
    // lamps by distance and facing alone, for phones with little GPU to spare.
    bool per_pixel_lighting = true;
};

class application {
public:
    application();

    // Asks for the way out: the runtime takes its quit path (runtime::quit) at the end of the
    // frame, or the host does before running another. Safe to call from a signal handler.
    void quit() { quit_requested_.store(true); }
    bool quit_requested() const { return quit_requested_.load(); }
    // Takes back a request before the frame's end acts on it: for a checker that presses the
    // game's exit control to see it answer, and goes on.
    void withdraw_quit() { quit_requested_.store(false); }

    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }

    const std::vector<quality_settings>& quality_levels() const { return quality_levels_; }
    int quality_level() const { return quality_level_; }
    // Out-of-range levels are clamped to the table, with a warning.
    void set_quality_level(int level, bool apply_expensive_changes = true);
    const quality_settings& quality() const { return quality_levels_[static_cast<std::size_t>(quality_level_)]; }

    int screen_width() const { return width_; }
    int screen_height() const { return height_; }
    bool full_screen() const { return full_screen_; }
    void set_resolution(int width, int height, bool full_screen);
    void set_full_screen(bool on) { full_screen_ = on; }
    // Screen pixels per UI unit: the UI is laid out on the screen's size over this and drawn this
    // much larger, so controls keep their size in millimetres on dense phone screens. 1 on a
    // desktop; kept within 0.5..8.
    float ui_scale() const { return ui_scale_; }
    void set_ui_scale(float scale);
    // The screen's density in dots per inch as the window reports it; 0: unknown (a desktop
    // monitor, a headless run). The renderer bounds the 3D picture's density by it.
    float screen_dpi() const { return screen_dpi_; }
    void set_screen_dpi(float dpi) { screen_dpi_ = dpi > 0 && dpi < 100000 ? dpi : 0; }

    void open_url(std::string_view address);
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }

    // The mouse cursor as the window draws it: an image of the texture library (empty: the
    // system's arrow) with its hotspot in the image's pixels from the top left.
    void set_cursor(std::string_view image, float hotspot_x, float hotspot_y);
    const std::string& cursor_image() const { return cursor_image_; }
    float cursor_hotspot_x() const { return cursor_hotspot_x_; }
    float cursor_hotspot_y() const { return cursor_hotspot_y_; }
    // A locked cursor is hidden and held in the window; the mouse axes still report its movement.
    void set_cursor_locked(bool locked) { cursor_locked_ = locked; }
    bool cursor_locked() const { return cursor_locked_; }
    // Where the game keeps its files (the store, screenshots); "" when it has none (tests).
    const std::string& data_directory() const { return data_directory_; }
    void set_data_directory(std::string dir) { data_directory_ = std::move(dir); }

    void request_screenshot(std::string_view path) { screenshot_requests_.emplace_back(path); }
    std::vector<std::string> take_screenshot_requests() { return std::move(screenshot_requests_); }

private:
    std::atomic<bool> quit_requested_{false};
    static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the quit request");
    int target_frame_rate_ = 60;
    std::vector<quality_settings> quality_levels_;
    int quality_level_ = 1;
    int width_ = 1280, height_ = 720;
    bool full_screen_ = false;
    float ui_scale_ = 1;
    float screen_dpi_ = 0;
    std::vector<std::string> opened_urls_;
    std::string cursor_image_;
    float cursor_hotspot_x_ = 0, cursor_hotspot_y_ = 0;
    bool cursor_locked_ = false;
    std::vector<std::string> screenshot_requests_;
    std::string data_directory_;
};

}  // namespace engine
