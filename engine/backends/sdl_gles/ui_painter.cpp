#include "engine/backends/sdl_gles/ui_painter.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>

#include "engine/backends/sdl_gles/gl_program.h"
#include "engine/texture_library.h"

namespace engine::gles {

namespace {

// Maps pixels to clip space: on a screen 800 wide, x 0 becomes -1, 400 becomes 0 and 800 becomes
// 1. y is not negated, so 0 is the bottom row. v_flat is not interpolated, which works because the
// vertices of a triangle carry the same value.
const char* vertex_source = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_flat;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out float v_flat;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_flat = a_flat;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The order must follow the enum mode (flat, textured, alpha), since init() picks the source by
// that index. The last program takes only the red channel, as coverage, and leaves the text's
// colour alone.
const char* fragment_sources[] = {
    R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)",
    R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
flat in float v_flat;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = v_flat > 0.5 ? v_color : v_color * texture(u_texture, v_uv); }
)",
    R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = vec4(v_color.rgb, v_color.a * texture(u_texture, v_uv).r); }
)"};

}  // namespace

ui_painter::ui_painter(gl_api& gl, font_atlas& font) : gl_(gl), font_(font) {}

ui_painter::~ui_painter() { visit_gl_objects(gl_visit::delete_and_forget); }

void ui_painter::visit_gl_objects(gl_visit how) {
    const bool del = how != gl_visit::forget, forget = how != gl_visit::delete_only;
    auto drop = [&](GLuint& t) {
        if (t && del) gl_.DeleteTextures(1, &t);
        if (forget) t = 0;
    };
    for (auto& [n, e] : library_textures_) drop(e.id);
    for (auto& [n, e] : shapes_) drop(e.id);
    for (auto& [n, e] : font_textures_) drop(e.id);
    for (GLuint& t : retired_) drop(t);
    if (forget) library_textures_.clear(), shapes_.clear(), font_textures_.clear(), retired_.clear();
    drop(white_);
    if (vbo_ && del) gl_.DeleteBuffers(1, &vbo_);
    if (vao_ && del) gl_.DeleteVertexArrays(1, &vao_);
    for (GLuint& p : programs_) {
        if (p && del) gl_.DeleteProgram(p);
        if (forget) p = 0;
    }
    if (forget) vbo_ = vao_ = 0, current_texture_ = 0, current_mode_ = -1;
}

// Stops at the first program that cannot be built. Those already built stay in programs_, where
// visit_gl_objects() finds them.
bool ui_painter::init(std::string& error) {
    for (int m = 0; m < modes; ++m) {
        programs_[m] = build_program(gl_, vertex_source, fragment_sources[m], error);
        if (!programs_[m]) return false;
        u_screen_[m] = gl_.GetUniformLocation(programs_[m], "u_screen");
        gl_.UseProgram(programs_[m]);
        // The flat program has no u_texture, so its location is -1 and is skipped. Uniform1i acts
        // on the program in use, hence UseProgram above; unit 0 is the one begin() makes active.
        if (GLint t = gl_.GetUniformLocation(programs_[m], "u_texture"); t >= 0) gl_.Uniform1i(t, 0);
    }
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A vertex is nine floats, 36 bytes: position at 0, uv at 8, colour at 16, flat at 32. These
    // offsets must follow any change to the struct. The buffer has to be bound already, as each
    // VertexAttribPointer call records it in the vertex array.
    auto stride = static_cast<GLsizei>(sizeof(vertex));
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    gl_.EnableVertexAttribArray(3);
    gl_.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(vertex, flat)));
    gl_.BindVertexArray(0);
    // The id of this texel serves as the mark of a plain rectangle: use() compares against it and
    // then chooses drawing without a texture read.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = upload_texture(gl_, 1, 1, white, false, false);
    return true;
}

void ui_painter::begin(int width, int height) {
    width_ = std::max(width, 1), height_ = std::max(height, 1);
    vertices_.clear();
    batches_.clear();
    batch_start_ = 0;
    uploaded_ = false;
    current_mode_ = -1;
    current_texture_ = 0;
    use(white_, false);
}

void ui_painter::end() { flush(); }

void ui_painter::draw() {
    for (int m = 0; m < modes; ++m) {
        gl_.UseProgram(programs_[m]);
        gl_.Uniform2f(u_screen_[m], static_cast<float>(width_), static_cast<float>(height_));
    }
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    // Colour over, and coverage summed: drawn into a clear layer, the layer holds the colour
    // times its coverage, which goes over the picture as the same colour drawn straight onto it.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!vertices_.empty())
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(vertex)), vertices_.data(), GL_STREAM_DRAW);
    int mode = -1;
    GLuint bound = 0;
    for (const batch& b : batches_) {
        if (b.mode != mode) gl_.UseProgram(programs_[b.mode]), mode = b.mode;
        if (b.mode != flat && b.texture != bound) gl_.BindTexture(GL_TEXTURE_2D, b.texture), bound = b.texture;
        gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    gl_.BindVertexArray(0);
    gl_.Disable(GL_BLEND);
    // Drawn: what the frame queued against a replaced texture has been read from it.
    if (!retired_.empty()) gl_.DeleteTextures(static_cast<GLsizei>(retired_.size()), retired_.data());
    retired_.clear();
}

ui_painter::pixel_box ui_painter::changes() {
    const pixel_box whole{0, 0, width_, height_};
    bool all = uploaded_ || width_ != last_width_ || height_ != last_height_ || batches_ != last_batches_;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](const vertex* t) {
        for (int i = 0; i < 3; ++i) {
            x0 = std::min(x0, t[i].x), x1 = std::max(x1, t[i].x);
            y0 = std::min(y0, t[i].y), y1 = std::max(y1, t[i].y);
        }
    };
    if (!all) {
        // The same draws in the same order: only the triangles that moved or changed look.
        for (std::size_t i = 0; i + 2 < vertices_.size(); i += 3) {
            if (std::memcmp(&vertices_[i], &last_vertices_[i], 3 * sizeof(vertex)) == 0) continue;
            cover(&vertices_[i]);
            cover(&last_vertices_[i]);
        }
    }
    last_vertices_ = vertices_;
    last_batches_ = batches_;
    last_width_ = width_, last_height_ = height_;
    if (all) return whole;
    if (!(x1 >= x0 && y1 >= y0)) return {};
    // Whole pixels around the change, and one more for the filtering's reach.
    const int bx0 = std::clamp(static_cast<int>(std::floor(x0)) - 1, 0, width_);
    const int by0 = std::clamp(static_cast<int>(std::floor(y0)) - 1, 0, height_);
    const int bx1 = std::clamp(static_cast<int>(std::ceil(x1)) + 1, 0, width_);
    const int by1 = std::clamp(static_cast<int>(std::ceil(y1)) + 1, 0, height_);
    return {bx0, by0, bx1 - bx0, by1 - by0};
}

void ui_painter::draw_layer(GLuint layer) {
    constexpr int tile = 32;
    const int tw = (width_ + tile - 1) / tile, th = (height_ + tile - 1) / tile;
    tiles_.assign(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th), 0);
    for (std::size_t i = 0; i + 2 < vertices_.size(); i += 3) {
        const vertex* t = &vertices_[i];
        float x0 = std::min({t[0].x, t[1].x, t[2].x}), x1 = std::max({t[0].x, t[1].x, t[2].x});
        float y0 = std::min({t[0].y, t[1].y, t[2].y}), y1 = std::max({t[0].y, t[1].y, t[2].y});
        if (!(x1 > 0 && y1 > 0 && x0 < static_cast<float>(width_) && y0 < static_cast<float>(height_))) continue;
        const int tx0 = std::clamp(static_cast<int>(x0) / tile, 0, tw - 1), tx1 = std::clamp(static_cast<int>(x1) / tile, 0, tw - 1);
        const int ty0 = std::clamp(static_cast<int>(y0) / tile, 0, th - 1), ty1 = std::clamp(static_cast<int>(y1) / tile, 0, th - 1);
        for (int ty = ty0; ty <= ty1; ++ty)
            std::fill_n(tiles_.begin() + ty * tw + tx0, tx1 - tx0 + 1, 1);
    }
    // A quad a run of touched tiles along a row.
    layer_vertices_.clear();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw;) {
            if (!tiles_[static_cast<std::size_t>(ty * tw + tx)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tw && tiles_[static_cast<std::size_t>(ty * tw + end)]) ++end;
            const float x0 = static_cast<float>(tx * tile), x1 = std::min(w, static_cast<float>(end * tile));
            const float y0 = static_cast<float>(ty * tile), y1 = std::min(h, static_cast<float>((ty + 1) * tile));
            auto v = [&](float x, float y) { return vertex{x, y, x / w, y / h, 1, 1, 1, 1, 0}; };
            layer_vertices_.insert(layer_vertices_.end(), {v(x0, y0), v(x1, y0), v(x1, y1), v(x0, y0), v(x1, y1), v(x0, y1)});
            tx = end;
        }
    }
    if (layer_vertices_.empty()) return;
    gl_.UseProgram(programs_[textured]);
    gl_.Uniform2f(u_screen_[textured], w, h);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, layer);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layer_vertices_.size() * sizeof(vertex)), layer_vertices_.data(), GL_STREAM_DRAW);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(layer_vertices_.size()));
    gl_.BindVertexArray(0);
    gl_.Disable(GL_BLEND);
}

void ui_painter::use(GLuint texture, bool alpha_only) {
    if (!alpha_only && texture == white_) {
        // A plain rectangle joins the sprites' draw; a run of them alone has the plainest program.
        flat_ = 1;
        if (current_mode_ == textured || current_mode_ == flat) return;
        flush();
        current_mode_ = flat;
        return;
    }
    flat_ = 0;
    const int m = alpha_only ? alpha : textured;
    if (m == current_mode_ && texture == current_texture_) return;
    flush();
    current_mode_ = m;
    current_texture_ = texture;
}

void ui_painter::settle_before_upload() {
    // What is queued keeps its own texture; the next use() must name the new one. A remade
    // texture may take a name a former one had, so the frame counts as changed everywhere.
    flush();
    current_texture_ = 0;
    uploaded_ = true;
}

void ui_painter::flush() {
    if (vertices_.size() == batch_start_) return;
    batches_.push_back({current_mode_, current_mode_ == flat ? 0 : current_texture_, batch_start_, vertices_.size() - batch_start_});
    batch_start_ = vertices_.size();
}

void ui_painter::tri(vertex a, vertex b, vertex c) { vertices_.insert(vertices_.end(), {a, b, c}); }

// Two triangles share the diagonal from a (x0, y0) to d (x1, y1). flat_ is copied into each
// corner, so it must be set before the call.
void ui_painter::push(const quad& q, color c) {
    vertex a{q.x0, q.y0, q.u0, q.v0, c.r, c.g, c.b, c.a, flat_};
    vertex b{q.x1, q.y0, q.u1, q.v0, c.r, c.g, c.b, c.a, flat_};
    vertex d{q.x1, q.y1, q.u1, q.v1, c.r, c.g, c.b, c.a, flat_};
    vertex e{q.x0, q.y1, q.u0, q.v1, c.r, c.g, c.b, c.a, flat_};
    tri(a, b, d);
    tri(a, d, e);
}

void ui_painter::solid(screen_rect r, color c) {
    use(white_, false);
    push({r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1}, c);
}

const ui_painter::texture_entry* ui_painter::texture_for(std::string_view name, int& border) {
    border = 0;
    if (name.empty()) return nullptr;
    auto& lib = texture_library::shared();
    if (const texture_image* img = lib.find(name)) {
        auto it = library_textures_.find(name);
        if (it == library_textures_.end()) it = library_textures_.emplace(std::string(name), texture_entry{}).first;
        texture_entry& e = it->second;
        std::uint64_t v = lib.version(name);
        if (e.version != v) {
            settle_before_upload();
            if (e.id) retired_.push_back(e.id);
            e.id = upload_texture(gl_, img->width, img->height, img->rgba.data(), false, false);
            e.version = v;
            e.width = img->width;
            e.height = img->height;
        }
        return &e;
    }
    sprite_shape shape = shape_for_sprite(name);
    if (shape == sprite_shape::none) return nullptr;
    texture_entry& e = shapes_[shape];
    if (!e.id) {
        settle_before_upload();
        texture_image img = make_shape(shape);
        e.id = upload_texture(gl_, img.width, img.height, img.rgba.data(), false, false);
        e.width = img.width;
        e.height = img.height;
        e.border = slice_border(shape);
    }
    border = e.border;
    return &e;
}

void ui_painter::sprite(screen_rect r, std::string_view name, color c, fill_method fill, float amount) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    amount = clamp01(amount);
    if (fill != fill_method::none && amount <= 0) return;
    int border = 0;
    const texture_entry* tex = texture_for(name, border);
    // Must follow texture_for(), which may upload and so disturb the binding.
    use(tex ? tex->id : white_, false);

    // A full radial fill takes the ordinary path below, where a bordered shape is sliced. A
    // partial one stretches the whole image.
    if (fill == fill_method::radial && amount < 1) {
        // A fan from the centre, clockwise from the top.
        float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        // 64 steps make a full turn: a quarter takes 16. Small amounts still get 2.
        int steps = std::max(2, static_cast<int>(std::ceil(64 * amount)));
        auto at = [&](float t) {
            // t = 0 points up and t = 0.25 gives angle 0, to the right, so growing t runs
            // clockwise.
            float a = pi / 2 - t * 2 * pi;
            // Out to the rectangle's edge, so a square sprite fills its corners too.
            float dx = std::cos(a), dy = std::sin(a);
            float k = 1 / std::max(std::fabs(dx), std::fabs(dy));
            float x = cx + dx * k * r.width / 2, y = cy + dy * k * r.height / 2;
            return vertex{x, y, (x - r.x) / r.width, (y - r.y) / r.height, c.r, c.g, c.b, c.a, flat_};
        };
        vertex centre{cx, cy, 0.5f, 0.5f, c.r, c.g, c.b, c.a, flat_};
        for (int i = 0; i < steps; ++i)
            tri(centre, at(amount * static_cast<float>(i) / steps), at(amount * static_cast<float>(i + 1) / steps));
        return;
    }

    float limit_x = r.x + r.width, limit_y = r.y + r.height;
    if (fill == fill_method::horizontal) limit_x = r.x + r.width * amount;
    if (fill == fill_method::vertical) limit_y = r.y + r.height * amount;
    // Cuts a piece at the limit and its uv in proportion, so the image is cropped, not squeezed: x
    // 0 to 100 with u 0 to 1 and a limit of 25 gives u1 = 0.25.
    auto emit = [&](quad q) {
        if (q.x0 >= limit_x || q.y0 >= limit_y) return;
        if (q.x1 > limit_x) {
            q.u1 = q.u0 + (q.u1 - q.u0) * (limit_x - q.x0) / (q.x1 - q.x0);
            q.x1 = limit_x;
        }
        if (q.y1 > limit_y) {
            q.v1 = q.v0 + (q.v1 - q.v0) * (limit_y - q.y0) / (q.y1 - q.y0);
            q.y1 = limit_y;
        }
        push(q, c);
    };
    if (!tex || border == 0) {
        emit({r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1});
        return;
    }
    // Nine slices: corners keep their size (shrunk on small rectangles), edges and middle stretch.
    float b = std::min({static_cast<float>(border), r.width / 2, r.height / 2});
    // Texture borders use the full border even when b has shrunk: 20 of 64 texels is 0.3125, so a
    // small corner shows the whole corner image.
    float bu = static_cast<float>(border) / static_cast<float>(tex->width);
    float bv = static_cast<float>(border) / static_cast<float>(tex->height);
    float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
    float ys[4] = {r.y, r.y + b, r.y + r.height - b, r.y + r.height};
    float us[4] = {0, bu, 1 - bu, 1};
    float vs[4] = {0, bv, 1 - bv, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // On a rectangle 30 wide with border 20, b is 15 and the columns are 0, 15, 15, 30:
            // the middle one is empty and is skipped.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // Only built-in shapes are sliced, and they are solid inside their border: the middle
            // needs no texture read.
            flat_ = i == 1 && j == 1 ? 1.0f : 0.0f;
            emit({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]});
        }
    flat_ = 0;
}

void ui_painter::text(screen_rect r, std::string_view utf8, int pixel_size, color c, text_align align) {
    if (utf8.empty() || c.a <= 0 || pixel_size <= 0) return;
    const font_atlas::sized& size = font_.size_for(pixel_size, utf8);
    texture_entry& t = font_textures_[size.pixel_size];
    if (t.version != size.version) {
        settle_before_upload();
        if (t.id) retired_.push_back(t.id);
        t.id = upload_texture(gl_, size.width, size.height, size.alpha.data(), true, false);
        t.version = size.version;
    }
    use(t.id, true);
    float pad = align == text_align::left ? std::min(8.0f, r.width / 4) : 0;
    auto lines = font_.wrap(size.pixel_size, utf8, std::max(1.0f, r.width - 2 * pad));
    float lh = font_.line_height(size.pixel_size);
    float block = lh * static_cast<float>(lines.size());
    // The block is centred vertically; its first baseline sits one ascent below its top.
    float top = r.y + r.height / 2 + block / 2 + (size.line_gap / 2);
    std::vector<glyph_quad> quads;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float baseline = std::round(top - size.line_gap / 2 - size.ascent - lh * static_cast<float>(i));
        float x = align == text_align::left ? r.x + pad : std::round(r.x + (r.width - lines[i].width) / 2);
        quads.clear();
        font_.layout_line(size.pixel_size, lines[i].text, x, baseline, quads);
        for (auto& g : quads) push({g.x0, g.y0, g.x1, g.y1, g.s0, g.t0, g.s1, g.t1}, c);
    }
}

// Measures the text as one line without wrapping, so the result matches text() only while the text
// fits on one line.
float ui_painter::text_end_x(screen_rect r, std::string_view utf8, int pixel_size) {
    float pad = std::min(8.0f, r.width / 4);
    return r.x + pad + font_.measure(font_.size(pixel_size).pixel_size, utf8);
}

}  // namespace engine::gles
