/*
 * Fills the table of GL function pointers by asking SDL for each listed name with "gl" in front,
 * and reports the first one it cannot get.
 */
#include "engine/backends/sdl_gles/gl_api.h"

#include <SDL.h>

namespace engine::gles {

bool gl_api::load(std::string& missing) {
#define DRIVESIM_GL_LOAD(name)                                                              \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));             \
    if (!name) {                                                                            \
        missing = "gl" #name;                                                               \
        return false;                                                                       \
    }
    // Loading stops at the first failure, leaving later pointers as they were.
    DRIVESIM_GL_FUNCTIONS(DRIVESIM_GL_LOAD)
#undef DRIVESIM_GL_LOAD
    return true;
}

}  // namespace engine::gles
