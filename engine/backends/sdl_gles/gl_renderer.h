#pragma once
// The OpenGL ES 3.0 renderer. Each frame: a shadow map from the sun (when the quality level has
// shadows), every camera into its viewport of an offscreen target sized by the render scale and
// multisampled by the anti-aliasing samples, that target scaled into the window, then the UI at
// the window's own resolution. With a scaled picture the UI is kept in a layer of its own, redrawn
// only over the box where this frame's UI differs from the last one's, and put over the picture
// only over the tiles it covers. Draw distance bounds perspective cameras and fogs into their
// background colour.
//
// Materials: "_Color" (else "_DiffuseColor", else light grey) times "_TintColor" and the
// "_MainTex" texture, "_DetailAlbedoMap" as a ×2 detail layer, "_Glossiness" (0.5 when unset),
// "_Metallic", "_EmissionColor" (times the "_EmissionMap" texture: windows that glow at night);
// "_MainTex_Scale" / "_DetailAlbedoMap_Scale" repeat the textures. "_UVMeters" maps textures by
// metres over each face of the scaled object (a tile every that many metres) instead of the
// mesh's own coordinates. Each mesh is lit by the eight lights nearest it that reach it (of the 32
// nearest the camera); meshes
// outside a camera's view are not drawn. Quality levels without per-pixel lighting use a cheap
// program: the sun and ambient per vertex, the three nearest lamps by distance and facing without
// highlights (none by day, under a strong sun), the main texture alone (the emission map only
// where a surface glows), filtered within one mipmap; what no lamp reaches is drawn by a variant
// that reads nothing but its texture. A copy's colour, gloss, texture scales and lights are
// attributes of the copy, so a draw changes no uniform. The sky is drawn after the opaque scene, only where nothing covers it. A camera with "sky" draws a sky with the sun behind
// the scene instead of its flat background.
// A colour alpha strictly between 0 and 1 makes the surface see-through; 0 (a colour never
// really set) draws opaque.
// On a software rasterizer the scene is handed over (flushed) in pieces; see hand_over_size.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/sdl_gles/font_atlas.h"
#include "engine/backends/sdl_gles/gl_api.h"
#include "engine/backends/sdl_gles/gl_post_effects.h"
#include "engine/backends/sdl_gles/ui_painter.h"
#include "engine/render_list.h"
#include "engine/renderer.h"
#include "engine/screen_overlay.h"

namespace engine::gles {

struct render_stats {
    int cameras = 0;
    int meshes_drawn = 0;
    int draw_calls = 0;     // meshes of one shape and textures go in one instanced draw
    int meshes_culled = 0;  // beyond the draw distance
    int meshes_outside = 0;  // outside the camera's view
    int meshes_tiny = 0;     // less than a pixel across
    int meshes_coarse = 0;   // round ones drawn with fewer segments, a few dozen pixels across
    bool shadow_pass = false;
    bool cheap_shading = false;  // the low levels' lighting
    int samples = 0;
    int scene_width = 0, scene_height = 0;  // the offscreen target, after the render scale
    int hand_overs = 0;  // flushes of the scene before the window pass
    bool ui_layer = false;  // the UI came from its cached layer
    long ui_pixels_drawn = 0;  // of the UI's layer redrawn, or of the window when drawn onto it
};

// Triangles of the scene handed to the GL at a time, for a renderer named this way; 0: the frame
// whole. A software rasterizer's threads start on what they are handed only at a flush, so pieces
// let them shade the first ones while this thread works out the rest. A tiling GPU would store
// and reload every tile at each flush, so it gets the frame whole.
int hand_over_size(std::string_view renderer_name);

// The 3D picture's density at render scale 1 is kept within this many dots per inch of the
// screen (a 2400×1080 phone at 400 dpi draws 1920×864): the eye cannot tell more on a phone held
// at arm's length, and every pixel is shaded. A desktop monitor (about 100 dpi, or unknown) is
// never bounded.
constexpr float picture_dpi_at_full = 320;
// The fraction of the window's width and height the 3D picture is drawn at: the quality's render
// scale, within 0.1..1, and within render_scale × picture_dpi_at_full over the screen's density
// (dpi 0: unknown, no bound).
float scene_scale(float render_scale, float dpi);

// The lamps a copy gets at the low quality levels: each takes three of the fifteen rows a phone's
// GL passes to a pixel.
constexpr std::size_t cheap_lamps = 3;

// A lamp as the cheap lighting takes it, worked out for each copy it reaches; all zero, no light.
struct cheap_lamp {
    std::array<float, 4> at{};            // position and 1/range²
    std::array<std::uint32_t, 4> look{};  // half floats: colour and cone edge, then cone axis
};

class gl_renderer final : public renderer {
public:
    using size_source = std::function<void(int& width, int& height)>;
    // The context must be current. Null, with the reason, when shaders or the font fail.
    static std::unique_ptr<gl_renderer> create(size_source drawable_size, std::string& error);
    ~gl_renderer() override;

    void draw(runtime& rt, const draw_request& request) override;
    bool capture(const std::string& png_path) override;
    std::string name() const override { return renderer_name_; }

    // The last frame's figures, for tests and the overlay.
    const render_stats& stats() const { return stats_; }
    // Waits until the GPU (or llvmpipe's threads) has finished the frame, for timing it.
    void finish() { gl_.Finish(); }
    // RGBA of the window as last drawn, first row at the top.
    std::vector<std::uint8_t> read_pixels(int& width, int& height);
    // Layers drawn over the UI each frame, bottom first; may be null. Must outlive drawing.
    void set_overlays(const screen_overlays* overlays) { overlays_ = overlays; }
    // Off: the UI is drawn straight onto the window every frame, without its cached layer (the
    // way to compare the two, in tests and benchmarks).
    void set_ui_layer(bool on) { ui_layer_on_ = on; }

    // The GL context was lost (a phone's app sent to the background can lose it; SDL then makes a
    // new one and says so): every GL name held is forgotten, not deleted, and the programs,
    // buffers, targets and textures are built again in the current context at the next draw.
    void context_lost();
    // Deletes every GL object while keeping their names, as a lost context leaves a renderer; for
    // tests and the runner, followed by context_lost() as the window's event would call it.
    void drop_gl_objects();
    // Times the objects were built again after a lost context.
    int context_rebuilds() const { return context_rebuilds_; }

private:
    gl_renderer() = default;
    struct gpu_mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct target {
        // The colour is a renderbuffer when multisampled, else a texture the window pass samples.
        GLuint fbo = 0, color = 0, texture = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };
    struct gpu_texture {
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    static constexpr int max_lights = 8;  // per mesh
    // The lamps a camera sees, uploaded once for all its draws; each copy names its own rows.
    static constexpr int light_table = 32;
    struct light_uniforms {
        std::array<float, 4 * light_table> position{}, colour{}, direction{};  // a vec4 a row
    };
    // One copy of a mesh as the lit program's per-copy attributes read it.
    struct instance_data {
        mat4 world;
        std::array<float, 4> albedo{};
        std::array<float, 4> emission{};  // rgb, gloss
        std::array<float, 4> surface{};   // metal, main and detail texture scales, metres per tile
        std::array<float, max_lights> lights{};  // rows of the camera's light table, -1 past the last
        std::array<cheap_lamp, cheap_lamps> lamps{};  // the first rows' lamps, for the cheap program
    };

    struct lit_program {
        GLuint id = 0;
        std::map<std::string, GLint> uniforms;
        // The same program for surfaces without an emission map (most of them): one texture read
        // a pixel fewer. Null when it does not build or the program has none.
        lit_program* plain = nullptr;
        bool takes_lamps = false;  // the cheap lamps of each copy (instance_data::lamps)
    };
    bool init(std::string& error);
    // Every GL object made up front (the UI painter, the sky, the primitive meshes, the plain
    // textures); programs, targets and textures of the scene come when first wanted.
    bool create_gl_objects(std::string& error);
    void visit_gl_objects(gl_visit how);
    bool rebuild_gl_objects();
    bool build_lit(lit_program& p, bool cheap, bool sun_only, bool plain, std::string& error);
    // The lit program for this frame (null when neither builds); each is built when first wanted.
    void choose_lit(bool cheap);
    bool ensure_lit(bool cheap);
    // The shadow map's program, built with the first shadow pass.
    bool ensure_depth();
    void ensure_targets(int width, int height, int samples);
    // False when the layer cannot be made (the UI is then drawn onto the window).
    bool ensure_ui_layer(int width, int height);
    void release(target& t);
    bool shadow_pass(const render_list& list, const camera_view* focus, float draw_distance, int map_size);
    void draw_camera(const render_list& list, const camera_view& cam, int x, int y, int w, int h, float draw_distance);
    void draw_trails(const render_list& list, int lamp_rows, const std::vector<cheap_lamp>& lamps);
    void upload_instances();
    // Points the bound vertex array's per-copy attributes at instances_ from copy `first`, for a
    // program that takes the copies' lamps or their light table rows.
    void point_instances(std::size_t first, bool lamps);
    void draw_sky(const render_list& list, const camera_view& cam, const mat4& view_proj);
    // Counts triangles drawn into the scene, flushing each hand_over_size of them; hand_over()
    // flushes what is left.
    void submitted(long triangles);
    void hand_over();
    // Attribute layout of mesh_vertex for the bound vertex array and buffer.
    void set_mesh_vertex_layout();
    GLuint texture(const std::string& name, GLuint fallback);
    void paint_ui(runtime& rt, const draw_request& request, int width, int height);
    void paint_overlay(const frame_overlay& overlay, int width, int height);
    void paint_screen_overlays(int width, int height);
    void paint_shapes(const std::vector<overlay_shape>& shapes);

    gl_api gl_;
    size_source drawable_size_;
    std::string renderer_name_ = "gles";
    std::unique_ptr<font_atlas> font_;
    std::unique_ptr<ui_painter> painter_;
    std::map<int, gpu_mesh> meshes_;
    std::map<std::string, gpu_texture> textures_;
    lit_program lit_full_, lit_cheap_;
    lit_program lit_sun_;  // the cheap program for copies no lamp reaches, built with lit_cheap_
    lit_program lit_cheap_plain_, lit_sun_plain_;  // their plain companions, built with them
    lit_program* lit_ = &lit_full_;
    bool cheap_failed_ = false, full_failed_ = false, depth_failed_ = false, lit_failure_logged_ = false;
    bool rebuild_pending_ = false, rebuild_failure_logged_ = false;
    int context_rebuilds_ = 0;
    GLuint cheap_sampler_ = 0;
    GLuint depth_ = 0, white_ = 0, grey_ = 0, no_shadow_ = 0;
    GLuint trail_vao_ = 0, trail_vbo_ = 0;  // rebuilt from the trails' points every draw
    GLuint sky_ = 0, sky_vao_ = 0, sky_vbo_ = 0;
    GLuint instance_vbo_ = 0;  // the copies of this camera's draws (or the shadow pass's), rebuilt every draw
    std::vector<instance_data> instances_;
    std::map<std::string, GLint> sky_uniforms_;
    GLint depth_mvp_ = -1;
    target scene_, resolve_;
    // The UI as last drawn, colour times coverage, at the window's size; valid: it holds the
    // frame the painter recorded before this one.
    target ui_layer_;
    bool ui_layer_valid_ = false, ui_layer_on_ = true;
    GLuint shadow_fbo_ = 0, shadow_map_ = 0;
    int shadow_size_ = 0;
    mat4 shadow_matrix_;
    bool shadow_ready_ = false;
    int max_samples_ = 0;
    long hand_over_size_ = 0, unflushed_triangles_ = 0;
    int window_width_ = 0, window_height_ = 0;
    render_stats stats_;
    const screen_overlays* overlays_ = nullptr;
    std::vector<overlay_shape> overlay_shapes_;
    gl_post_effects post_;  // bloom, colour grade and blur of the largest camera (gl_post_effects.h)
};

}  // namespace engine::gles
