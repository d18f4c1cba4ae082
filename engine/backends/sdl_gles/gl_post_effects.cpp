/*
 * Draws a scene texture into the window through full-screen passes that share one vertex array
 * without attributes. Programs are built on first use and targets when an effect first needs them
 * or the size changes; a failed build is remembered, so it is not retried until the GL objects are
 * forgotten. The copy program comes first, as its setup also makes the vertex array and stores the
 * GL table that release() and the destructor use. Depth test, blending, culling and scissor are
 * left disabled, so the caller must enable again what it needs.
 */
#include "engine/backends/sdl_gles/gl_post_effects.h"

#include <algorithm>

#include "engine/backends/sdl_gles/gl_program.h"
#include "engine/log.h"

namespace engine::gles {

namespace {

// One triangle over the whole screen, from the vertex number alone.
const char* screen_vertex = R"(#version 300 es
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Brightness is the strongest channel, so a pure blue light can glow too. With a threshold of 0.8,
// a pixel at 0.9 is halfway up the ramp and keeps half its colour; at 0.8 or below it turns black.
const char* bright_fragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_src;
uniform float u_threshold;
out vec4 o_color;
void main() {
    vec3 c = texture(u_src, v_uv).rgb;
    float l = max(c.r, max(c.g, c.b));
    o_color = vec4(c * smoothstep(u_threshold, 1.0, l), 1.0);
}
)";

const char* copy_fragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_src;
out vec4 o_color;
void main() { o_color = vec4(texture(u_src, v_uv).rgb, 1.0); }
)";

// Nine taps of a Gaussian along u_step.
const char* blur_fragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_src;
uniform vec2 u_step;
out vec4 o_color;
void main() {
    vec3 c = texture(u_src, v_uv).rgb * 0.227027;
    c += (texture(u_src, v_uv + u_step * 1.3846).rgb + texture(u_src, v_uv - u_step * 1.3846).rgb) * 0.316216;
    c += (texture(u_src, v_uv + u_step * 3.2308).rgb + texture(u_src, v_uv - u_step * 3.2308).rgb) * 0.070270;
    o_color = vec4(c, 1.0);
}
)";

// The glow is added before grading, so it is graded with the scene. u_blur only selects the soft
// picture; its strength was settled by the blur passes. Saturation 0 gives grey, and contrast
// pivots on 0.5: at 2.0, a value of 0.6 becomes 0.7.
const char* final_fragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_glow;
uniform sampler2D u_soft;
uniform float u_bloom;
uniform float u_blur;
uniform float u_grade;
uniform float u_saturation;
uniform float u_contrast;
uniform vec3 u_tint;
out vec4 o_color;
void main() {
    vec3 c = u_blur > 0.0 ? texture(u_soft, v_uv).rgb : texture(u_scene, v_uv).rgb;
    c += texture(u_glow, v_uv).rgb * u_bloom;
    if (u_grade > 0.0) {
        float l = dot(c, vec3(0.299, 0.587, 0.114));
        c = mix(vec3(l), c, u_saturation);
        c = (c - 0.5) * u_contrast + 0.5;
        c *= u_tint;
    }
    o_color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace

// gl_ is null when nothing was ever drawn, and then there is nothing to delete. Otherwise the
// context must still be current.
gl_post_effects::~gl_post_effects() {
    if (gl_) visit_gl_objects(*gl_, gl_visit::delete_and_forget);
}

void gl_post_effects::visit_gl_objects(gl_api& gl, gl_visit how) {
    const bool del = how != gl_visit::forget, forget = how != gl_visit::delete_only;
    for (tex_target* t : {&glow_a_, &glow_b_, &soft_a_, &soft_b_}) {
        if (del) {
            if (t->fbo) gl.DeleteFramebuffers(1, &t->fbo);
            if (t->tex) gl.DeleteTextures(1, &t->tex);
        }
        if (forget) *t = {};
    }
    for (GLuint* p : {&bright_, &blur_, &copy_, &final_}) {
        if (*p && del) gl.DeleteProgram(*p);
        if (forget) *p = 0;
    }
    if (vao_ && del) gl.DeleteVertexArrays(1, &vao_);
    // Clearing the failure flags lets a new context try the programs again.
    if (forget) vao_ = 0, failed_ = copy_failed_ = false;
}

// The flag keeps a broken shader from being compiled and logged anew on every frame.
bool gl_post_effects::ensure_copy(gl_api& gl) {
    if (copy_) return true;
    if (copy_failed_) return false;
    gl_ = &gl;
    std::string error;
    copy_ = build_program(gl, screen_vertex, copy_fragment, error);
    if (!copy_) {
        copy_failed_ = true;
        debug_log::error("the picture is blitted to the window: " + error);
        return false;
    }
    gl.UseProgram(copy_);
    gl.Uniform1i(gl.GetUniformLocation(copy_, "u_src"), 0);
    gl.GenVertexArrays(1, &vao_);
    return true;
}

// Each program is built only if the one before it succeeded, so error keeps the first failure and
// a nonzero final_ proves that all are there. Programs built before a failure keep their names for
// visit_gl_objects to delete.
bool gl_post_effects::ensure_programs(gl_api& gl) {
    if (failed_) return false;
    if (final_) return true;
    if (!ensure_copy(gl)) return false;
    std::string error;
    bright_ = build_program(gl, screen_vertex, bright_fragment, error);
    if (bright_) blur_ = build_program(gl, screen_vertex, blur_fragment, error);
    if (blur_) final_ = build_program(gl, screen_vertex, final_fragment, error);
    if (!final_) {
        failed_ = true;
        debug_log::error("screen effects are off: " + error);
        return false;
    }
    return true;
}

bool gl_post_effects::present(gl_api& gl, GLuint picture, int width, int height) {
    if (!ensure_copy(gl)) return false;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindVertexArray(vao_);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, picture);
    pass(gl, copy_, nullptr, width, height);
    gl.BindVertexArray(0);
    return true;
}

// Uses the stored gl_, so ensure_copy must have run before.
void gl_post_effects::release(tex_target& t) {
    if (t.fbo) gl_->DeleteFramebuffers(1, &t.fbo);
    if (t.tex) gl_->DeleteTextures(1, &t.tex);
    t = {};
}

// Keeps a target of the right size from frame to frame and rebuilds it otherwise. A new
// framebuffer is left bound, which does no harm because pass() binds its own.
void gl_post_effects::ensure_target(gl_api& gl, tex_target& t, int width, int height) {
    width = std::max(width, 1), height = std::max(height, 1);
    if (t.fbo && t.width == width && t.height == height) return;
    release(t);
    t.width = width, t.height = height;
    t.tex = render_texture(gl, width, height);
    gl.GenFramebuffers(1, &t.fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        debug_log::warning("the " + std::to_string(width) + "x" + std::to_string(height) + " effect target is incomplete");
}

// A null target means framebuffer 0, the window. The caller binds the source textures and sets the
// uniforms beforehand; the source must not be the target's own texture, as GL leaves reading and
// writing the same image undefined.
void gl_post_effects::pass(gl_api& gl, GLuint program, tex_target* into, int width, int height) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, into ? into->fbo : 0);
    gl.Viewport(0, 0, width, height);
    gl.UseProgram(program);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

// Each round goes a to b along x and back along y, so the result ends in a. The step is in texture
// coordinates: radius 2 on a 960 wide target is 2/960, or two texels. The shader's weights add up
// to about 1, so repeated rounds keep the brightness.
void gl_post_effects::blur(gl_api& gl, tex_target& a, tex_target& b, float radius, int passes) {
    // Uniform calls act on the program in use, so it is selected before the first step is set.
    gl.UseProgram(blur_);
    GLint step = gl.GetUniformLocation(blur_, "u_step");
    gl.Uniform1i(gl.GetUniformLocation(blur_, "u_src"), 0);
    gl.ActiveTexture(GL_TEXTURE0);
    for (int i = 0; i < passes; ++i) {
        gl.BindTexture(GL_TEXTURE_2D, a.tex);
        gl.Uniform2f(step, radius / static_cast<float>(a.width), 0);
        pass(gl, blur_, &b, b.width, b.height);
        gl.BindTexture(GL_TEXTURE_2D, b.tex);
        gl.Uniform2f(step, 0, radius / static_cast<float>(b.height));
        pass(gl, blur_, &a, a.width, a.height);
    }
}

bool gl_post_effects::apply(gl_api& gl, GLuint picture, int sw, int sh, int width, int height,
                            const post_effect_request& r) {
    if (!ensure_programs(gl)) return false;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindVertexArray(vao_);

    // A 1920x1080 scene is filtered at 960x540, a quarter of the pixels; the floor of 1 keeps tiny
    // scenes drawable.
    const int hw = std::max(sw / 2, 1), hh = std::max(sh / 2, 1);
    gl.ActiveTexture(GL_TEXTURE0);
    if (r.bloom) {
        ensure_target(gl, glow_a_, hw, hh);
        ensure_target(gl, glow_b_, hw, hh);
        gl.UseProgram(bright_);
        gl.Uniform1i(gl.GetUniformLocation(bright_, "u_src"), 0);
        // Kept below 1 because smoothstep is undefined when its two edges meet.
        gl.Uniform1f(gl.GetUniformLocation(bright_, "u_threshold"), std::clamp(r.bloom->threshold, 0.0f, 0.99f));
        gl.BindTexture(GL_TEXTURE_2D, picture);
        pass(gl, bright_, &glow_a_, hw, hh);
        blur(gl, glow_a_, glow_b_, 2.0f, 3);
    }
    if (r.blur) {
        ensure_target(gl, soft_a_, hw, hh);
        ensure_target(gl, soft_b_, hw, hh);
        gl.UseProgram(copy_);
        gl.Uniform1i(gl.GetUniformLocation(copy_, "u_src"), 0);
        gl.BindTexture(GL_TEXTURE_2D, picture);
        pass(gl, copy_, &soft_a_, hw, hh);
        // The clamped radius sets the spread; a radius of 0 samples the same point each time and
        // leaves just the half-size softness.
        blur(gl, soft_a_, soft_b_, std::clamp(r.blur->radius, 0.0f, 16.0f), 2);
    }

    gl.UseProgram(final_);
    auto u = [&](const char* n) { return gl.GetUniformLocation(final_, n); };
    gl.Uniform1i(u("u_scene"), 0);
    gl.Uniform1i(u("u_glow"), 1);
    gl.Uniform1i(u("u_soft"), 2);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, picture);
    gl.ActiveTexture(GL_TEXTURE1);
    // Without bloom or blur the picture stands in, so the sampler has a real texture; u_bloom at 0
    // and u_blur at 0 cancel its effect.
    gl.BindTexture(GL_TEXTURE_2D, r.bloom ? glow_a_.tex : picture);
    gl.ActiveTexture(GL_TEXTURE2);
    gl.BindTexture(GL_TEXTURE_2D, r.blur ? soft_a_.tex : picture);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Uniform1f(u("u_bloom"), r.bloom ? std::clamp(r.bloom->intensity, 0.0f, 4.0f) : 0.0f);
    gl.Uniform1f(u("u_blur"), r.blur ? 1.0f : 0.0f);
    gl.Uniform1f(u("u_grade"), r.grading ? 1.0f : 0.0f);
    // Supplies values for the uniforms when no grading is asked for; the shader ignores them while
    // u_grade is 0.
    const color_grading plain;
    const color_grading& g = r.grading ? *r.grading : plain;
    gl.Uniform1f(u("u_saturation"), std::clamp(g.saturation, 0.0f, 4.0f));
    gl.Uniform1f(u("u_contrast"), std::clamp(g.contrast, 0.0f, 4.0f));
    gl.Uniform3f(u("u_tint"), g.tint.r, g.tint.g, g.tint.b);
    // Goes to the window at its full size, so the scene is scaled here as well.
    pass(gl, final_, nullptr, width, height);
    gl.BindVertexArray(0);
    gl.UseProgram(0);
    return true;
}

}  // namespace engine::gles
