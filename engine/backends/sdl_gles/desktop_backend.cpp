#include "engine/backends/sdl_gles/desktop_backend.h"

#include "engine/backends/sdl_gles/sdl_audio.h"
#include "engine/log.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>

// Mesa's drivers keep a few allocations to the end of the process and are unloaded before the
// leak checker looks, so it cannot even say whose they are. Keeping them loaded lets these
// suppressions name them; the game's own leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libEGL\nleak:libGLESv2\nleak:libglapi.so\nleak:libLLVM\nleak:libgbm.so\n"
           "leak:libdrm\nleak:libX11\nleak:libxcb\nleak:libwayland\nleak:libxkbcommon\nleak:libdecor\n"
           "leak:libdbus-1.so\nleak:libasound.so\nleak:libpulse\n";
}

namespace {
constexpr const char* pinned[] = {"/dri/", "libEGL", "libGLESv2", "libglapi", "libLLVM", "libgbm", "libwayland",
                                  "libxkbcommon", "libdecor", "libX11"};
void keep_gl_driver_loaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (!name || !*name) return 0;
            for (const char* p : pinned)
                if (std::strstr(name, p)) {
                    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            return 0;
        },
        nullptr);
}
}  // namespace
#endif

namespace engine::gles {

std::unique_ptr<desktop_backend> start_desktop_backend(const window_options& options, std::string& why_not, bool with_sound) {
#if defined(__GLIBC__)
    // A software GL allocates and frees megabytes of vertex and bin data every frame; left to
    // glibc, the heap shrinks back to the system after each and faults its pages in again on the
    // next, a few milliseconds a frame. Keep freed memory for reuse.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
#endif
    auto b = std::make_unique<desktop_backend>();
    b->window = sdl_window::open(options, why_not);
    if (!b->window) return nullptr;
    sdl_window* w = b->window.get();
    b->renderer = gl_renderer::create([w](int& width, int& height) { w->drawable_size(width, height); }, why_not);
    if (!b->renderer) return nullptr;
#if defined(__SANITIZE_ADDRESS__)
    keep_gl_driver_loaded();
#endif
    gl_renderer* r = b->renderer.get();
    b->window->set_context_lost_handler([r] { r->context_lost(); });
    b->window->set_overlays(&b->overlays);
    b->renderer->set_overlays(&b->overlays);
    if (with_sound) b->sound = std::make_unique<sdl_audio>();
    else b->sound = std::make_unique<null_audio_device>();
    debug_log::info("window: " + w->name() + ", " + b->renderer->name() + ", sound: " + b->sound->name());
    return b;
}

}  // namespace engine::gles
