#pragma once
// How the drawn scene (a texture) reaches the window. Plainly, when it is smaller, it is drawn over
// the window scaled up. With the screen effects of engine/post_effects.h, a half-size bright pass is blurred into a
// glow (bloom), a half-size copy is blurred for a camera's blur, and one last pass puts the picture
// into the window with the glow added and the colour grade applied. None of the effects' programs
// or targets is made until a camera asks for an effect.
#include <string>

#include "engine/backends/sdl_gles/gl_api.h"
#include "engine/post_effects.h"

namespace engine::gles {

class gl_post_effects {
public:
    gl_post_effects() = default;
    gl_post_effects(const gl_post_effects&) = delete;
    gl_post_effects& operator=(const gl_post_effects&) = delete;
    ~gl_post_effects();

    // Draws the scene_width × scene_height picture into the window's framebuffer (width × height)
    // with the effects, from a texture made by render_texture. False (the caller blits plainly)
    // when a program fails.
    bool apply(gl_api& gl, GLuint picture, int scene_width, int scene_height, int width, int height,
               const post_effect_request& request);
    // Draws the picture scaled over the window's framebuffer: a software GL takes longer to blit
    // with filtering. False (the caller blits) when the program fails.
    bool present(gl_api& gl, GLuint picture, int width, int height);
    // Deletes and/or forgets the GL objects, as the renderer does with its own on a lost context.
    void visit_gl_objects(gl_api& gl, gl_visit how);

private:
    struct tex_target {
        GLuint fbo = 0, tex = 0;
        int width = 0, height = 0;
    };
    bool ensure_copy(gl_api& gl);
    bool ensure_programs(gl_api& gl);
    void ensure_target(gl_api& gl, tex_target& t, int width, int height);
    void release(tex_target& t);
    // Blurs a into a (through b) along x then y, the given times.
    void blur(gl_api& gl, tex_target& a, tex_target& b, float radius, int passes);
    void pass(gl_api& gl, GLuint program, tex_target* into, int width, int height);

    gl_api* gl_ = nullptr;  // for the destructor; the renderer's, which outlives this
    bool failed_ = false, copy_failed_ = false;
    GLuint vao_ = 0;
    GLuint bright_ = 0, blur_ = 0, copy_ = 0, final_ = 0;
    tex_target glow_a_, glow_b_, soft_a_, soft_b_;
};

}  // namespace engine::gles
