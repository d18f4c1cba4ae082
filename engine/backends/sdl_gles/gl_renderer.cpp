/*
 * Draws one frame of the engine's active scene and its UI through OpenGL ES 3. draw() brings the
 * targets and programs up to date, renders the shadow map and then each camera into an offscreen
 * scene target, and last puts that picture and the UI on the window. Both the shadow pass and the
 * cameras flatten their meshes into the shared instances_ list, upload it once and then step
 * through it in the same order with instanced draws. Lit programs and size-dependent targets are
 * made when first needed; the rest comes from create_gl_objects(), which runs again after a lost
 * context. Every GL call goes through gl_, so it has to be loaded before anything else runs.
 */
#include "engine/backends/sdl_gles/gl_renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "engine/backends/sdl_gles/gl_program.h"
#include "engine/backends/sdl_gles/primitive_mesh.h"
#include "engine/data_file.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/save_notice.h"
#include "engine/texture_library.h"
#include "engine/trail_renderer.h"
#include "engine/ui_pointer.h"
#include "engine/world_textures.h"

namespace engine::gles {

namespace {


// Both lit programs share these sources; "CHEAP" (the low quality levels) lights by the sun per
// vertex, samples one texture (two where a surface glows) and lights up to three lamps by distance
// and facing alone, without highlights. A software GL loads a table row picked by a per-copy
// index one pixel (or vertex) at a time, so the cheap program's lamps come with each copy, worked
// out beforehand (cheap_lamp_of), and go on, flat, to the pixels.
const char* lit_lamps = R"(
uniform vec4 u_light_pos[LIGHT_TABLE];
uniform vec4 u_light_color[LIGHT_TABLE];
uniform vec4 u_light_dir[LIGHT_TABLE];
// One lamp's light at p, facing n. No branches and no square root: a software GL runs both
// sides of a branch for a whole block of pixels anyway. The edge fade is the full program's, by
// squared distance.
vec3 cheap_lamp(vec4 a, vec4 b, vec3 c, vec3 p, vec3 n) {
    vec3 d = a.xyz - p;
    float d2 = max(dot(d, d), 1e-6);
    float x2 = d2 * a.w;
    float inv = inversesqrt(d2);
    float atten = clamp((1.0 - x2) * 2.5, 0.0, 1.0) / (1.0 + 25.0 * x2);
    atten *= smoothstep(b.w, mix(b.w, 1.0, 0.3), dot(-d, c) * inv);
    return b.rgb * (max(dot(n, d), 0.0) * inv * atten);
}
)";

// No #version line here: build_lit() puts it in front together with the defines that choose the
// variant. The normal is divided by the squared scales before the model matrix multiplies it, so a
// copy stretched by 2 along x gets its x normal halved (1 / 4 * 2), as the inverse transpose
// would. With metres per tile set, a road 100 long at 5 metres a tile runs from 0 to 20 in texture
// coordinates. Attributes 11 and 12 hold lamps or table rows depending on the variant, which
// point_instances() has to match.
const char* lit_vertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_uv_shade;  // the shade darkens parts of a mesh (a wheel's rubber)
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
// Each copy's surface comes with it, so meshes of one shape and textures share a draw whatever
// their colours and lights: changing uniforms between draws is what costs most on a phone's driver.
layout(location = 8) in vec4 a_albedo;
layout(location = 9) in vec4 a_emission;  // rgb, gloss
layout(location = 10) in vec4 a_surface;  // metal, main and detail texture scales, metres per texture tile
#if defined(CHEAP) && !defined(SUN_ONLY)
// Each lamp in one form for every kind: position and 1/range² (a directional lamp is a point far
// away without falloff), then as half floats its colour and cone edge, and the cone's axis (a
// point lamp's cone takes in everything). Sixteen attributes in all, as every phone's GL takes.
layout(location = 11) in vec4 a_lamp_at0;
layout(location = 12) in vec4 a_lamp_at1;
layout(location = 13) in vec4 a_lamp_at2;
layout(location = 14) in uvec4 a_lamp_look0;
layout(location = 15) in uvec4 a_lamp_look1;
layout(location = 3) in uvec4 a_lamp_look2;
#else
layout(location = 11) in vec4 a_lights0;  // rows of the light table, -1 past the last
layout(location = 12) in vec4 a_lights1;
#endif
flat out vec4 v_albedo;
flat out vec4 v_emission;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out float v_shade;
// The cheap programs pass on no more than the fifteen rows every phone's GL takes.
#ifndef CHEAP
flat out vec4 v_surface;
flat out vec4 v_lights0;
flat out vec4 v_lights1;
uniform mat4 u_shadow_mat;
out vec4 v_shadow;
#endif
#ifdef CHEAP
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
out vec3 v_light;
flat out vec4 v_lamp_a[CHEAP_LAMPS];
flat out vec4 v_lamp_b[CHEAP_LAMPS];
flat out vec3 v_lamp_c[CHEAP_LAMPS];
#endif
#ifdef SUN_ONLY
uniform vec3 u_eye;
out vec3 v_to_eye;
#endif
void main() {
    // Each copy's model matrix comes as attributes (a trail's are constant: the identity).
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    // Rotation times scale: the inverse transpose is the matrix itself over the squared scales.
    vec3 squared = vec3(dot(a_model0.xyz, a_model0.xyz), dot(a_model1.xyz, a_model1.xyz), dot(a_model2.xyz, a_model2.xyz));
    vec3 normal = mat3(model) * (a_normal / max(squared, vec3(1e-12)));
    vec4 w = model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = normal;
    v_uv = a_uv_shade.xy;
    v_albedo = a_albedo;
    v_emission = a_emission;
    float uv_meters = a_surface.w;
    if (uv_meters > 0.0) {
        // Metres across each face from its lower corner, whatever the object's scale: a long
        // road or a tall wall repeats its texture instead of stretching it.
        vec3 size = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
        vec3 p = (a_pos + 0.5) * size;
        vec3 n = abs(a_normal);
        v_uv = (n.y > 0.5 ? p.xz : n.x > 0.5 ? p.zy : p.xy) / uv_meters;
    }
    v_shade = a_uv_shade.z;
#ifdef CHEAP
    // Faces are flat, so the sun per vertex is the sun per pixel.
    v_light = u_ambient + u_sun_color * max(dot(normalize(normal), -u_sun_dir), 0.0);
    // Texture scale by vertex: a pixel's inputs stay within what every phone's GL passes on.
    v_uv *= a_surface.y;
#ifndef SUN_ONLY
    v_lamp_a[0] = a_lamp_at0, v_lamp_a[1] = a_lamp_at1, v_lamp_a[2] = a_lamp_at2;
    uvec4 look[CHEAP_LAMPS] = uvec4[CHEAP_LAMPS](a_lamp_look0, a_lamp_look1, a_lamp_look2);
    for (int k = 0; k < CHEAP_LAMPS; ++k) {
        v_lamp_b[k] = vec4(unpackHalf2x16(look[k].x), unpackHalf2x16(look[k].y));
        v_lamp_c[k] = vec3(unpackHalf2x16(look[k].z), unpackHalf2x16(look[k].w).x);
    }
#endif
#else
    v_surface = a_surface;
    v_lights0 = a_lights0;
    v_lights1 = a_lights1;
    v_shadow = u_shadow_mat * w;
#endif
#ifdef SUN_ONLY
    // No lamp reaches these copies: shade per vertex, and a pixel only reads its texture and
    // its distance for the fog (linear across a face, where the distance itself is not).
    v_light *= a_uv_shade.z;
    v_to_eye = u_eye - w.xyz;
#endif
    gl_Position = u_view_proj * w;
}
)";

const char* lit_fragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in float v_shade;
flat in vec4 v_albedo;
flat in vec4 v_emission;
#ifndef CHEAP
in vec4 v_shadow;
flat in vec4 v_surface;
flat in vec4 v_lights0;
flat in vec4 v_lights1;
#endif
uniform sampler2D u_main;
uniform sampler2D u_detail;
uniform sampler2D u_emission_map;
uniform vec3 u_eye;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_on;
uniform float u_shadow_texel;
uniform vec4 u_fog;
out vec4 o_color;

#ifndef CHEAP
float sun_visibility(float ndl) {
    if (u_shadow_on < 0.5) return 1.0;
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - ndl);
    float s = 0.0;
    s += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, -0.5) * u_shadow_texel, p.z - bias));
    s += texture(u_shadow_map, vec3(p.xy + vec2(0.5, -0.5) * u_shadow_texel, p.z - bias));
    s += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, 0.5) * u_shadow_texel, p.z - bias));
    s += texture(u_shadow_map, vec3(p.xy + vec2(0.5, 0.5) * u_shadow_texel, p.z - bias));
    return mix(0.35, 1.0, s * 0.25);
}

// A point or spot lamp's share at this pixel (0 out of its reach, before any other work: most of
// a long road is, for most of its lamps) and the way to it.
float lamp_falloff(vec4 lp, vec4 lc, vec4 ld, out vec3 dir) {
    vec3 d = lp.xyz - v_world;
    float range = max(lp.w, 1e-4);
    dir = vec3(0.0);
    if (dot(d, d) >= range * range) return 0.0;
    float dist = length(d);
    dir = d / max(dist, 1e-4);
    float x = dist / range;
    float atten = clamp((1.0 - x) * 5.0, 0.0, 1.0) / (1.0 + 25.0 * x * x);
    if (lc.w > 1.5) atten *= smoothstep(ld.w, mix(ld.w, 1.0, 0.3), dot(-dir, ld.xyz));
    return atten;
}

vec3 light_term(vec3 n, vec3 l, vec3 v, vec3 diffuse, vec3 spec, float e) {
    float ndl = max(dot(n, l), 0.0);
    if (ndl <= 0.0) return vec3(0.0);
    vec3 h = normalize(l + v);
    float sp = pow(max(dot(n, h), 0.0), e) * (e + 8.0) / 25.0 * v_emission.w;
    return (diffuse + spec * sp) * ndl;
}
#endif

// The cheap programs' glow: a plain one's surfaces have no emission map, only a colour. Their
// texture coordinates come scaled.
vec3 emission() {
#ifdef PLAIN
    return v_emission.rgb;
#else
    if (v_emission.rgb == vec3(0.0)) return vec3(0.0);
    return v_emission.rgb * texture(u_emission_map, v_uv).rgb;
#endif
}

#ifdef SUN_ONLY
in vec3 v_light;
in vec3 v_to_eye;
void main() {
    vec4 base = v_albedo * texture(u_main, v_uv);
    vec3 c = base.rgb * v_light;
    c += emission();
    if (u_fog.w > 0.0) c = mix(c, u_fog.rgb, smoothstep(u_fog.w * 0.6, u_fog.w, length(v_to_eye)));
    o_color = vec4(c, base.a);
}
#elif defined(CHEAP)
in vec3 v_light;
flat in vec4 v_lamp_a[CHEAP_LAMPS];
flat in vec4 v_lamp_b[CHEAP_LAMPS];
flat in vec3 v_lamp_c[CHEAP_LAMPS];
void main() {
    vec4 base = v_albedo * texture(u_main, v_uv);
    base.rgb *= v_shade;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 lit = v_light;
    for (int k = 0; k < CHEAP_LAMPS; ++k) lit += cheap_lamp(v_lamp_a[k], v_lamp_b[k], v_lamp_c[k], v_world, n);
    vec3 c = base.rgb * lit;
    c += emission();
    if (u_fog.w > 0.0) c = mix(c, u_fog.rgb, smoothstep(u_fog.w * 0.6, u_fog.w, length(u_eye - v_world)));
    o_color = vec4(c, base.a);
}
#else
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = v_albedo * texture(u_main, v_uv * v_surface.y);
    base.rgb *= texture(u_detail, v_uv * v_surface.z).rgb * 2.0 * v_shade;
    vec3 v = normalize(u_eye - v_world);
    float metal = v_surface.x;
    vec3 diffuse = base.rgb * (1.0 - 0.85 * metal);
    vec3 spec = mix(vec3(0.04), base.rgb, metal);
    float e = exp2(1.0 + v_emission.w * 10.0);
    vec3 c = diffuse * u_ambient + spec * u_ambient * metal * 0.5;
    vec3 l = -u_sun_dir;
    c += light_term(n, l, v, diffuse, spec, e) * u_sun_color * sun_visibility(max(dot(n, l), 0.0));
    for (int k = 0; k < 8; ++k) {
        int i = int(k < 4 ? v_lights0[k] : v_lights1[k - 4]);
        if (i < 0) break;
        vec4 lp = u_light_pos[i];
        vec4 lc = u_light_color[i];
        vec4 ld = u_light_dir[i];
        vec3 dir;
        float atten = 1.0;
        if (lc.w < 0.5) {
            dir = -ld.xyz;
        } else {
            atten = lamp_falloff(lp, lc, ld, dir);
            if (atten <= 0.0) continue;
        }
        c += light_term(n, dir, v, diffuse, spec, e) * lc.rgb * atten;
    }
    c += v_emission.rgb * texture(u_emission_map, v_uv * v_surface.y).rgb;
    if (u_fog.w > 0.0) {
        float dist = length(u_eye - v_world);
        c = mix(c, u_fog.rgb, smoothstep(u_fog.w * 0.6, u_fog.w, dist));
    }
    o_color = vec4(c, base.a);
}
#endif
)";

// The sky behind a camera that asks for one: from its background colour at the horizon (the fog
// colour, so the distance fades into it) up to a deeper zenith, the sun's disc and glow where the
// sun light comes from, and a few stars when that light is weak.
const char* sky_vertex = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
uniform mat4 u_inv_view_proj;
uniform vec3 u_eye;
// The way to the far plane from the eye, before its divide: linear across the screen, so it is
// worked out at the corners and only normalised per pixel.
out vec3 v_dir;
void main() {
    vec4 far_point = u_inv_view_proj * vec4(a_corner, 1.0, 1.0);
    v_dir = far_point.xyz - u_eye * far_point.w;
    gl_Position = vec4(a_corner, 1.0, 1.0);
}
)";

// A star needs its cell's hash at 0.996 or above, so about four cells in a thousand have one, and
// they show only when the sun's strength is under 0.3. u_sun_color arrives already multiplied by
// the strength, so it is divided out again here, with a floor so that a strength of zero does not
// divide by zero. Three factors of s32 make the 96th power, the tight glow round the disc.
const char* sky_fragment = R"(#version 300 es
precision highp float;
in vec3 v_dir;
uniform vec3 u_horizon;
uniform vec3 u_to_sun;
uniform vec3 u_sun_color;
uniform float u_sun_strength;
out vec4 o_color;
float star(vec3 d) {
    vec3 p = d * 420.0;
    vec3 cell = floor(p);
    float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    if (h < 0.996) return 0.0;
    // A point in the middle of a few cells, not the whole cell.
    return 1.0 - smoothstep(0.08, 0.22, length(fract(p) - 0.5));
}
void main() {
    vec3 d = normalize(v_dir);
    float up = max(d.y, 0.0);
    vec3 zenith = u_horizon * vec3(0.45, 0.62, 0.92);
    vec3 c = mix(u_horizon, zenith, pow(up, 0.6));
    c = mix(c, u_horizon * 0.92, clamp(-d.y * 4.0, 0.0, 1.0));
    float day = clamp(u_sun_strength, 0.0, 1.0);
    float s = max(dot(d, u_to_sun), 0.0);
    vec3 sun = u_sun_color / max(u_sun_strength, 1e-3);
    // Powers by squaring: a software GL's pow() is an exp and a log per pixel.
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    c += sun * (s32 * s32 * s32 * 0.35 + s8 * 0.10) * (0.3 + 0.7 * day);
    c = mix(c, mix(vec3(0.85, 0.88, 0.95), vec3(1.0, 0.97, 0.88), day), smoothstep(0.99955, 0.9998, s));
    if (day < 0.3 && d.y > 0.08) c += vec3(0.75) * star(d) * (1.0 - day / 0.3);
    o_color = vec4(c, 1.0);
}
)";

// The positions and model matrices sit at the same attribute locations as in the lit shader, so
// the shadow pass can draw with the shapes' existing vertex arrays. Moving a location here means
// moving it there and in point_instances() too.
const char* depth_vertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_mvp;  // the light's view and projection; each copy brings its model matrix
void main() { gl_Position = u_mvp * mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_pos, 1.0); }
)";

// Nothing to output: the shadow framebuffer has a depth texture and no colour, and depth is
// written without the shader's help.
const char* depth_fragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// build_lit() looks all of these up in every variant. A variant that has no use for one gets
// location -1, and GL ignores a uniform set at -1, so draw_camera() can set the same list on each
// program without asking which it is. A uniform added to the shaders has to be named here before
// draw_camera() can reach it.
constexpr const char* lit_uniform_names[] = {
    "u_view_proj", "u_shadow_mat", "u_main", "u_detail", "u_eye", "u_sun_dir", "u_sun_color", "u_ambient",
    "u_light_pos", "u_light_color", "u_light_dir", "u_shadow_map", "u_shadow_on", "u_shadow_texel", "u_fog",
    "u_emission_map"};

// What the lit programs need from a material, with the values a mesh without a material is drawn
// with.
struct surface {
    color albedo{0.8f, 0.8f, 0.8f, 1};
    color emission{};
    float gloss = 0.5f, metal = 0;
    // Names in the texture library. An empty or unknown one falls back to the plain white or grey
    // texture in texture().
    std::string main_texture, detail_texture, emission_texture;
    float main_scale = 1, detail_scale = 1;
    float uv_meters = 0;  // 0: the mesh's own texture coordinates
    // Sends the mesh to the blended pass, and keeps it from casting a shadow.
    bool transparent = false;
};

// Channel by channel, alpha included, so two half-transparent tints give a quarter.
color times(color a, color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Turns a material's properties into a surface; a null material gives the defaults. The colours,
// the gloss and the two scales are read only when the property exists, so that the defaults above
// stay in place otherwise. draw_camera() and shadow_pass() keep the result per material for the
// length of their run, because the string lookups would add up if done per mesh.
surface surface_of(const material* m) {
    surface s;
    if (!m) return s;
    if (m->has_property("_Color")) s.albedo = m->get_color("_Color");
    else if (m->has_property("_DiffuseColor")) s.albedo = m->get_color("_DiffuseColor");
    // The tint multiplies whichever base colour was found, alpha too, and has to come before the
    // transparency test that reads the product.
    if (m->has_property("_TintColor")) s.albedo = times(s.albedo, m->get_color("_TintColor"));
    // Only an alpha strictly between 0 and 0.999 counts as see-through. Alpha 0.5 is blended;
    // 0.9995 and also 0 are drawn solid, with the next line setting their alpha to 1.
    s.transparent = s.albedo.a > 0 && s.albedo.a < 0.999f;
    if (!s.transparent) s.albedo.a = 1;
    if (m->has_property("_EmissionColor")) s.emission = m->get_color("_EmissionColor");
    if (m->has_property("_Glossiness")) s.gloss = clamp01(m->get_float("_Glossiness"));
    s.metal = clamp01(m->get_float("_Metallic"));
    s.main_texture = m->get_texture("_MainTex");
    s.detail_texture = m->get_texture("_DetailAlbedoMap");
    s.emission_texture = m->get_texture("_EmissionMap");
    // Held at zero or above, because the vertex shader takes any positive value as metres per tile
    // and zero as the mesh's own coordinates.
    s.uv_meters = std::max(m->get_float("_UVMeters"), 0.0f);
    if (m->has_property("_MainTex_Scale")) s.main_scale = m->get_float("_MainTex_Scale");
    if (m->has_property("_DetailAlbedoMap_Scale")) s.detail_scale = m->get_float("_DetailAlbedoMap_Scale");
    return s;
}

// Brightens or dims the colour and leaves alpha alone, as a light's strength has nothing to do
// with coverage.
color scaled(color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A shape number no primitive has (a scene's typo) draws as a box, said once per number.
mesh_kind known_shape(mesh_kind k) {
    // The test is on the number, so it relies on box being the first primitive and wheel the last,
    // with no gaps between. A new primitive has to go inside that range and into the loop in
    // create_gl_objects() as well.
    const int n = static_cast<int>(k);
    if (n >= static_cast<int>(mesh_kind::box) && n <= static_cast<int>(mesh_kind::wheel)) return k;
    // Kept for the life of the process: mesh_key() comes through here for every mesh in every
    // frame, and the log would fill up without it.
    static std::set<int> told;
    if (told.insert(n).second) debug_log::warning("mesh " + std::to_string(n) + " is no primitive shape; drawn as a box");
    return mesh_kind::box;
}

// The vertex buffers of a shape: the full one, and for round shapes a coarse one.
int mesh_key(mesh_kind k, bool coarse) {
    // Resolved first, so that the key always names buffers that create_gl_objects() has built.
    // Each shape owns two keys: shape number 3 would have 6 for its full buffers and 7 for its
    // coarse ones. A shape without round parts gets the even key whatever is asked, since no
    // coarse buffers exist for it.
    k = known_shape(k);
    return static_cast<int>(k) * 2 + (coarse && has_round_parts(k) ? 1 : 0);
}

// A copy's box: its unit cube scaled and turned, which every primitive fits in. A long road or
// the ground is reached by the lamps that stand by it, not by every lamp within its bounding sphere.
struct box_frame {
    // Borrowed, not copied: a box_frame is good only as long as the mesh view it was made from.
    const mesh_view* mesh;
    std::array<vec3, 3> axis;  // unit length
    std::array<float, 3> size;
    bool flat = false;  // scaled to nothing along an axis: measured by its sphere
};

// Sends the three unit axes through the world matrix; the length of each result is the box's size
// along that axis and the rest is its direction.
box_frame box_of(const mesh_view& m) {
    box_frame b{&m, {}, {}};
    const vec3 units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        vec3 a = transform_direction(m.world, units[i]);
        b.size[i] = length(a);
        // An axis shrunk to nothing has no direction, and dividing by its length would fill the
        // frame with infinities. It is left at zero and flagged, so box_distance() does not use
        // it.
        if (b.size[i] < 1e-6f) b.flat = true;
        else b.axis[i] = a * (1 / b.size[i]);
    }
    return b;
}

// How far a point is from the box.
float box_distance(const box_frame& b, vec3 p) {
    // Measured from the mesh's centre, so each dot product below is the point's coordinate along
    // one box axis.
    const vec3 v = p - b.mesh->center;
    if (b.flat) return std::max(length(v) - b.mesh->radius, 0.0f);
    float outside = 0;
    for (int i = 0; i < 3; ++i) {
        // How far the point is beyond the face on this axis, zero if it lies between the two
        // faces. With a size of 10 and the point 8 along the axis, that is 8 - 5 = 3. The three
        // parts add up as squares, and a point inside the box is at distance 0.
        float past = std::max(std::abs(dot(v, b.axis[i])) - 0.5f * b.size[i], 0.0f);
        outside += past * past;
    }
    return std::sqrt(outside);
}

// A lamp's cone (a spot light's; the others' go up in the light table too), worked out once a
// camera for all the copies it is tested against.
struct spot_cone {
    // The defaults describe a half angle of zero; cone_of() replaces them for each lamp in the
    // table.
    vec3 apex, axis;  // axis of unit length
    float cos_half = 1, sin_half = 0;
};

// Takes half of the full opening angle: 60 degrees become 30, cosine 0.866 and sine 0.5. The clamp
// to 1..179 keeps the half angle under 90 degrees, so the cosine stays positive, which in_cone()
// and the shader's edge fade count on.
spot_cone cone_of(const light_view& l) {
    const float half = clamp(l.source->spot_angle, 1, 179) * 0.5f * deg_to_rad;
    return {l.position, normalized(l.direction), std::cos(half), std::sin(half)};
}

// Whether a spot light's cone may touch a copy's bounding sphere (a headlight's reach is far
// ahead, not all round).
bool in_cone(const spot_cone& c, const mesh_view& m) {
    // Splits the way to the sphere's centre into a part along the axis and a part across it, then
    // takes the signed distance from the cone's side. With a 30 degree half angle, 10 along and 8
    // across give 0.866 * 8 - 0.5 * 10 = 1.93, so a radius of 2 touches and a radius of 1 does
    // not. Behind the tip the result is at most the true distance, so a copy may be kept
    // needlessly but none is lost.
    const vec3 v = m.center - c.apex;
    const float along = dot(v, c.axis);
    // The maximum guards against rounding: for a centre on the axis the difference can come out
    // slightly below zero, and its root would be NaN.
    const float across = std::sqrt(std::max(dot(v, v) - along * along, 0.0f));
    return c.cos_half * across - c.sin_half * along <= m.radius;
}

// Where each cheap lamp's two attributes are (a_lamp_at, a_lamp_look).
constexpr GLuint lamp_at_attributes[cheap_lamps] = {11, 12, 13}, lamp_look_attributes[cheap_lamps] = {14, 15, 3};

// A lamp as the cheap program takes it (the attributes a_lamp_at and a_lamp_look).
cheap_lamp cheap_lamp_of(const light_view& l, const spot_cone& cone) {
    // Packs one lamp so the shader needs no branch on its kind; the kinds differ only in the
    // numbers. For range 10 the fourth component is 0.01, so at a distance of 5 the shader finds
    // x2 = 0.25 and a falloff of 1 / (1 + 6.25) = 0.14.
    cheap_lamp f;
    const light& ls = *l.source;
    vec3 c{ls.tint.r * ls.intensity, ls.tint.g * ls.intensity, ls.tint.b * ls.intensity};
    // With an edge of -2 the shader's smoothstep runs from -2 to -1.1, and a cosine is never under
    // -1, so the cone factor is always 1.
    float edge = -2;  // below any cosine: the whole sphere
    vec3 axis{0, 0, 0};
    if (ls.type == light_type::directional) {
        vec3 far = cone.axis * -1e5f;
        // A point far back along the light's direction gives nearly the same direction everywhere
        // in the scene. The zero in the fourth place makes x2 zero, so the falloff is exactly 1 at
        // any distance.
        f.at = {far.x, far.y, far.z, 0};
    } else {
        float range = std::max(ls.range, 0.01f);
        f.at = {l.position.x, l.position.y, l.position.z, 1.0f / std::max(range * range, 1e-8f)};
        if (ls.type == light_type::spot) edge = cone.cos_half, axis = cone.axis;
    }
    // The order has to match the unpacking in the vertex shader: red and green, blue and cone
    // edge, axis x and y, axis z and an unused half. Colours beyond a half float's range are held
    // at its largest value by pack_halves().
    f.look = {pack_halves(c.x, c.y), pack_halves(c.z, edge), pack_halves(axis.x, axis.y), pack_halves(axis.z, 0)};
    return f;
}

// Round copies under this radius on screen are drawn coarse: the outline stays within a pixel,
// and a software GL's vertex work (done on the calling thread) drops by two thirds for them.
constexpr float coarse_below_pixels = 24;

// The six planes of a view, from its clip matrix; a sphere wholly outside one is not drawn.
class frustum {
public:
    // Each plane is the clip matrix's last row plus or minus one of its first three rows, which
    // puts the inside on the positive side: left and right, bottom and top, then the two depth
    // planes.
    explicit frustum(const mat4& clip) {
        for (int i = 0; i < 3; ++i)
            for (float sign : {1.0f, -1.0f}) {
                float p[4];
                for (int col = 0; col < 4; ++col) p[col] = clip.at(3, col) + sign * clip.at(i, col);
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                // A degenerate matrix can leave a plane without a normal; dividing by 1 keeps its
                // numbers finite.
                if (len < 1e-8f) len = 1;
                // Scaled to a unit normal, so that the value sees() works out is a distance in
                // world units and can be compared with a radius.
                planes_[count_++] = {p[0] / len, p[1] / len, p[2] / len, p[3] / len};
            }
    }
    // Errs towards drawing: a sphere near a corner may be outside the view and still not wholly
    // behind any single plane, and is then reported as seen.
    bool sees(vec3 centre, float radius) const {
        for (int i = 0; i < count_; ++i) {
            const auto& p = planes_[i];
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
        }
        return true;
    }

private:
    // Filled by the constructor, four numbers to a plane: the normal, then the offset.
    std::array<std::array<float, 4>, 6> planes_{};
    int count_ = 0;
};

// A flat ribbon along a strip: two vertices per point, half the width to each side of the
// direction of travel, on the plane normal to the recorded up. Lifted a little off whatever the
// trail was laid on so it does not flicker against the ground.
std::vector<mesh_vertex> ribbon_of(const trail_view& t) {
    // Needs at least two points: the last one looks back at its neighbour and the texture
    // coordinate divides by the count less one. draw_trails() leaves shorter trails out before
    // calling.
    std::vector<mesh_vertex> out;
    const std::size_t n = t.positions.size();
    const float half = t.source->width * 0.5f;
    vec3 last_side{1, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        // Each point looks ahead to the next; the last has none and takes the direction of the
        // segment that ends in it.
        vec3 along = i + 1 < n ? t.positions[i + 1] - t.positions[i] : t.positions[i] - t.positions[i - 1];
        // An up vector of no length cannot be normalised, so the world's up stands in.
        vec3 up = length(t.ups[i]) > 1e-6f ? normalized(t.ups[i]) : vec3{0, 1, 0};
        vec3 side = cross(up, along);
        // Travel along the up vector itself has no side; keep the previous one.
        if (length(side) > 1e-6f) last_side = normalized(side);
        // Along the point's own up, so a trail on a slope or a wall is lifted away from that
        // surface, not just upwards.
        vec3 lift = up * 0.01f;
        // Runs from 0 at the first point to 1 at the last: five points get 0, 0.25, 0.5, 0.75 and
        // 1. A texture is thus spread once over the whole trail, however long it is.
        float v = static_cast<float>(i) / static_cast<float>(n - 1);
        // The two sides take turns in the list, which is what lets the result be drawn as one
        // triangle strip without indices.
        out.push_back({t.positions[i] + lift + last_side * half, up, {0, v}, 1});
        out.push_back({t.positions[i] + lift - last_side * half, up, {1, v}, 1});
    }
    return out;
}

}  // namespace

// The only way to a working renderer; on failure it returns null with the reason in error. The GL
// functions are loaded first because init() calls them. When init() fails halfway, the renderer is
// destroyed on return and its destructor deletes whatever had been made.
std::unique_ptr<gl_renderer> gl_renderer::create(size_source drawable_size, std::string& error) {
    auto r = std::unique_ptr<gl_renderer>(new gl_renderer);
    r->drawable_size_ = std::move(drawable_size);
    std::string missing;
    if (!r->gl_.load(missing)) {
        error = "OpenGL ES function " + missing + " is missing";
        return nullptr;
    }
    if (!r->init(error)) return nullptr;
    return r;
}

// Works on the vertex array and array buffer that are bound at the time, so both have to be bound
// before the call. It serves the primitive shapes and the trail ribbons, which share mesh_vertex.
// Only attributes 0 to 2 are set; the per-copy ones are the caller's business.
void gl_renderer::set_mesh_vertex_layout() {
    auto stride = static_cast<GLsizei>(sizeof(mesh_vertex));
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(mesh_vertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(mesh_vertex, normal)));
    // The uv and the shade as one attribute, so the cheap program's lamps get the sixteenth.
    static_assert(offsetof(mesh_vertex, shade) == offsetof(mesh_vertex, uv) + 2 * sizeof(float));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(mesh_vertex, uv)));
}

// The part of the setup that outlives a GL context: the renderer's name, the font and the list of
// world textures. Everything that dies with the context is made by create_gl_objects(), so that a
// rebuild can repeat only that.
bool gl_renderer::init(std::string& error) {
    if (auto* v = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER))) renderer_name_ = v;
    // Decides once whether draws are flushed in portions (see submitted()); 0 switches it off.
    hand_over_size_ = hand_over_size(renderer_name_);
    std::string font_error;
    font_ = font_atlas::load(font_path(), font_error);
    if (!font_) {
        error = "the UI font is missing: " + font_error +
                " (install fonts-dejavu-core, or set DRIVESIM_FONT to a .ttf file)";
        return false;
    }
    // The towns' surfaces, each drawn when first shown (or read from the data folder's cache); a
    // texture the game set earlier keeps its pixels.
    add_world_textures(texture_library::shared(), program_cache_dir());
    return create_gl_objects(error);
}

// Runs at the start and again after a lost context, and expects every GL name to be zero and the
// maps to be empty, as visit_gl_objects() leaves them when it forgets. On failure it leaves the
// objects made so far in their members for that same function to delete. The lit and depth
// programs, the render targets, the shadow map and the trail buffers are not made here but at
// first use.
bool gl_renderer::create_gl_objects(std::string& error) {
    painter_ = std::make_unique<ui_painter>(gl_, *font_);
    if (!painter_->init(error)) return false;
    sky_ = build_program(gl_, sky_vertex, sky_fragment, error);
    if (!sky_) return false;
    for (const char* n : {"u_inv_view_proj", "u_eye", "u_horizon", "u_to_sun", "u_sun_color", "u_sun_strength"})
        sky_uniforms_[n] = gl_.GetUniformLocation(sky_, n);
    // One triangle larger than the screen: its corners at 3 lie outside the clip square, which it
    // covers completely. Two triangles would shade the pixels along their shared diagonal in two
    // parts.
    const float corners[] = {-1, -1, 3, -1, -1, 3};
    gl_.GenVertexArrays(1, &sky_vao_);
    gl_.GenBuffers(1, &sky_vbo_);
    gl_.BindVertexArray(sky_vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, sky_vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl_.BindVertexArray(0);
    const std::uint8_t white[4] = {255, 255, 255, 255}, grey[4] = {128, 128, 128, 255};
    white_ = upload_texture(gl_, 1, 1, white, false, true);
    grey_ = upload_texture(gl_, 1, 1, grey, false, true);
    // What the shadow sampler reads while no shadow map is drawn: a depth texture that compares,
    // as that sampler must have (WebGL refuses a draw with any other, an empty unit included).
    gl_.GenTextures(1, &no_shadow_);
    gl_.BindTexture(GL_TEXTURE_2D, no_shadow_);
    // The largest depth there is, so a lookup that did read it would find nothing in front and no
    // shadow.
    const std::uint32_t far_depth = 0xffffffffu;
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far_depth);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    // The upper bound for the anti-aliasing setting, applied in draw().
    gl_.GetIntegerv(GL_MAX_SAMPLES, &max_samples_);
    // The cheap shading filters within the nearer mipmap only: half the texel reads of trilinear.
    gl_.GenSamplers(1, &cheap_sampler_);
    // A sampler object overrides the filtering stored in whichever texture is on its unit. The
    // textures can therefore keep their own settings for the full shading, and draw_camera() only
    // has to bind or unbind this one.
    gl_.SamplerParameteri(cheap_sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gl_.SamplerParameteri(cheap_sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.SamplerParameteri(cheap_sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_.SamplerParameteri(cheap_sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);

    for (mesh_kind k : {mesh_kind::box, mesh_kind::cylinder, mesh_kind::sphere, mesh_kind::plane, mesh_kind::wheel})
    for (bool coarse : {false, true}) {
        // Has to agree with mesh_key(), which never asks for a coarse version of such a shape.
        if (coarse && !has_round_parts(k)) continue;
        mesh_data d = build_primitive(k, coarse ? round_detail_coarse : round_detail_full);
        gpu_mesh m;
        gl_.GenVertexArrays(1, &m.vao);
        gl_.GenBuffers(1, &m.vbo);
        gl_.GenBuffers(1, &m.ibo);
        // The vertex array is bound first because it records the index buffer and the attribute
        // pointers set from here on; a later draw then only has to bind the array.
        gl_.BindVertexArray(m.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(mesh_vertex)), d.vertices.data(), GL_STATIC_DRAW);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(), GL_STATIC_DRAW);
        set_mesh_vertex_layout();
        // Made on the first turn of the loop and shared by all shapes, as their copies travel in
        // one list.
        if (!instance_vbo_) gl_.GenBuffers(1, &instance_vbo_);
        gl_.BindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
        // A divisor of 1 moves these attributes on once per copy instead of once per vertex.
        // Attributes 0 to 2 keep the default and follow the vertices.
        for (GLuint a = 3; a <= 15; ++a) {
            gl_.EnableVertexAttribArray(a);
            gl_.VertexAttribDivisor(a, 1);
        }
        // Gives all the per-copy attributes a buffer to point into from the start; before each
        // draw they are moved to that draw's first copy.
        point_instances(0, false);
        gl_.BindVertexArray(0);
        m.count = static_cast<GLsizei>(d.indices.size());
        meshes_[mesh_key(k, coarse)] = m;
    }
    // GL holds an error until it is asked for, so this one check speaks for the calls above
    // without naming which of them failed.
    if (GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "GL error 0x%04x while setting up", e);
        error = buf;
        return false;
    }
    return true;
}

// Builds one variant of the lit sources. The version line has to be the very first, so the defines
// follow it and the sources come after. The table sizes are passed as defines from the same
// constants that size the arrays on this side, so the two cannot drift apart. In the fragment
// shader the float precision is stated ahead of the shared lamp code, because GLSL ES has no
// default there.
bool gl_renderer::build_lit(lit_program& p, bool cheap, bool sun_only, bool plain, std::string& error) {
    std::string head = std::string("#version 300 es\n#define LIGHT_TABLE ") + std::to_string(light_table) + "\n#define CHEAP_LAMPS " +
                       std::to_string(cheap_lamps) + "\n" +
                       (cheap ? "#define CHEAP 1\n" : "") + (sun_only ? "#define SUN_ONLY 1\n" : "") +
                       (plain ? "#define PLAIN 1\n" : "");
    std::string vs = head + lit_lamps + lit_vertex, fs = head + "precision highp float;\n" + lit_lamps + lit_fragment;
    p.id = build_program(gl_, vs.c_str(), fs.c_str(), error);
    if (!p.id) return false;
    // Tells point_instances() and draw_trails() what attributes 11 and 12 mean for this program:
    // packed lamps, or rows of the light table.
    p.takes_lamps = cheap && !sun_only;
    for (const char* n : lit_uniform_names) p.uniforms[n] = gl_.GetUniformLocation(p.id, n);
    return true;
}

// Builds the program at the first request and then just reports whether it is there. The failure
// flag keeps a program that does not compile from being tried and logged again every frame; it is
// cleared only when the GL objects are forgotten.
bool gl_renderer::ensure_lit(bool cheap) {
    lit_program& p = cheap ? lit_cheap_ : lit_full_;
    bool& failed = cheap ? cheap_failed_ : full_failed_;
    if (!p.id && !failed) {
        std::string error;
        if (!build_lit(p, cheap, false, false, error)) {
            debug_log::error(std::string(cheap ? "the low quality shading" : "the full shading") + " does not build: " + error);
            failed = true;
        }
        // Its sun-only companion is a saving, not a need: without it, the lamp program draws all.
        if (cheap && p.id && !build_lit(lit_sun_, true, true, false, error))
            debug_log::warning("the low quality sun-only shading does not build, drawing with the lamp one: " + error);
        // So are the plain companions: without one, its program draws the plain surfaces too.
        if (cheap && p.id) {
            p.plain = build_lit(lit_cheap_plain_, true, false, true, error) ? &lit_cheap_plain_ : nullptr;
            lit_sun_.plain = lit_sun_.id && build_lit(lit_sun_plain_, true, true, true, error) ? &lit_sun_plain_ : nullptr;
            if (!p.plain || (lit_sun_.id && !lit_sun_.plain))
                debug_log::warning("a low quality shading without emission maps does not build: " + error);
        }
    }
    return p.id != 0;
}

// Sets lit_ for the coming frame. The rest of the renderer compares lit_ with lit_cheap_ to learn
// which shading is in force, so after a fallback the lamp budget and samplers follow what was
// really built, not what was asked for. With neither program it is null, and draw() then skips the
// scene.
void gl_renderer::choose_lit(bool cheap) {
    // Each program is built when a quality level first wants it; one that does not build gives
    // way to the other.
    if (ensure_lit(cheap)) lit_ = cheap ? &lit_cheap_ : &lit_full_;
    else if (ensure_lit(!cheap)) lit_ = cheap ? &lit_full_ : &lit_cheap_;
    else lit_ = nullptr;
}

// Same pattern as ensure_lit(): built once on demand, a failure remembered. Without it
// shadow_pass() returns false and the scene is lit as if nothing cast a shadow.
bool gl_renderer::ensure_depth() {
    if (depth_ || depth_failed_) return depth_ != 0;
    std::string error;
    depth_ = build_program(gl_, depth_vertex, depth_fragment, error);
    if (!depth_) {
        debug_log::error("the shadow program does not build, drawing without shadows: " + error);
        depth_failed_ = true;
        return false;
    }
    depth_mvp_ = gl_.GetUniformLocation(depth_, "u_mvp");
    return true;
}

gl_renderer::~gl_renderer() {
    // When the GL functions were never loaded there is nothing to delete, and the pointer needed
    // for it is null.
    if (!gl_.DeleteBuffers) return;
    visit_gl_objects(gl_visit::delete_and_forget);
}

// The one place that knows every GL object the renderer owns, used in three ways: delete only,
// forget only, or both. A new member holding a GL name has to be added here; otherwise it leaks at
// the end and keeps a dead name after a lost context.
void gl_renderer::visit_gl_objects(gl_visit how) {
    const bool del = how != gl_visit::forget, forget = how != gl_visit::delete_only;
    auto buffer = [&](GLuint& b) {
        if (b && del) gl_.DeleteBuffers(1, &b);
        if (forget) b = 0;
    };
    auto array = [&](GLuint& a) {
        if (a && del) gl_.DeleteVertexArrays(1, &a);
        if (forget) a = 0;
    };
    auto tex = [&](GLuint& t) {
        if (t && del) gl_.DeleteTextures(1, &t);
        if (forget) t = 0;
    };
    auto program = [&](GLuint& p) {
        if (p && del) gl_.DeleteProgram(p);
        if (forget) p = 0;
    };
    auto framebuffer = [&](GLuint& f) {
        if (f && del) gl_.DeleteFramebuffers(1, &f);
        if (forget) f = 0;
    };
    auto renderbuffer = [&](GLuint& r) {
        if (r && del) gl_.DeleteRenderbuffers(1, &r);
        if (forget) r = 0;
    };
    // Before the reset two lines down, because the painter has to be alive to deal with its own
    // objects.
    if (painter_) painter_->visit_gl_objects(how);
    post_.visit_gl_objects(gl_, how);
    if (forget) painter_.reset();
    for (auto& [k, m] : meshes_) {
        buffer(m.vbo);
        buffer(m.ibo);
        array(m.vao);
    }
    // Only after the loop has been over the entries, and only when forgetting: a delete-only visit
    // keeps the names.
    if (forget) meshes_.clear();
    buffer(trail_vbo_);
    buffer(sky_vbo_);
    buffer(instance_vbo_);
    array(sky_vao_);
    array(trail_vao_);
    program(sky_);
    // Dropping the entries also drops the versions stored with them, so texture() uploads each
    // image again when it is next asked for.
    for (auto& [n, t] : textures_) tex(t.id);
    if (forget) textures_.clear();
    for (target* t : {&scene_, &resolve_, &ui_layer_}) {
        framebuffer(t->fbo);
        renderbuffer(t->color);
        tex(t->texture);
        renderbuffer(t->depth);
        // Clears the recorded sizes as well. If they stayed, the size tests in ensure_targets()
        // and ensure_ui_layer() could take a forgotten target for a usable one.
        if (forget) *t = {};
    }
    framebuffer(shadow_fbo_);
    tex(shadow_map_);
    // Size 0 matches no requested map size, so the next shadow_pass() makes the map anew.
    if (forget) shadow_size_ = 0, shadow_ready_ = false;
    tex(white_);
    tex(grey_);
    tex(no_shadow_);
    program(lit_full_.id);
    program(lit_cheap_.id);
    program(lit_sun_.id);
    program(lit_cheap_plain_.id);
    program(lit_sun_plain_.id);
    // The uniform locations belong to the programs that went, and the plain pointers would lead to
    // entries without a program; ensure_lit() fills both in again.
    if (forget)
        for (lit_program* p : {&lit_full_, &lit_cheap_, &lit_sun_, &lit_cheap_plain_, &lit_sun_plain_}) p->uniforms.clear(), p->plain = nullptr;
    if (cheap_sampler_ && del) gl_.DeleteSamplers(1, &cheap_sampler_);
    if (forget) cheap_sampler_ = 0;
    program(depth_);
    // What failed in the old context may work in the next, so each program gets another try.
    if (forget) cheap_failed_ = full_failed_ = depth_failed_ = false;
}

// Call this once the context is known to be gone. Nothing is built here; the next draw() does it,
// when a working context is current.
void gl_renderer::context_lost() {
    // The names belonged to the lost context: deleting them in a new one could hit its objects.
    visit_gl_objects(gl_visit::forget);
    rebuild_pending_ = true;
}

// The names left behind are dead from here on, so context_lost() has to follow before the next
// frame.
void gl_renderer::drop_gl_objects() {
    // As the driver does with a lost context: the objects go, the names the renderer holds stay.
    visit_gl_objects(gl_visit::delete_only);
}

// On success it clears the pending mark and counts the rebuild. On failure the mark stays, so
// every later frame tries again, while the error is logged only the first time until a rebuild
// succeeds.
bool gl_renderer::rebuild_gl_objects() {
    std::string error;
    if (!create_gl_objects(error)) {
        if (!rebuild_failure_logged_) debug_log::error("the GL objects cannot be built again after a lost context: " + error);
        rebuild_failure_logged_ = true;
        // Removes what was made before the failure, so the next attempt starts from zero names and
        // nothing piles up over many frames.
        visit_gl_objects(gl_visit::delete_and_forget);
        return false;
    }
    rebuild_pending_ = false;
    rebuild_failure_logged_ = false;
    ++context_rebuilds_;
    debug_log::info("the GL context was lost: programs, buffers and textures built again");
    return true;
}

// Accepts a target that is only partly made: names of zero are skipped. Resetting the whole struct
// also clears its size, which the ensure functions read as "nothing here".
void gl_renderer::release(target& t) {
    if (t.fbo) gl_.DeleteFramebuffers(1, &t.fbo);
    if (t.color) gl_.DeleteRenderbuffers(1, &t.color);
    if (t.texture) gl_.DeleteTextures(1, &t.texture);
    if (t.depth) gl_.DeleteRenderbuffers(1, &t.depth);
    t = {};
}

// Does nothing while size and sample count are unchanged, which is the usual frame. With samples
// the scene is drawn into a multisampled renderbuffer, which no shader can sample, so a second,
// plain target is made for draw() to resolve it into. Without samples the scene goes directly into
// a texture.
void gl_renderer::ensure_targets(int width, int height, int samples) {
    if (scene_.fbo && scene_.width == width && scene_.height == height && scene_.samples == samples) return;
    release(scene_);
    release(resolve_);
    auto make = [&](target& t, bool with_depth, int s) {
        // Noted before anything can go wrong, so an incomplete target is reported once per size
        // and not in every frame.
        t.width = width, t.height = height, t.samples = s;
        gl_.GenFramebuffers(1, &t.fbo);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        if (s > 0) {
            gl_.GenRenderbuffers(1, &t.color);
            gl_.BindRenderbuffer(GL_RENDERBUFFER, t.color);
            gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, width, height);
            gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        } else {
            t.texture = render_texture(gl_, width, height);
            gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
        }
        if (with_depth) {
            gl_.GenRenderbuffers(1, &t.depth);
            gl_.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
            // The sample count has to equal the colour buffer's, or the framebuffer is incomplete;
            // 0 gives ordinary single-sample storage.
            gl_.RenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, width, height);
            gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            debug_log::warning("the " + std::to_string(width) + "x" + std::to_string(height) + " render target is incomplete");
    };
    make(scene_, true, samples);
    if (samples > 0) make(resolve_, false, 0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gives the GL texture for a library name, or the fallback for an empty or unknown one, so callers
// always have something to bind.
GLuint gl_renderer::texture(const std::string& name, GLuint fallback) {
    if (name.empty()) return fallback;
    auto& lib = texture_library::shared();
    const texture_image* img = lib.find(name);
    if (!img) return fallback;
    gpu_texture& t = textures_[name];
    std::uint64_t v = lib.version(name);
    // The library counts versions, so an image the game has changed is noticed here: the old
    // texture is deleted and the new pixels uploaded. An unchanged one costs two lookups.
    if (t.version != v) {
        if (t.id) gl_.DeleteTextures(1, &t.id);
        t.id = upload_texture(gl_, img->width, img->height, img->rgba.data(), false, true);
        t.version = v;
    }
    return t.id;
}

// Draws the depth of what stands near the focus camera as the sun sees it and keeps the light's
// matrix in shadow_matrix_ for the lit programs. It returns false, having drawn nothing, without a
// sun, without a perspective camera or without the depth program. It leaves its own framebuffer
// bound and uses instances_, so it has to be finished before the first draw_camera().
bool gl_renderer::shadow_pass(const render_list& list, const camera_view* focus, float draw_distance, int map_size) {
    const light_view* sun = list.sun();
    if (!sun || !focus || !ensure_depth()) return false;
    // The map is remade only when the size asked for changes, from 1024 to 2048 for instance when
    // anti-aliasing is raised.
    if (map_size != shadow_size_) {
        if (shadow_fbo_) gl_.DeleteFramebuffers(1, &shadow_fbo_);
        if (shadow_map_) gl_.DeleteTextures(1, &shadow_map_);
        gl_.GenTextures(1, &shadow_map_);
        gl_.BindTexture(GL_TEXTURE_2D, shadow_map_);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, map_size, map_size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes the shader's lookup answer with the result of the depth comparison instead of the
        // depth itself; the full shader averages four such answers for a softer edge.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl_.GenFramebuffers(1, &shadow_fbo_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
        // There is no colour attachment, so drawing to and reading from colour buffers is switched
        // off for this framebuffer.
        GLenum none = GL_NONE;
        gl_.DrawBuffers(1, &none);
        gl_.ReadBuffer(GL_NONE);
        shadow_size_ = map_size;
    }
    // The shadowed region follows the camera: a square in front of it, bounded by the draw distance.
    float radius = clamp(draw_distance * 0.15f, 20, 60);
    vec3 forward = rotate(focus->rotation, {0, 0, 1});
    // Most of the square lies ahead of the camera, with a little left behind it. A draw distance
    // of 300 gives a radius of 45 and a centre 36 ahead, so looking along one side of the square
    // the shadows reach from 9 behind to 81 ahead.
    vec3 centre = focus->position + forward * (radius * 0.8f);
    vec3 dir = normalized(sun->direction);
    // The light's eye stands three radii back towards the sun and the depth range is six radii,
    // which puts the shadowed square in the middle of it, with room for tall things on the sun's
    // side.
    mat4 view = view_looking(centre - dir * (radius * 3), dir);
    mat4 proj = orthographic(radius, 1, 0.1f, radius * 6);
    mat4 light_vp = proj * view;

    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    gl_.Viewport(0, 0, map_size, map_size);
    // A clear obeys the scissor and the depth mask, and either may still be set from earlier
    // drawing; both have to be put right before the clear below.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearDepthf(1);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a face cast, so thin or open shapes do too. The polygon offset then pushes the
    // stored depth slightly away from the light, so that lit surfaces do not shadow themselves in
    // stripes.
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(1.5f, 3.0f);
    gl_.UseProgram(depth_);
    // Only what stands inside the light's box can cast into the shadowed square.
    const frustum light_box(light_vp);
    // Casters by shape: one instanced draw each.
    std::map<int, std::vector<mat4>> casters;
    // Remembers per material whether it is see-through, so surface_of() runs once for each and not
    // for each mesh.
    std::map<const material*, bool> see_through;
    for (auto& m : list.meshes) {
        if (!m.source->cast_shadows) continue;
        auto [it, fresh] = see_through.emplace(m.source->surface, false);
        if (fresh) it->second = surface_of(m.source->surface).transparent;
        if (it->second) continue;
        // A cheap test ahead of the exact one. The square's corners are 1.41 radii from its
        // centre, so 1.8 leaves a margin.
        if (distance(m.center, centre) - m.radius > radius * 1.8f) continue;
        if (!light_box.sees(m.center, m.radius)) continue;
        // At a shadow map's texel size the coarse outline casts the same shadow.
        casters[mesh_key(m.source->mesh, true)].push_back(m.world);
    }
    gl_.UniformMatrix4fv(depth_mvp_, 1, GL_FALSE, light_vp.m);
    // The copies are laid out shape by shape in the map's order. The drawing loop below goes
    // through the same map, so counting up the sizes gives each shape's first copy.
    instances_.clear();
    for (auto& [kind, worlds] : casters)
        for (const mat4& w : worlds) instances_.emplace_back().world = w;
    upload_instances();
    std::size_t first = 0;
    for (auto& [kind, worlds] : casters) {
        const gpu_mesh& g = meshes_[kind];
        gl_.BindVertexArray(g.vao);
        point_instances(first, false);
        gl_.DrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(worlds.size()));
        submitted(g.count / 3 * static_cast<long>(worlds.size()));
        first += worlds.size();
    }
    // Left on, it would shift the depth of everything the cameras draw afterwards.
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.BindVertexArray(0);
    // The full shader takes each vertex through this same matrix to find its place in the map.
    shadow_matrix_ = light_vp;
    return true;
}

// Renders one camera into its rectangle of the scene target. draw() has to have bound that target,
// settled shadow_ready_ and found a lit program, and must pass a width and height of at least 1,
// since the aspect ratio divides by the height. The order is opaque meshes, sky, trails, then
// see-through meshes, because each step relies on the depth the earlier ones left.
void gl_renderer::draw_camera(const render_list& list, const camera_view& cam, int x, int y, int w, int h, float draw_distance) {
    const camera& c = *cam.source;
    gl_.Viewport(x, y, w, h);
    gl_.Scissor(x, y, w, h);
    // The viewport alone does not limit a clear; the scissor keeps this camera from wiping the
    // others' parts of the picture.
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.ClearColor(c.background.r, c.background.g, c.background.b, 1);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearDepthf(1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    float aspect = static_cast<float>(w) / static_cast<float>(h);
    // The clip distances are forced into a usable order, near above zero and far beyond near,
    // whatever the scene says; the projection would divide by zero otherwise.
    float near_clip = std::max(c.near_clip, 0.01f);
    float far_clip = std::max(c.far_clip, near_clip + 0.01f);
    bool limit = !c.orthographic;
    // Only a perspective camera is cut short by the draw distance, and it gets fog to hide the
    // cut. An orthographic one, such as a map, keeps its own far distance and has no fog.
    if (limit) far_clip = std::min(far_clip, std::max(draw_distance, near_clip + 0.01f));
    mat4 proj = c.orthographic ? orthographic(c.orthographic_size, aspect, near_clip, far_clip)
                               : perspective(c.field_of_view, aspect, near_clip, far_clip);
    mat4 view_proj = proj * view_from(cam.position, cam.rotation);

    // Sun and sky light: night scenes (a weak sun) get little ambient, so their lamps matter.
    const light_view* sun = list.sun();
    // Without a sun this direction is paired with black, so it adds no light.
    vec3 sun_dir{0, -1, 0};
    color sun_col{0, 0, 0, 1};
    float sun_strength = 0;
    if (sun) {
        sun_dir = normalized(sun->direction);
        sun_strength = std::max(sun->source->intensity, 0.0f);
        sun_col = scaled(sun->source->tint, sun_strength);
    }
    // Grows with the sun and levels off at a strength of 1.5: strength 1 gives 0.22, and anything
    // from 1.5 up gives 0.33. With no sun only the small constants in the ambient uniform are
    // left.
    float sky = 0.22f * std::min(sun_strength, 1.5f);
    color bg = c.background;

    // Each mesh is lit by the lights that reach it, nearest first, up to the shader's budget: a
    // street of lamps lights every stretch of road, not just the few lamps by the camera. The
    // camera's lamps go up once as a table (the nearest to it when there are more than it holds).
    const frustum view(view_proj);
    // Pointers into the render list, good for this call. After the sort below, a lamp's index here
    // is its row in table, cones and cheap, so nothing may reorder it later.
    std::vector<const light_view*> lamps;
    // The cheap lighting leaves lamps out by day: under a strong sun they barely show, and a
    // lamp by the road would put the whole ground on the per-pixel path.
    const bool lamps_shown = lit_ != &lit_cheap_ || sun_strength < 0.5f;
    for (auto& l : list.lights) {
        if (&l == sun || l.source->intensity <= 0 || !lamps_shown) continue;
        // A directional lamp has no place to test. Any other is left out when the sphere of its
        // reach lies outside the view, as it can light nothing that shows.
        if (l.source->type != light_type::directional && !view.sees(l.position, std::max(l.source->range, 0.01f))) continue;
        lamps.push_back(&l);
    }
    auto lamp_order = [&](const light_view* a, const light_view* b) {
        bool da = a->source->type == light_type::directional, db = b->source->type == light_type::directional;
        // Directional lamps come first, so cutting the list to the table's size drops the far
        // point lamps before them. Two directional ones compare as equal and keep the scene's
        // order.
        if (da != db) return da;
        return !da && distance(a->position, cam.position) < distance(b->position, cam.position);
    };
    std::stable_sort(lamps.begin(), lamps.end(), lamp_order);
    if (lamps.size() > static_cast<std::size_t>(light_table)) lamps.resize(light_table);
    // A lamp's row in the table is its place in `lamps`.
    light_uniforms table;
    std::vector<spot_cone> cones(lamps.size());
    for (std::size_t row = 0; row < lamps.size(); ++row) {
        const light_view* l = lamps[row];
        // Four floats to a row, the layout of the shader's vec4 arrays.
        std::size_t k = row * 4;
        const light& ls = *l->source;
        const spot_cone& cone = cones[row] = cone_of(*l);
        table.position[k] = l->position.x, table.position[k + 1] = l->position.y, table.position[k + 2] = l->position.z;
        table.position[k + 3] = std::max(ls.range, 0.01f);
        table.colour[k] = ls.tint.r * ls.intensity, table.colour[k + 1] = ls.tint.g * ls.intensity, table.colour[k + 2] = ls.tint.b * ls.intensity;
        // The shader reads the kind back from this float: under 0.5 it is directional, over 1.5 it
        // has a cone. The numbers of light_type are therefore part of the agreement with the
        // shader.
        table.colour[k + 3] = static_cast<float>(static_cast<int>(ls.type));
        table.direction[k] = cone.axis.x, table.direction[k + 1] = cone.axis.y, table.direction[k + 2] = cone.axis.z;
        table.direction[k + 3] = cone.cos_half;
    }
    std::vector<cheap_lamp> cheap;  // by row, for the cheap program only
    // Stays empty for the full shading, and add_instance() takes the emptiness as the sign that
    // there are no packed lamps to copy.
    if (lit_ == &lit_cheap_)
        for (std::size_t row = 0; row < lamps.size(); ++row) cheap.push_back(cheap_lamp_of(*lamps[row], cones[row]));
    std::vector<std::pair<float, std::size_t>> near;  // (distance past its reach, row)
    // The cheap lighting takes the three nearest lamps: three flat rows each reach every pixel.
    const std::size_t budget = lit_ == &lit_cheap_ ? cheap_lamps : max_lights;
    // The rows of the lights that reach a mesh, directional ones first, then the nearest, up to
    // the shader's budget; -1 after the last.
    auto select_lights = [&](const mesh_view& m, float* rows) {
        // Filled before any early return, so a mesh without lamps is marked as such:
        // lit_by_lamps() looks only at the first entry.
        std::fill(rows, rows + max_lights, -1.0f);
        std::size_t chosen = 0;
        // One list reused for all meshes, to spare an allocation for each.
        near.clear();
        if (lamps.empty()) return;
        const box_frame box = box_of(m);
        for (std::size_t row = 0; row < lamps.size(); ++row) {
            const light_view* l = lamps[row];
            if (l->source->type == light_type::directional) {
                if (chosen < budget) rows[chosen++] = static_cast<float>(row);
                continue;
            }
            // Measured to the mesh's box and not its centre, so a lamp beside a long road counts
            // as near. What is stored is the distance less the lamp's range: range 10 at distance
            // 4 gives -6, range 30 at distance 15 gives -15, and the second, deeper within its
            // reach, is chosen first.
            float d = box_distance(box, l->position);
            if (d < l->source->range && (l->source->type != light_type::spot || in_cone(cones[row], m))) near.emplace_back(d - l->source->range, row);
        }
        // Cannot wrap round, because the directional lamps above stop at the budget.
        std::size_t room = budget - chosen;
        // Ties (the ground under a row of lamps) go to the lamps nearest the camera: earlier rows.
        if (near.size() > room)
            std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(room), near.end());
        else
            std::sort(near.begin(), near.end());
        for (std::size_t i = 0; i < near.size() && chosen < budget; ++i) rows[chosen++] = static_cast<float>(near[i].second);
    };

    // What lamps reach nobody is drawn by the sun-only program where the quality level has one.
    lit_program* sun_only = lit_ == &lit_cheap_ && lit_sun_.id ? &lit_sun_ : lit_;
    // Uniforms belong to a program, so each one this camera may use gets the full set.
    std::vector<lit_program*> in_this_camera{sun_only};
    if (lit_ != sun_only) in_this_camera.push_back(lit_);
    // The count is taken before the loop starts, as the loop itself appends to the vector; only
    // the programs listed at the start are asked for a companion.
    for (std::size_t i = 0, n = in_this_camera.size(); i < n; ++i)
        if (lit_program* plain = in_this_camera[i]->plain) in_this_camera.push_back(plain);
    for (lit_program* p : in_this_camera) {
        auto u = [&](const char* n) { return p->uniforms[n]; };
        gl_.UseProgram(p->id);
        gl_.UniformMatrix4fv(u("u_view_proj"), 1, GL_FALSE, view_proj.m);
        gl_.Uniform3f(u("u_eye"), cam.position.x, cam.position.y, cam.position.z);
        gl_.Uniform3f(u("u_sun_dir"), sun_dir.x, sun_dir.y, sun_dir.z);
        gl_.Uniform3f(u("u_sun_color"), sun_col.r, sun_col.g, sun_col.b);
        gl_.Uniform3f(u("u_ambient"), 0.04f + sky * (0.6f + 0.4f * bg.r), 0.04f + sky * (0.6f + 0.4f * bg.g),
                      0.05f + sky * (0.6f + 0.4f * bg.b));
        gl_.Uniform4fv(u("u_light_pos"), light_table, table.position.data());
        gl_.Uniform4fv(u("u_light_color"), light_table, table.colour.data());
        gl_.Uniform4fv(u("u_light_dir"), light_table, table.direction.data());
        // Texture units are fixed: 0 main, 1 detail, 2 shadow map, 3 emission. The bind calls
        // further down and in draw_trails() use the same numbers.
        gl_.Uniform1i(u("u_main"), 0);
        gl_.Uniform1i(u("u_detail"), 1);
        gl_.Uniform1i(u("u_shadow_map"), 2);
        gl_.Uniform1i(u("u_emission_map"), 3);
        gl_.Uniform1f(u("u_shadow_on"), shadow_ready_ ? 1.0f : 0.0f);
        gl_.Uniform1f(u("u_shadow_texel"), shadow_size_ > 0 ? 1.0f / static_cast<float>(shadow_size_) : 0.0f);
        gl_.UniformMatrix4fv(u("u_shadow_mat"), 1, GL_FALSE, shadow_matrix_.m);
        // Fades into the background colour and is complete at the far distance, so things vanish
        // before the clip plane cuts them. With a far distance of 300 it sets in at 180.
        if (limit) gl_.Uniform4f(u("u_fog"), bg.r, bg.g, bg.b, far_clip);
        else gl_.Uniform4f(u("u_fog"), 0, 0, 0, 0);
    }
    gl_.ActiveTexture(GL_TEXTURE2);
    gl_.BindTexture(GL_TEXTURE_2D, shadow_ready_ ? shadow_map_ : no_shadow_);

    gl_.Enable(GL_DEPTH_TEST);
    // Equal depths have to pass: the sky is drawn at exactly the depth the buffer was cleared to.
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.FrontFace(GL_CCW);
    const GLuint sampler = lit_ == &lit_cheap_ ? cheap_sampler_ : 0;
    // Sampler 0 means none, and the textures' own filtering applies. Unit 1 is left out because
    // the cheap programs do not read the detail texture.
    gl_.BindSampler(0, sampler);
    gl_.BindSampler(3, sampler);

    // Each material's surface and textures once a frame, not once a mesh.
    struct prepared {
        surface s;
        GLuint main = 0, detail = 0, emission = 0;
    };
    // Entries of a std::map stay where they are when others are added, so the pointers kept in
    // pending remain good while this fills up. A vector or a hash table with open addressing could
    // not stand in for it.
    std::map<const material*, prepared> surfaces;
    auto surface_for = [&](const material* m) -> const prepared& {
        auto it = surfaces.find(m);
        if (it == surfaces.end()) {
            prepared p{surface_of(m)};
            p.main = texture(p.s.main_texture, white_);
            p.detail = texture(p.s.detail_texture, grey_);
            p.emission = texture(p.s.emission_texture, white_);
            it = surfaces.emplace(m, std::move(p)).first;
        }
        return it->second;
    };
    // One mesh that passed the tests, with all that sorting and batching need to know about it.
    struct pending {
        const mesh_view* mesh;
        const prepared* p;
        float depth;
        int shape;  // mesh_key
        // Rows of the light table from select_lights(), -1 after the last.
        std::array<float, max_lights> lights{};
        bool lit_by_lamps() const { return lights[0] >= 0; }
        // What one draw shares: the program, the shape and the textures.
        auto look_key() const { return std::make_tuple(shape, p->main, p->detail, p->emission); }
        // Adds to the look whether lamps reach the mesh, so the lit and the unlit ones fall into
        // separate batches and the unlit can go to the cheaper program.
        auto draw_key() const { return std::tuple_cat(std::make_tuple(lit_by_lamps()), look_key()); }
    };
    std::vector<pending> opaque, clear;
    // Pixels covered by one unit at distance 1. A camera 720 high with a 60 degree view has 360 /
    // 0.577 = about 624, so a copy of radius 0.3 turns coarse about 7.8 units beyond its near edge
    // (187 / 24) and is dropped as tiny beyond about 374.
    const float pixels_per_unit = static_cast<float>(h) * 0.5f / std::tan(c.field_of_view * 0.5f * deg_to_rad);
    const float ortho_pixels_per_unit = static_cast<float>(h) * 0.5f / std::max(c.orthographic_size, 0.01f);
    for (auto& m : list.meshes) {
        // Counts from the near edge of the sphere, so a large mesh whose centre is past the far
        // distance is still drawn if part of it comes closer.
        if (limit && distance(m.center, cam.position) - m.radius > far_clip) {
            ++stats_.meshes_culled;
            continue;
        }
        if (!view.sees(m.center, m.radius)) {
            ++stats_.meshes_outside;
            continue;
        }
        // Under a pixel across: a draw call for nothing (a far lamp post, a bench down the road).
        // A map from above shows the streets and what stands in them, not the benches and posts
        // a few pixels across, which cost it as much vertex work as a building.
        if (c.orthographic ? m.radius * ortho_pixels_per_unit < 2.0f
                           : m.radius * pixels_per_unit < 0.5f * (distance(m.center, cam.position) - m.radius)) {
            ++stats_.meshes_tiny;
            continue;
        }
        // The camera may stand inside a mesh's sphere, which makes the distance less the radius
        // negative; the comparison below holds that at zero, so such a mesh is always drawn in
        // full detail.
        const float d = distance(m.center, cam.position);
        const bool coarse = c.orthographic ? m.radius * ortho_pixels_per_unit < coarse_below_pixels
                                           : m.radius * pixels_per_unit < coarse_below_pixels * std::max(d - m.radius, 0.0f);
        pending p{&m, &surface_for(m.source->surface), d, mesh_key(m.source->mesh, coarse)};
        select_lights(m, p.lights.data());
        if (coarse && has_round_parts(known_shape(m.source->mesh))) ++stats_.meshes_coarse;
        (p.p->s.transparent ? clear : opaque).push_back(p);
    }
    // Near to far, so hidden surfaces fail the depth test before shading; see-through ones far to near.
    // A huge mesh (the ground, a hill) counts from its centre, so what stands on it covers it first.
    auto near_edge = [](const pending& p) { return p.depth - std::min(p.mesh->radius, 8.0f); };
    // The cap of 8 on the radius is what puts the ground late. A ground of radius 500 centred 100
    // away sorts at 92, while a car of radius 2 at 50 sorts at 48 and is drawn first.
    std::stable_sort(opaque.begin(), opaque.end(), [&](const pending& a, const pending& b) { return near_edge(a) < near_edge(b); });
    std::stable_sort(clear.begin(), clear.end(), [](const pending& a, const pending& b) { return a.depth > b.depth; });

    // Opaque meshes of one shape and textures are one instanced draw, in the order of each
    // batch's nearest mesh; see-through ones are drawn one by one, far to near.
    struct batch {
        // Points into opaque, as do the members, so that vector must not change once batching has
        // begun.
        const pending* first;
        std::vector<const pending*> members;
    };
    std::vector<batch> batches;
    std::map<decltype(opaque[0].draw_key()), std::size_t> batch_of;
    for (const pending& p : opaque) {
        // emplace() adds the key only if it is new, and then the index it stores is the place of
        // the batch made on the next line. As opaque is already sorted, the batches come out in
        // the order of their nearest mesh.
        auto [it, fresh] = batch_of.emplace(p.draw_key(), batches.size());
        if (fresh) batches.push_back({&p, {}});
        batches[it->second].members.push_back(&p);
    }
    // All copies go into one list: the batches in order, then the see-through meshes. The draws
    // below have to take them in exactly this sequence, because next_instance only ever counts
    // forward.
    instances_.clear();
    auto add_instance = [&](const pending& p) {
        const surface& s = p.p->s;
        instance_data& d = instances_.emplace_back();
        d.world = p.mesh->world;
        d.albedo = {s.albedo.r, s.albedo.g, s.albedo.b, s.albedo.a};
        d.emission = {s.emission.r, s.emission.g, s.emission.b, s.gloss};
        d.surface = {s.metal, s.main_scale, s.detail_scale, s.uv_meters};
        d.lights = p.lights;
        // Turns the table rows into the lamps themselves for the cheap program. A row of -1 leaves
        // that lamp at its default.
        for (std::size_t k = 0; k < cheap_lamps && !cheap.empty(); ++k)
            if (p.lights[k] >= 0) d.lamps[k] = cheap[static_cast<std::size_t>(p.lights[k])];
    };
    for (const batch& b : batches)
        for (const pending* p : b.members) add_instance(*p);
    for (const pending& p : clear) add_instance(p);
    upload_instances();

    std::size_t next_instance = 0;
    const lit_program* in_use = lit_;
    // Remembers what is bound to spare repeated calls. 0 is no texture's name, so the first bind
    // for each slot goes through. The third slot stands for unit 3, as unit 2 keeps the shadow
    // map.
    GLuint bound[3] = {0, 0, 0};
    auto bind = [&](int slot, GLenum unit, GLuint id) {
        if (bound[slot] == id) return;
        gl_.ActiveTexture(unit);
        gl_.BindTexture(GL_TEXTURE_2D, id);
        bound[slot] = id;
    };
    auto draw = [&](const pending& p, std::size_t copies, bool lamps) {
        const lit_program* want = lamps ? lit_ : sun_only;
        // A white emission texture multiplies the glow by 1, so the companion that does not read
        // the map gives the same picture with one texture read less.
        if (p.p->emission == white_ && want->plain) want = want->plain;
        if (want != in_use) gl_.UseProgram(want->id), in_use = want;
        bind(0, GL_TEXTURE0, p.p->main);
        bind(1, GL_TEXTURE1, p.p->detail);
        bind(2, GL_TEXTURE3, p.p->emission);
        const gpu_mesh& g = meshes_[p.shape];
        gl_.BindVertexArray(g.vao);
        // Moving the attributes records the buffer bound at that moment, so the copies' buffer has
        // to be the one bound.
        gl_.BindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
        point_instances(next_instance, want->takes_lamps);
        gl_.DrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(copies));
        submitted(g.count / 3 * static_cast<long>(copies));
        // Has to grow by just the copies drawn, or every later draw would use someone else's
        // matrices and colours.
        next_instance += copies;
        stats_.meshes_drawn += static_cast<int>(copies);
        ++stats_.draw_calls;
    };
    gl_.Disable(GL_BLEND);
    for (const batch& b : batches) draw(*b.first, b.members.size(), b.first->lit_by_lamps());
    if (c.sky && !c.orthographic) {
        // After the opaque scene, at the far plane: only the pixels nothing covers shade the sky.
        draw_sky(list, cam, view_proj);
        // The sky uses its own program and switches culling off; this puts the state back for what
        // follows.
        gl_.UseProgram(lit_->id);
        in_use = lit_;
        gl_.Enable(GL_DEPTH_TEST);
        gl_.DepthFunc(GL_LEQUAL);
        gl_.Enable(GL_CULL_FACE);
    }
    if (!list.trails.empty()) {
        gl_.UseProgram(lit_->id);
        in_use = lit_;
        draw_trails(list, static_cast<int>(std::min(lamps.size(), budget)), cheap);
        // draw_trails() binds its textures without going through bind(), so the record is wiped
        // and the next draw binds its own again.
        bound[0] = bound[1] = bound[2] = 0;
    }
    if (!clear.empty()) {
        gl_.Enable(GL_BLEND);
        // Colour is mixed by the source's alpha, while the target keeps the alpha it has.
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        // See-through meshes are still hidden by opaque ones, but do not write depth, so they
        // cannot cut holes in one another.
        gl_.DepthMask(GL_FALSE);
        // A run of the same shape and textures (rain) is one draw: copies are drawn in order.
        // The lamp program draws a copy no lamp reaches as the other would, so a run lit here
        // and there stays one draw.
        for (std::size_t i = 0; i < clear.size();) {
            std::size_t run = 1;
            bool lamps = clear[i].lit_by_lamps();
            // Only neighbours in the far-to-near order are joined, never meshes further apart, so
            // the blending order is kept. If lamps reach any copy in the run, the whole run takes
            // the lamp program.
            while (i + run < clear.size() && clear[i + run].look_key() == clear[i].look_key())
                lamps = lamps || clear[i + run].lit_by_lamps(), ++run;
            draw(clear[i], run, lamps);
            i += run;
        }
        gl_.DepthMask(GL_TRUE);
        gl_.Disable(GL_BLEND);
    }
    // A sampler stays on its unit for whatever is drawn next, so it is taken off before the post
    // effects and the UI bind their textures there.
    gl_.BindSampler(0, 0);
    gl_.BindSampler(3, 0);
    gl_.BindVertexArray(0);
    gl_.Disable(GL_CULL_FACE);
}

// The share of the window's resolution the scene is drawn at. On a screen with twice
// picture_dpi_at_full a setting of 0.8 becomes 0.4; a coarser screen never raises the setting, and
// a density of zero or less is ignored. The result stays within 0.1 and 1.
float scene_scale(float render_scale, float dpi) {
    float scale = clamp(render_scale, 0.1f, 1.0f);
    if (dpi > 0) scale = std::min(scale, scale * picture_dpi_at_full / dpi);
    return clamp(scale, 0.1f, 1.0f);
}

// How many triangles to collect before a flush, or 0 for never. Software rasterizers do their work
// on the processor's other cores, so giving it to them early lets them run alongside this thread.
int hand_over_size(std::string_view renderer_name) {
    // Mesa's llvmpipe and SwiftShader; a few thousand triangles keep a flush's cost small beside
    // the work it sets going.
    for (std::string_view software : {"llvmpipe", "SwiftShader"})
        if (renderer_name.find(software) != std::string_view::npos) return 4000;
    return 0;
}

// Every draw of the scene and the shadow pass reports here, and the flush happens as soon as
// enough has gathered.
void gl_renderer::submitted(long triangles) {
    if (hand_over_size_ <= 0) return;
    unflushed_triangles_ += triangles;
    if (unflushed_triangles_ >= hand_over_size_) hand_over();
}

// Does nothing when no triangles were reported since the last flush, so it can be called freely at
// the seams of a frame. draw() reports a single triangle before its last call for that reason: the
// blit of the picture is not counted anywhere else.
void gl_renderer::hand_over() {
    if (hand_over_size_ <= 0 || unflushed_triangles_ == 0) return;
    gl_.Flush();
    unflushed_triangles_ = 0;
    ++stats_.hand_overs;
}

// Replaces the whole buffer; draws already issued still see the old contents, as GL requires, so
// the shadow pass and each camera can reuse it in turn. The buffer stays bound afterwards, and
// shadow_pass() relies on that for its point_instances() calls.
void gl_renderer::upload_instances() {
    gl_.BindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(instance_data)), instances_.data(), GL_STREAM_DRAW);
}

// Moves the per-copy attributes so that a draw starts at copy number first. OpenGL ES 3.0 has no
// instanced draw with a starting copy, so the offset goes into the pointers instead. The shape's
// vertex array and the copies' buffer both have to be bound. The lamps flag is the program's
// takes_lamps and says which data attributes 11 and 12 carry.
void gl_renderer::point_instances(std::size_t first, bool lamps) {
    const auto stride = static_cast<GLsizei>(sizeof(instance_data));
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(first * sizeof(instance_data) + offset); };
    for (GLuint col = 0; col < 4; ++col)
        gl_.VertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(instance_data, world) + col * 4 * sizeof(float)));
    gl_.VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(instance_data, albedo)));
    gl_.VertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(instance_data, emission)));
    gl_.VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(instance_data, surface)));
    // Every attribute points into the copies, whichever the program reads.
    auto lamp = [&](std::size_t k, std::size_t field) { return at(offsetof(instance_data, lamps) + k * sizeof(cheap_lamp) + field); };
    // The table rows share the first two lamps' places.
    for (std::size_t k = 0; k < cheap_lamps; ++k) {
        // The integer form of the call: the shader takes these as raw bits and unpacks half floats
        // from them. The ordinary form would turn the numbers into floats and destroy them.
        gl_.VertexAttribIPointer(lamp_look_attributes[k], 4, GL_UNSIGNED_INT, stride, lamp(k, offsetof(cheap_lamp, look)));
        if (lamps || k >= 2)
            gl_.VertexAttribPointer(lamp_at_attributes[k], 4, GL_FLOAT, GL_FALSE, stride, lamp(k, offsetof(cheap_lamp, at)));
    }
    if (!lamps) {
        // The eight table rows as two groups of four, in place of the first two lamps' positions.
        // Attribute 13 has been pointed at the third lamp by the loop above even though this kind
        // of program does not read it.
        gl_.VertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(instance_data, lights)));
        gl_.VertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(instance_data, lights) + 4 * sizeof(float)));
    }
}

// Fills what the opaque meshes left uncovered with one screen-sized triangle at the far plane. It
// changes the program and turns culling off, which draw_camera() sets back afterwards.
void gl_renderer::draw_sky(const render_list& list, const camera_view& cam, const mat4& view_proj) {
    const light_view* sun = list.sun();
    // Without a sun the shader still gets a unit vector, straight up, with a strength of zero.
    vec3 to_sun = sun ? normalized(sun->direction) * -1.0f : vec3{0, 1, 0};
    float strength = sun ? std::max(sun->source->intensity, 0.0f) : 0;
    color tint = sun ? scaled(sun->source->tint, strength) : color{};
    color bg = cam.source->background;
    // Takes the screen's corners back into the world, from which the shader works out the
    // direction it looks in for each pixel.
    mat4 inv = inverse(view_proj);
    auto u = [&](const char* n) { return sky_uniforms_[n]; };
    gl_.UseProgram(sky_);
    gl_.UniformMatrix4fv(u("u_inv_view_proj"), 1, GL_FALSE, inv.m);
    gl_.Uniform3f(u("u_eye"), cam.position.x, cam.position.y, cam.position.z);
    gl_.Uniform3f(u("u_horizon"), bg.r, bg.g, bg.b);
    gl_.Uniform3f(u("u_to_sun"), to_sun.x, to_sun.y, to_sun.z);
    gl_.Uniform3f(u("u_sun_color"), tint.r, tint.g, tint.b);
    gl_.Uniform1f(u("u_sun_strength"), strength);
    gl_.Enable(GL_DEPTH_TEST);
    // The triangle lies at depth 1, the value the buffer was cleared to, so a strict less-than
    // would reject it everywhere.
    gl_.DepthFunc(GL_LEQUAL);
    gl_.DepthMask(GL_FALSE);
    gl_.Disable(GL_CULL_FACE);
    gl_.BindVertexArray(sky_vao_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    gl_.BindVertexArray(0);
    gl_.DepthMask(GL_TRUE);
}

// Draws each trail as a blended ribbon with the lit program that is current, which the caller has
// to have put in use with its uniforms set. The trails' vertex array enables only attributes 0 to
// 2, so GL takes the constant values set here for all the others.
void gl_renderer::draw_trails(const render_list& list, int lamp_rows, const std::vector<cheap_lamp>& lamps) {
    // The ribbons are in world space: the identity for a model matrix.
    gl_.VertexAttrib4f(4, 1, 0, 0, 0);
    gl_.VertexAttrib4f(5, 0, 1, 0, 0);
    gl_.VertexAttrib4f(6, 0, 0, 1, 0);
    gl_.VertexAttrib4f(7, 0, 0, 0, 1);
    // A trail's vertex array has no per-copy surface: these values stand for it. Lit by the
    // lamps nearest the camera (the table's first rows).
    gl_.VertexAttrib4f(9, 0, 0, 0, 0);
    // No metal, texture scales of 1 and no metres per tile, so the ribbon keeps its own texture
    // coordinates.
    gl_.VertexAttrib4f(10, 0, 1, 1, 0);
    if (lit_->takes_lamps) {
        for (std::size_t k = 0; k < cheap_lamps; ++k) {
            // Places beyond the lamps there are get an empty lamp. The constants are context state
            // and would otherwise still hold the values of an earlier camera.
            cheap_lamp l = static_cast<int>(k) < lamp_rows && k < lamps.size() ? lamps[k] : cheap_lamp{};
            gl_.VertexAttrib4f(lamp_at_attributes[k], l.at[0], l.at[1], l.at[2], l.at[3]);
            gl_.VertexAttribI4ui(lamp_look_attributes[k], l.look[0], l.look[1], l.look[2], l.look[3]);
        }
    } else {
        // The table's first rows are the nearest lamps, so counting from 0 is enough; -1 ends the
        // shader's loop.
        auto row = [&](int r) { return r < lamp_rows ? static_cast<float>(r) : -1.0f; };
        gl_.VertexAttrib4f(11, row(0), row(1), row(2), row(3));
        gl_.VertexAttrib4f(12, row(4), row(5), row(6), row(7));
    }
    gl_.ActiveTexture(GL_TEXTURE3);
    gl_.BindTexture(GL_TEXTURE_2D, white_);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, white_);
    gl_.ActiveTexture(GL_TEXTURE1);
    gl_.BindTexture(GL_TEXTURE_2D, grey_);
    // Made with the first trail; a scene without trails never pays for it. The layout has to be
    // set only once, because refilling the buffer below does not change its name.
    if (!trail_vao_) {
        gl_.GenVertexArrays(1, &trail_vao_);
        gl_.GenBuffers(1, &trail_vbo_);
        gl_.BindVertexArray(trail_vao_);
        gl_.BindBuffer(GL_ARRAY_BUFFER, trail_vbo_);
        set_mesh_vertex_layout();
    }
    gl_.BindVertexArray(trail_vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, trail_vbo_);
    // Seen from either side, blended over what is below, and never hiding what is drawn later.
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    gl_.DepthMask(GL_FALSE);
    for (const trail_view& t : list.trails) {
        // ribbon_of() needs two points, and a ribbon without width would show nothing.
        if (t.positions.size() < 2 || t.source->width <= 0) continue;
        color c = surface_of(t.source->material).albedo;
        // The one attribute that differs between trails; it has to be set before each draw.
        gl_.VertexAttrib4f(8, c.r, c.g, c.b, c.a);
        std::vector<mesh_vertex> verts = ribbon_of(t);
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(mesh_vertex)), verts.data(), GL_STREAM_DRAW);
        gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(verts.size()));
    }
    // Hands back the state draw_camera() goes on with: depth written, no blending, back faces
    // culled.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_CULL_FACE);
}

// One whole frame. The scene is rendered at its own scale, the UI is laid out at the window's size
// so text stays sharp, and the two meet only in the window's framebuffer. The caller has to have
// the GL context current and presents the window afterwards.
void gl_renderer::draw(runtime& rt, const draw_request& request) {
    // A frame that cannot build its objects again draws nothing, and the next one tries again.
    if (rebuild_pending_ && !rebuild_gl_objects()) return;
    int width = 1, height = 1;
    drawable_size_(width, height);
    // A minimised window may report zero, which neither a render target nor an aspect ratio can
    // take.
    width = std::max(width, 1), height = std::max(height, 1);
    window_width_ = width, window_height_ = height;
    stats_ = {};
    unflushed_triangles_ = 0;

    const quality_settings& q = rt.app().quality();
    float scale = scene_scale(q.render_scale, rt.app().screen_dpi());
    // A window 1920 wide at a scale of 0.5 gives a scene 960 wide; rounding never brings it under
    // 1.
    int sw = std::max(1, saturating_cast<int>(std::round(static_cast<float>(width) * scale)));
    int sh = std::max(1, saturating_cast<int>(std::round(static_cast<float>(height) * scale)));
    // Asking for 8 samples where the driver's limit is 4 gives 4; a negative setting gives none.
    int samples = std::clamp(q.anti_aliasing, 0, std::max(max_samples_, 0));
    ensure_targets(sw, sh, samples);
    choose_lit(!q.per_pixel_lighting);
    if (!lit_ && !lit_failure_logged_) {
        debug_log::error("no lit program builds: the scene is not drawn, the UI is");
        lit_failure_logged_ = true;
    }
    stats_.cheap_shading = lit_ == &lit_cheap_;
    stats_.samples = samples;
    stats_.scene_width = sw, stats_.scene_height = sh;

    gl_.BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    // The clear is meant for the whole target, and the scissor may be on from before. It also
    // makes the parts no camera covers black instead of leaving the last frame's picture there.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Viewport(0, 0, sw, sh);
    gl_.ClearColor(0, 0, 0, 1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    post_effect_request post;
    // Without an active scene or a lit program the picture stays black, and the UI is drawn over
    // it all the same.
    if (scene* s = rt.active_scene(); s && lit_) {
        render_list list = collect_render_list(*s);
        // The shadowed area follows the camera that fills the most of the screen.
        const camera_view* focus = nullptr;
        float best = 0;
        for (auto& c : list.cameras) {
            float area = c.source->viewport_w * c.source->viewport_h;
            // Orthographic cameras are passed over, as a map needs no shadows in front of it. Of
            // two equally large views the first wins. If none qualifies, focus stays null and
            // there are neither shadows nor post effects.
            if (!c.source->orthographic && area > best) best = area, focus = &c;
        }
        if (focus) post = post_effects_of(focus->source);
        const light_view* sun = list.sun();
        // Cleared first, so last frame's map is not used in a frame that draws none.
        shadow_ready_ = false;
        if (q.shadows && sun && sun->source->shadows && sun->source->intensity > 0)
            shadow_ready_ = shadow_pass(list, focus, q.draw_distance, q.anti_aliasing >= 4 ? 2048 : 1024);
        stats_.shadow_pass = shadow_ready_;
        hand_over();
        // shadow_pass() leaves the shadow map's framebuffer bound, so the scene's has to be bound
        // again.
        gl_.BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        for (auto& c : list.cameras) {
            const camera& cam = *c.source;
            float vx = clamp01(cam.viewport_x), vy = clamp01(cam.viewport_y);
            // The view is cut off at the picture's edge: starting at 0.75 with a width of 0.5,
            // only 0.25 is left.
            float vw = clamp(cam.viewport_w, 0, 1 - vx), vh = clamp(cam.viewport_h, 0, 1 - vy);
            int x = saturating_cast<int>(std::round(vx * static_cast<float>(sw)));
            int y = saturating_cast<int>(std::round(vy * static_cast<float>(sh)));
            int w = saturating_cast<int>(std::round(vw * static_cast<float>(sw)));
            int h = saturating_cast<int>(std::round(vh * static_cast<float>(sh)));
            // draw_camera() divides by the height, so an empty view has to be dropped here.
            if (w <= 0 || h <= 0) continue;
            draw_camera(list, c, x, y, w, h, q.draw_distance);
            // The next camera's work is all this thread's: the rasterizer can finish this one meanwhile.
            hand_over();
            ++stats_.cameras;
        }
        gl_.Disable(GL_SCISSOR_TEST);
    }

    const target& picture = samples > 0 ? resolve_ : scene_;
    if (samples > 0) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
        // This copy merges the samples into one colour per pixel. From a multisampled source GL
        // allows it only between rectangles of the same size, so any scaling to the window has to
        // be a separate step.
        gl_.BlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The scene goes to the rasterizer's threads while this one lays out the UI.
    hand_over();
    painter_->begin(width, height);
    paint_ui(rt, request, width, height);
    paint_screen_overlays(width, height);
    // One scratch list serves all the overlays, so it is emptied before each use.
    overlay_shapes_.clear();
    paint_save_notice(rt.prefs(), width, height, overlay_shapes_);
    paint_shapes(overlay_shapes_);
    if (request.overlay && request.overlay->shown) paint_overlay(*request.overlay, width, height);
    painter_->end();
    // Asked after end(), when the painter has the whole frame's UI and can tell which part differs
    // from the last.
    ui_painter::pixel_box changed = painter_->changes();

    const bool scaled = sw != width || sh != height;
    // False when no effect is wanted or the effects could not be applied; the plainer ways further
    // down then bring the picture to the window.
    bool shown = post.any() && post_.apply(gl_, picture.texture, sw, sh, width, height, post);
    // With a scaled picture the UI is kept in a layer, drawn again only where it changed and put
    // over the picture only where it has anything. Unscaled, the picture is a blit (a plain copy,
    // which a software GL does faster than it draws) with the UI drawn straight onto it.
    if (scaled && ui_layer_on_ && ensure_ui_layer(width, height)) {
        // The layer holds nothing usable yet, or frames went by without it, so the whole window
        // counts as changed.
        if (!ui_layer_valid_) changed = {0, 0, width, height};
        if (!changed.empty()) {
            gl_.BindFramebuffer(GL_FRAMEBUFFER, ui_layer_.fbo);
            gl_.Viewport(0, 0, width, height);
            gl_.Enable(GL_SCISSOR_TEST);
            // Limits both the clear and the drawing to the changed box; everything outside keeps
            // what earlier frames left in the layer.
            gl_.Scissor(changed.x, changed.y, changed.width, changed.height);
            // Fully transparent, so the picture shows through wherever there is no UI.
            gl_.ClearColor(0, 0, 0, 0);
            gl_.Clear(GL_COLOR_BUFFER_BIT);
            painter_->draw();
            gl_.Disable(GL_SCISSOR_TEST);
            stats_.ui_pixels_drawn = static_cast<long>(changed.width) * changed.height;
        }
        ui_layer_valid_ = true;
        stats_.ui_layer = true;
    } else {
        // The layer was not updated this frame, so what it holds is out of date; the next frame
        // that uses it starts over.
        ui_layer_valid_ = false;
    }
    if (!shown && scaled) shown = post_.present(gl_, picture.texture, width, height);
    if (!shown) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, picture.fbo);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Last resort for a scaled picture and the normal way for an unscaled one, where nearest
        // is an exact copy.
        gl_.BlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    }
    // Only now is the window's framebuffer the target for the UI, after the picture is in it; the
    // UI has to lie on top.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
    // The picture is scaled into the window while the UI's draws are handed over.
    submitted(1);
    hand_over();
    if (stats_.ui_layer) {
        painter_->draw_layer(ui_layer_.texture);
    } else {
        painter_->draw();
        stats_.ui_pixels_drawn = static_cast<long>(width) * height;
    }
}

// Makes the layer for this window size and says whether it can be used. A new layer has no
// contents, so it is marked as not valid and draw() fills it completely.
bool gl_renderer::ensure_ui_layer(int width, int height) {
    // A layer that failed at this size is not tried again until the size changes.
    if (ui_layer_.width == width && ui_layer_.height == height) return ui_layer_.fbo != 0;
    release(ui_layer_);
    ui_layer_valid_ = false;
    ui_layer_.width = width, ui_layer_.height = height;
    ui_layer_.texture = render_texture(gl_, width, height);
    gl_.GenFramebuffers(1, &ui_layer_.fbo);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, ui_layer_.fbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ui_layer_.texture, 0);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        debug_log::warning("the UI layer is incomplete: the UI is drawn straight onto the window");
        // Clears the size too, which is why the size is written again right after: a matching size
        // without a framebuffer is the mark of a failed try.
        release(ui_layer_);
        ui_layer_.width = width, ui_layer_.height = height;  // not tried again at this size
        return false;
    }
    return true;
}

namespace {

// The looks of a selectable control, as multipliers of its graphic's colour.
color state_tint(const game_object& o, const ui_pointer_router* pointer) {
    // Returns white, which changes nothing, for anything that is not a control. For controls the
    // order of the tests is the order of importance: disabled wins over pressed, and pressed over
    // hovered. A null pointer router means nothing is pressed or hovered.
    bool interactable = true, selectable = false;
    if (auto* b = o.get_component<ui_button>()) selectable = true, interactable = b->interactable;
    else if (auto* t = o.get_component<ui_toggle>()) selectable = true, interactable = t->interactable;
    else if (auto* s = o.get_component<ui_slider>()) selectable = true, interactable = s->interactable;
    else if (auto* f = o.get_component<ui_input_field>()) selectable = true, interactable = f->interactable;
    if (!selectable) return {1, 1, 1, 1};
    if (!interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (pointer && pointer->is_pressed(&o)) return {0.78f, 0.78f, 0.78f, 1};
    if (pointer && pointer->is_hovered(&o)) return {0.96f, 0.96f, 0.96f, 1};
    return {1, 1, 1, 1};
}

// Guesses from the shape how a partly filled image should grow. 100 by 100 fills round like a
// dial, 50 by 200 along its height, 300 by 20 along its width; an empty rectangle counts as
// horizontal, which also avoids dividing by zero.
fill_method fill_for(const screen_rect& r) {
    if (r.height <= 0 || r.width <= 0) return fill_method::horizontal;
    float aspect = r.width / r.height;
    if (aspect > 0.8f && aspect < 1.25f) return fill_method::radial;
    return aspect < 0.8f ? fill_method::vertical : fill_method::horizontal;
}

// Looks only at the parents, so an object is not below itself. Null is below nothing, which
// paint_ui() uses at its end to finish every open slider.
bool is_below(const game_object* o, const game_object* ancestor) {
    for (const game_object* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// On for 530 milliseconds, off for the next 530. It goes by the steady clock, so changes to the
// system time do not disturb the blinking.
bool caret_on() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return (ms / 530) % 2 == 0;
}

}  // namespace

// Paints the scene's UI in the order ui_paint_order() gives, with each object's image first and
// its text over it. Without an active scene there is nothing to do.
void gl_renderer::paint_ui(runtime& rt, const draw_request& request, int, int) {
    scene* s = rt.active_scene();
    if (!s) return;
    const ui_pointer_router* pointer = request.pointer;
    ui_input_field* focused = pointer ? pointer->focused_field() : nullptr;
    auto order = ui_paint_order(*s);

    // Slider knobs go on top of the slider's own children, once its subtree is painted.
    std::vector<game_object*> knobs;
    // knobs works as a stack of the sliders whose subtree is still being painted. Before each
    // object, the sliders it does not lie below are finished, innermost first. With a slider A and
    // its child B followed by an outsider C, A's knob is painted after B and before C.
    auto paint_knobs_leaving = [&](game_object* next) {
        while (!knobs.empty() && !is_below(next, knobs.back())) {
            game_object* o = knobs.back();
            knobs.pop_back();
            auto* sl = o->get_component<ui_slider>();
            auto r = o->get_component<rect_transform>()->screen_rect();
            // Half as large again as the slider is high, yet never under 16 pixels, so a thin
            // slider still has a knob to see and grab.
            float d = std::max(r.height * 1.5f, 16.0f);
            float cx = r.x + r.width * sl->normalized_value(), cy = r.y + r.height / 2;
            color look = state_tint(*o, pointer);
            // A dark disc, slightly larger, goes under the knob as its shadow. It fades with the
            // control: disabled, its alpha is 0.35 * 0.5 = 0.175.
            painter_->sprite({cx - d / 2 - 1, cy - d / 2 - 2, d + 2, d + 2}, "circle", {0, 0, 0, 0.35f * look.a});
            painter_->sprite({cx - d / 2, cy - d / 2, d, d}, "circle", {look.r, look.g, look.b, look.a});
        }
    };
    // Scales a font size by as much as the object is scaled on screen: size 20 in a rectangle 40
    // high that shows 60 high becomes 30. A height of zero counts as unscaled, a mirrored one by
    // its absolute value, and the result is at least 1.
    auto font_px = [](int size, const rect_transform& rt_, const screen_rect& r) {
        auto local = rt_.local_rect();
        float k = local.height != 0 ? r.height / local.height : 1;
        return std::max(1, saturating_cast<int>(std::round(static_cast<float>(size) * std::fabs(k))));
    };
    auto caret = [&](const screen_rect& r, const std::string& text, int px, color c) {
        if (!caret_on()) return;
        // One pixel behind the text, but held inside the right edge, so the caret stays visible
        // when the text is longer than the field.
        float x = std::min(painter_->text_end_x(r, text, px) + 1, r.x + r.width - 2);
        float h = std::min(painter_->line_height(px), r.height * 0.8f);
        painter_->solid({x, r.y + (r.height - h) / 2, 2, h}, c);
    };

    for (game_object* o : order) {
        paint_knobs_leaving(o);
        auto* rtf = o->get_component<rect_transform>();
        screen_rect r = rtf->screen_rect();
        color look = state_tint(*o, pointer);
        auto* field = o->get_component<ui_input_field>();

        if (auto* img = o->get_component<ui_image>(); img && img->enabled() && ui_graphic_shown(*o)) {
            // A slider's looks are its knob's; its track and fill keep their colours.
            color c = o->get_component<ui_slider>() ? img->tint : times(img->tint, look);
            // The image serves as some slider's filled part, so its fill follows the slider's
            // value, always along the width, instead of its own fill amount.
            if (const ui_slider* sl = slider_filled_by(*o)) {
                painter_->sprite(r, img->sprite, img->tint, fill_method::horizontal, sl->normalized_value());
            } else if (img->fill_amount < 1) {
                painter_->sprite(r, img->sprite, c, fill_for(r), img->fill_amount);
            } else {
                painter_->sprite(r, img->sprite, c);
            }
        } else if (field && field->enabled()) {
            // An input field without an image to show still gets a box, so the user can see where
            // to type.
            painter_->sprite(r, "box", times({1, 1, 1, 1}, look));
        }

        game_object* parent = o->parent();
        ui_input_field* parent_field = parent ? parent->get_component<ui_input_field>() : nullptr;
        if (auto* t = o->get_component<ui_text>(); t && t->enabled()) {
            int px = font_px(t->font_size, *rtf, r);
            if (parent_field && parent_field->enabled()) {
                // An input field's text children show the field's text (or the placeholder).
                bool placeholder = o->name == "Placeholder";
                // The placeholder shows only while the field is empty. Any other text child shows
                // what was typed in place of its own text.
                if (placeholder && parent_field->text.empty()) painter_->text(r, t->text, px, t->tint, text_align::left);
                if (!placeholder) {
                    painter_->text(r, parent_field->text, px, t->tint, text_align::left);
                    if (focused == parent_field) caret(r, parent_field->text, px, t->tint);
                }
            } else {
                painter_->text(r, t->text, px, t->tint);
            }
        }
        if (field && field->enabled()) {
            // A field without a text child draws its text itself, at half its height but within 12
            // to 48 pixels: 30 high gives 15, 200 high gives 48.
            bool has_text_child = false;
            for (auto& ch : o->children())
                if (ch->get_component<ui_text>()) has_text_child = true;
            if (!has_text_child) {
                int px = std::clamp(saturating_cast<int>(r.height * 0.5f), 12, 48);
                color ink{0.12f, 0.12f, 0.12f, 1};
                painter_->text(r, field->text, px, ink, text_align::left);
                if (focused == field) caret(r, field->text, px, ink);
            }
        }
        // Pushed only after the slider itself is painted, so its knob waits until its children are
        // done.
        if (auto* sl = o->get_component<ui_slider>(); sl && sl->enabled() && sl->interactable) knobs.push_back(o);
    }
    // Sliders at the end of the order have nobody after them to trigger their knobs.
    paint_knobs_leaving(nullptr);
}

// Lets each registered overlay describe itself as shapes, then paints them before asking the next,
// so later overlays lie over earlier ones.
void gl_renderer::paint_screen_overlays(int width, int height) {
    if (!overlays_) return;
    for (screen_overlay* o : *overlays_) {
        overlay_shapes_.clear();
        o->paint(width, height, overlay_shapes_);
        paint_shapes(overlay_shapes_);
    }
}

// Translates the overlays' simple shapes into painter calls, in list order. A box without a sprite
// name is a plain rectangle.
void gl_renderer::paint_shapes(const std::vector<overlay_shape>& shapes) {
    for (const overlay_shape& sh : shapes) {
        switch (sh.what) {
            case overlay_shape::kind::box:
                if (sh.sprite.empty()) painter_->solid(sh.area, sh.tint);
                else painter_->sprite(sh.area, sh.sprite, sh.tint);
                break;
            case overlay_shape::kind::disc: painter_->sprite(sh.area, "circle", sh.tint); break;
            case overlay_shape::kind::label: painter_->text(sh.area, sh.text, sh.text_size, sh.tint); break;
        }
    }
}

// The frame-time panel: last and mean time as text, and a bar for each recorded frame. With no
// frames recorded yet the figures are zero, and nothing is divided by the empty count.
void gl_renderer::paint_overlay(const frame_overlay& overlay, int, int height) {
    float last = overlay.frame_ms.empty() ? 0 : overlay.frame_ms.back();
    float sum = 0;
    for (float ms : overlay.frame_ms) sum += ms;
    float mean = overlay.frame_ms.empty() ? 0 : sum / static_cast<float>(overlay.frame_ms.size());
    char line[128];
    std::snprintf(line, sizeof line, "%.2f ms (mean %.2f ms, %.0f fps)", static_cast<double>(last), static_cast<double>(mean),
                  mean > 0 ? 1000.0 / static_cast<double>(mean) : 0.0);
    screen_rect box{8, static_cast<float>(height) - 8 - 78, 300, 78};
    painter_->solid(box, {0, 0, 0, 0.6f});
    painter_->text({box.x, box.y + 50, box.width, 26}, line, 14, {1, 1, 1, 1}, text_align::left);
    // One bar per frame; the line marks 16.7 ms.
    float bar_w = (box.width - 16) / 120.0f;
    for (std::size_t i = 0; i < overlay.frame_ms.size(); ++i) {
        float ms = overlay.frame_ms[i];
        // 33.3 ms or more fills the full 40 pixels, and 16.7 ms comes to 20, which is where the
        // line below is drawn. The colours change at the same two times: green up to 16.7, yellow
        // up to 33.3, red beyond.
        float h = std::min(ms / 33.3f, 1.0f) * 40;
        color c = ms > 33.3f ? color{1, 0.3f, 0.2f, 1} : ms > 16.7f ? color{1, 0.8f, 0.2f, 1} : color{0.3f, 1, 0.4f, 1};
        painter_->solid({box.x + 8 + static_cast<float>(i) * bar_w, box.y + 6, std::max(bar_w - 0.5f, 0.5f), h}, c);
    }
    painter_->solid({box.x + 8, box.y + 6 + 20, box.width - 16, 1}, {1, 1, 1, 0.5f});
}

// Reads the window as last drawn and returns it as RGBA rows from the top, with the size in width
// and height. Call it after draw() and before the buffers are swapped, since the back buffer's
// contents are undefined after a swap. The result is empty while the recorded size is zero.
std::vector<std::uint8_t> gl_renderer::read_pixels(int& width, int& height) {
    width = window_width_, height = window_height_;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    if (px.empty()) return px;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl_.ReadBuffer(GL_BACK);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL reads bottom row first; pictures start at the top.
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // Row y is taken from row height - 1 - y: in a picture 3 high, the first row comes from row 2.
    std::vector<std::uint8_t> flipped(px.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    // The alpha left in the window's buffer means nothing for a picture; written out, it could
    // make parts of the PNG see-through.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

// Writes the window as a PNG and returns whether the file was written; each way of failing is
// logged here, so the caller has only the result to act on.
bool gl_renderer::capture(const std::string& png_path) {
    int w = 0, h = 0;
    auto px = read_pixels(w, h);
    if (px.empty()) {
        debug_log::warning("no picture taken for " + png_path + ": nothing has been drawn yet");
        return false;
    }
    // Encoded whole in memory, then written aside and renamed: a full disk or a link planted
    // at the name never leaves a torn PNG behind or writes elsewhere.
    std::string png;
    // The encoder hands over its output through this callback, possibly in several pieces, so each
    // is added to the end.
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, px.data(), w * 4)) {
        debug_log::error("cannot write the screenshot: " + png_path + ": the picture could not be encoded");
        return false;
    }
    const std::filesystem::path path(png_path);
    // A bare file name has no folder part, and the current folder is meant.
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    std::string why;
    // Anything but written counts as a failure, and the reason comes back in why.
    if (write_data_file(folder, path.filename().string(), png, why) != write_outcome::written) {
        debug_log::error("cannot write the screenshot: " + why);
        return false;
    }
    debug_log::info("screenshot " + png_path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

}  // namespace engine::gles
