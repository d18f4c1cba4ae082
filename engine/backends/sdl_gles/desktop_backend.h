#pragma once
// The desktop backend in one piece: the SDL window with its GL ES context, the renderer drawing
// into it, and the sound (silent when there is no device).
#include <memory>
#include <string>

#include "engine/audio_device.h"
#include "engine/backends/sdl_gles/gl_renderer.h"
#include "engine/backends/sdl_gles/sdl_window.h"

namespace engine::gles {

struct desktop_backend {
    std::unique_ptr<sdl_window> window;   // made first, gone last: the renderer needs its context
    std::unique_ptr<gl_renderer> renderer;
    std::unique_ptr<audio_device> sound;
    // Drawn over the UI and seeing pointer presses first, bottom first (ads, driving controls).
    screen_overlays overlays;
};

// Null, with the reason, when no window can be had (no display, no GL ES 3.0, no font).
std::unique_ptr<desktop_backend> start_desktop_backend(const window_options& options, std::string& why_not,
                                                       bool with_sound = true);

}  // namespace engine::gles
