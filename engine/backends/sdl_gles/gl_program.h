#pragma once
// Shader programs and textures, the small GL chores shared by the scene renderer and the UI painter.
#include <cstdint>
#include <string>

#include "engine/backends/sdl_gles/gl_api.h"

namespace engine::gles {

// Compiles and links; 0 with the compiler's words in error.
GLuint build_program(gl_api& gl, const char* vertex_source, const char* fragment_source, std::string& error);

// An RGBA or single-channel texture with mipmaps (RGBA) or plain linear filtering.
GLuint upload_texture(gl_api& gl, int width, int height, const std::uint8_t* pixels, bool single_channel, bool repeat);

}  // namespace engine::gles
