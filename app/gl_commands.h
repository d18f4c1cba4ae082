#pragma once
// The runner's commands for the renderer in the window (headless: a failed check):
//   gl lose-context        the GL context lost as a phone's may be in the background: every GL
//                          object is deleted and SDL_RENDER_DEVICE_RESET queued for the next
//                          frame, whose renderer builds its programs, buffers and textures again
//   expect gl-rebuilds N   times the renderer has built them again in this run
namespace engine::gles {
struct desktop_backend;
}

namespace app {

void register_gl_commands();
// The window's backend while a window runs the script, else null.
void set_gl_command_backend(engine::gles::desktop_backend* backend);

}  // namespace app
