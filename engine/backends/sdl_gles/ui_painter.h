#pragma once
// Batched 2D drawing in screen pixels (y up) for the UI and the developer overlay: tinted
// sprites (nine-sliced, filled horizontally, vertically or radially), solid rectangles and text.
// A frame is recorded between begin() and end() and drawn by draw(); changes() says where it
// differs from the frame recorded before, so a cached layer of it is redrawn only there.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/sdl_gles/font_atlas.h"
#include "engine/backends/sdl_gles/gl_api.h"
#include "engine/backends/sdl_gles/ui_sprites.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace engine::gles {

using screen_rect = rect_transform::rect;

enum class fill_method { none, horizontal, vertical, radial };
enum class text_align { centre, left };

class ui_painter {
public:
    ui_painter(gl_api& gl, font_atlas& font);
    ~ui_painter();
    bool init(std::string& error);
    // Deletes and/or forgets every GL object held (see gl_visit).
    void visit_gl_objects(gl_visit how);

    // Starts recording a frame of a width × height screen.
    void begin(int width, int height);
    void end();
    // Draws the recorded frame into the bound framebuffer, blended over what it holds.
    void draw();
    // A box of whole pixels (y up).
    struct pixel_box {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
    };
    // The part of the screen where the frame just recorded differs from the one recorded before
    // it (the whole screen when its size, its draws' order or a texture changed); empty when the
    // two are the same. Call once a frame, after end().
    pixel_box changes();
    // Draws a screen-sized layer holding the recorded frame (colour times coverage, as draw()
    // leaves it in a clear target) over the bound framebuffer, only over the tiles the frame
    // touches: most of a driving screen has no UI.
    void draw_layer(GLuint layer);

    void solid(screen_rect r, color c);
    // A named sprite: a texture the game made, else a built-in shape, else a plain rectangle.
    void sprite(screen_rect r, std::string_view name, color c, fill_method fill = fill_method::none, float amount = 1);
    void text(screen_rect r, std::string_view utf8, int pixel_size, color c, text_align align = text_align::centre);
    // Where the text drawn by text() with text_align::left ends, for a caret.
    float text_end_x(screen_rect r, std::string_view utf8, int pixel_size);
    float line_height(int pixel_size) { return font_.line_height(pixel_size); }

private:
    struct vertex {
        float x, y, u, v, r, g, b, a;
        float flat;  // 1: the colour alone, without the bound texture's read
    };
    struct quad {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    struct texture_entry {
        GLuint id = 0;
        std::uint64_t version = 0;
        int border = 0, width = 1, height = 1;
    };
    // A run of triangles drawn with one program and texture.
    struct batch {
        int mode = 0;
        GLuint texture = 0;
        std::size_t first = 0, count = 0;
        bool operator==(const batch&) const = default;
    };
    void use(GLuint texture, bool alpha_only);
    void push(const quad& q, color c);
    void tri(vertex a, vertex b, vertex c);
    void flush();
    void settle_before_upload();
    const texture_entry* texture_for(std::string_view name, int& border);

    gl_api& gl_;
    font_atlas& font_;
    // Sprites and plain rectangles share a program: a plain one's vertices say so, and it skips
    // the texture read (the most of a software GL's fill time) without a new draw; a run of plain
    // ones alone has a program without a texture. Text reads its alpha, with a program of its own:
    // switching costs no uniform change.
    enum mode { flat, textured, alpha, modes };
    GLuint programs_[modes] = {0, 0, 0};
    GLint u_screen_[modes] = {-1, -1, -1};
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    GLuint current_texture_ = 0;
    int current_mode_ = -1;
    float flat_ = 0;
    std::vector<vertex> vertices_;  // the frame's, batch after batch
    // Textures replaced while the frame was recorded: its earlier batches still read them, so they
    // go once it is drawn (deleted at once, a new one could take the name and its contents).
    std::vector<GLuint> retired_;
    std::vector<batch> batches_;
    std::size_t batch_start_ = 0;
    bool uploaded_ = false;  // a texture was (re)made while recording
    int width_ = 1, height_ = 1;
    // The frame recorded before, as changes() compares.
    std::vector<vertex> last_vertices_;
    std::vector<batch> last_batches_;
    int last_width_ = 0, last_height_ = 0;
    std::vector<char> tiles_;  // draw_layer's, kept between frames
    std::vector<vertex> layer_vertices_;
    std::map<std::string, texture_entry, std::less<>> library_textures_;
    std::map<sprite_shape, texture_entry> shapes_;
    std::map<int, texture_entry> font_textures_;
};

}  // namespace engine::gles
