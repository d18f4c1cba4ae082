#include "engine/backends/sdl_gles/desktop_backend.h"

#include "engine/backends/sdl_gles/sdl_audio.h"
#include "engine/log.h"

namespace engine::gles {

std::unique_ptr<desktop_backend> start_desktop_backend(const window_options& options, std::string& why_not, bool with_sound) {
    auto b = std::make_unique<desktop_backend>();
    b->window = sdl_window::open(options, why_not);
    if (!b->window) return nullptr;
    sdl_window* w = b->window.get();
    b->renderer = gl_renderer::create([w](int& width, int& height) { w->drawable_size(width, height); }, why_not);
    if (!b->renderer) return nullptr;
    if (with_sound) b->sound = std::make_unique<sdl_audio>();
    else b->sound = std::make_unique<null_audio_device>();
    debug_log::info("window: " + w->name() + ", " + b->renderer->name() + ", sound: " + b->sound->name());
    return b;
}

}  // namespace engine::gles
