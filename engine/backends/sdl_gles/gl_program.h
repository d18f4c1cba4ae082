#pragma once
// Shader programs and textures, the small GL chores shared by the scene renderer and the UI painter.
#include <cstdint>
#include <string>

#include "engine/backends/sdl_gles/gl_api.h"

namespace engine::gles {

// Compiles and links; 0 with the compiler's words in error. With a cache folder set, a program
// built once is kept there as the driver's binary and loaded from it next time (no compile); a
// binary the driver refuses (another driver, a changed source) is removed and the program built
// from its sources again.
GLuint build_program(gl_api& gl, const char* vertex_source, const char* fragment_source, std::string& error);

// The folder for program binaries ("" keeps none). Set before the renderer is made.
void set_program_cache_dir(std::string dir);
const std::string& program_cache_dir();
// The cache file of a program's sources for this driver.
std::string program_cache_file(gl_api& gl, const char* vertex_source, const char* fragment_source);

// An RGBA or single-channel texture with mipmaps (RGBA) or plain linear filtering.
GLuint upload_texture(gl_api& gl, int width, int height, const std::uint8_t* pixels, bool single_channel, bool repeat);
// An empty RGBA texture to draw into and sample from: linear filtering, no mipmaps, clamped edges.
GLuint render_texture(gl_api& gl, int width, int height);
// Two floats as the half floats GLSL's unpackHalf2x16 reads back: `low` in the low 16 bits.
// Beyond a half's range a value is held at its largest; NaN stays NaN.
std::uint32_t pack_halves(float low, float high);

}  // namespace engine::gles
