#pragma once
// Runs frames of a runtime through the window, renderer and sound seams: events in before the
// frame, then sound, drawing, the pictures the game asked for, and showing the frame. Losing focus
// or being minimised pauses the application (on_application_pause) and silences the sound.
#include <chrono>
#include <functional>
#include <string>

#include "engine/audio_device.h"
#include "engine/renderer.h"
#include "engine/ui_pointer.h"
#include "engine/window_system.h"

namespace engine {

class runtime;

class frame_host {
public:
    frame_host(runtime& rt, window_system& window, renderer& draw, audio_device& sound);

    void begin_frame();  // events into the coming frame
    void end_frame();    // after runtime::frame
    void frame(float dt);

    // Draws the current state again (the game does not step) and writes it as a PNG.
    bool capture(const std::string& png_path);

    bool inactive() const { return inactive_; }
    bool close_requested() const { return window_.close_requested(); }
    ui_pointer_router& pointer() { return pointer_; }
    window_system& window() { return window_; }
    renderer& drawing() { return renderer_; }
    audio_device& sound() { return sound_; }

    // Where the engine note's rpm comes from (the driven vehicle); unset or negative: no engine.
    std::function<float()> engine_rpm;
    // Fills in the driven vehicle's engine load, gear and tyre slip (after engine_rpm); unset: none.
    std::function<void(audio_frame&)> vehicle_sound;
    // The developer's frame-time overlay.
    void show_frame_overlay(bool on) { overlay_.shown = on; }
    const frame_overlay& overlay() const { return overlay_; }

private:
    void draw();

    runtime& rt_;
    window_system& window_;
    renderer& renderer_;
    audio_device& sound_;
    ui_pointer_router pointer_;
    audio_tracker tracker_;
    frame_overlay overlay_;
    bool inactive_ = false;
    std::chrono::steady_clock::time_point last_end_{};
};

}  // namespace engine
