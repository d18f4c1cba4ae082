#include "engine/backends/sdl_gles/ui_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine::gles {

namespace {

// The shapes' coordinates and slice_border() are written for 64 texels with the centre at 32, so
// changing this alone would crop the shapes or leave them in a corner.
constexpr int side = 64;

struct shape_name {
    const char* name;
    sprite_shape shape;
};
constexpr shape_name names[] = {
    {"button", sprite_shape::rounded},    {"toggle", sprite_shape::rounded},   {"slider_back", sprite_shape::rounded},
    {"slider_fill", sprite_shape::rounded}, {"bar", sprite_shape::rounded},    {"box", sprite_shape::rounded},
    {"panel", sprite_shape::rounded},     {"fuel_back", sprite_shape::rounded}, {"fuel_fill", sprite_shape::rounded},
    {"circle", sprite_shape::disc},       {"marker", sprite_shape::disc},      {"knob", sprite_shape::disc},
    {"checkmark", sprite_shape::check},   {"star", sprite_shape::star},        {"lock", sprite_shape::lock},
    {"arrow0", sprite_shape::arrow0},     {"arrow1", sprite_shape::arrow1},    {"arrow2", sprite_shape::arrow2},
    {"arrow3", sprite_shape::arrow3},     {"arrow4", sprite_shape::arrow4},    {"arrow5", sprite_shape::arrow5},
    {"arrow6", sprite_shape::arrow6},     {"arrow7", sprite_shape::arrow7},
    {"icon_gas", sprite_shape::gas},      {"icon_brake", sprite_shape::brake}, {"icon_horn", sprite_shape::horn},
    {"icon_door", sprite_shape::door},    {"icon_pause", sprite_shape::pause}, {"icon_camera", sprite_shape::camera},
    // One mark for each balance, so a player can tell them apart where they are shown or spent.
    {"icon_gamescore", sprite_shape::gamescore}, {"icon_money", sprite_shape::money}, {"icon_coins", sprite_shape::coins},
    // The vehicle a level tile holds, seen from the side.
    {"icon_bus", sprite_shape::bus}, {"icon_truck", sprite_shape::truck}, {"icon_car", sprite_shape::car},
};

// Projects p on the segment and clamps to its ends, which makes the ends round. From (0,0) to
// (10,0), p (13,4) gives t = 1.3, clamped to 1, and distance 5. a and b must differ, or the
// division is by zero.
float segment_distance(vec2 p, vec2 a, vec2 b) {
    vec2 ab = b - a, ap = p - a;
    float t = clamp01((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y));
    vec2 d = ap - ab * t;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Signed distance, negative inside. half includes the rounding, and radius must not exceed it.
// With half 10 and radius 4 around the origin, (9,10) gives q (3,4) and 5 - 4 = 1: outside, though
// the square corner would hold it. The centre gives -6 - 4 = -10.
float rounded_box_distance(vec2 p, vec2 centre, vec2 half, float radius) {
    float qx = std::fabs(p.x - centre.x) - (half.x - radius), qy = std::fabs(p.y - centre.y) - (half.y - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Counts the edges crossed by a ray to the right; an odd count is inside, whichever way the
// corners run. An edge counts only if its ends lie on different sides of p.y, which also skips
// level edges and so avoids dividing by zero.
bool inside_polygon(vec2 p, const vec2* v, int n) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) in = !in;
    return in;
}

// Supersampled coverage of a pixel by a polygon: the polygon test has no distance.
float polygon_coverage(vec2 p, const vec2* v, int n) {
    // The samples lie 0.125 and 0.375 either side of the pixel centre p, so coverage comes in
    // sixteenths: 8 hits give 0.5.
    float c = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) c += inside_polygon({p.x - 0.375f + 0.25f * sx, p.y - 0.375f + 0.25f * sy}, v, n) ? 1 : 0;
    return c / 16;
}

// An arrow pointing up, turned clockwise by eighths of a turn.
float arrow_coverage(int eighths, vec2 p) {
    constexpr vec2 up[] = {{32, 60}, {58, 32}, {42, 32}, {42, 4}, {22, 4}, {22, 32}, {6, 32}};
    const float a = static_cast<float>(eighths) * pi / 4, c = std::cos(a), s = std::sin(a);
    std::array<vec2, 7> v;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const vec2 d = up[i] - vec2{32, 32};
        // Clockwise with y up: for eighths = 2, c is 0 and s is 1, so the tip (32,60) moves to
        // (60,32), pointing right.
        v[i] = {32 + d.x * c + d.y * s, 32 - d.x * s + d.y * c};
    }
    return polygon_coverage(p, v.data(), static_cast<int>(v.size()));
}

// Coverage of a pixel centre by a shape given as a signed distance (negative inside).
float coverage(float distance) { return clamp01(0.5f - distance); }

float disc_distance(vec2 p, vec2 c, float r) { return std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y)) - r; }

// A pedal seen from the driver's seat: a rounded plate with ribs; the gas pedal tall and narrow,
// the brake pedal wide.
float pedal_coverage(vec2 p, vec2 half) {
    // coverage() fades over one texel: a distance of -0.5 is full, 0 is half and 0.5 is clear.
    float plate = coverage(rounded_box_distance(p, {32, 34}, half, 6));
    float ribs = 0;
    for (int i = -2; i <= 2; ++i) {
        // Rib spacing follows the plate: 8.64 texels for half height 24, 5.76 for 16. The outer
        // ribs sit at 0.72 of the half height, inside the plate.
        float y = 34 + static_cast<float>(i) * half.y * 0.36f;
        ribs = std::max(ribs, coverage(rounded_box_distance(p, {32, y}, {half.x - 6, 1.6f}, 1.5f)));
    }
    float stem = coverage(rounded_box_distance(p, {32, 4}, {3, 4}, 1));
    // The stem joins after the ribs are cut out, so they cannot cut it.
    return clamp01(std::max(plate - ribs, stem));
}

// Each icon is drawn in white on clear, in a 64-texel square, y up.
float icon_coverage(sprite_shape shape, vec2 p) {
    switch (shape) {
        case sprite_shape::gas: return pedal_coverage(p, {13, 24});
        case sprite_shape::brake: return pedal_coverage(p, {24, 16});
        case sprite_shape::horn: {
            // A trumpet bell opening to the right, with two sound arcs.
            constexpr vec2 bell[] = {{6, 26}, {22, 26}, {40, 12}, {40, 52}, {22, 38}, {6, 38}};
            float body = polygon_coverage(p, bell, 6);
            float r = std::sqrt((p.x - 40) * (p.x - 40) + (p.y - 32) * (p.y - 32));
            float arcs = 0;
            if (p.x > 44)
                for (float radius : {10.0f, 18.0f}) arcs = std::max(arcs, coverage(std::fabs(r - radius) - 2.2f));
            return std::max(body, arcs);
        }
        case sprite_shape::door: {
            // A bus door: a frame with two folding leaves and their windows.
            float frame = coverage(rounded_box_distance(p, {32, 32}, {22, 29}, 3));
            float inside = coverage(rounded_box_distance(p, {32, 32}, {18, 25}, 2));
            float leaves = 0;
            for (float x : {23.0f, 41.0f}) {
                float leaf = coverage(rounded_box_distance(p, {x, 32}, {7.5f, 23}, 2));
                float pane = coverage(rounded_box_distance(p, {x, 40}, {4.5f, 9}, 1.5f));
                leaves = std::max(leaves, leaf - pane);
            }
            return clamp01(std::max(frame - inside, leaves));
        }
        case sprite_shape::pause:
            return std::max(coverage(rounded_box_distance(p, {22, 32}, {7, 22}, 2.5f)),
                            coverage(rounded_box_distance(p, {42, 32}, {7, 22}, 2.5f)));
        case sprite_shape::camera: {
            float body = coverage(rounded_box_distance(p, {32, 28}, {26, 17}, 5));
            float hump = coverage(rounded_box_distance(p, {24, 47}, {9, 5}, 2));
            float lens_ring = coverage(disc_distance(p, {34, 28}, 11));
            float lens = coverage(disc_distance(p, {34, 28}, 7.5f));
            return clamp01(std::max(std::max(body, hump) - lens_ring, lens));
        }
        case sprite_shape::gamescore: {
            // A medal: a ring round a star.
            float ring = coverage(std::fabs(disc_distance(p, {32, 32}, 27)) - 3.5f);
            std::array<vec2, 10> v;
            for (int i = 0; i < 10; ++i) {
                float a = pi / 2 + static_cast<float>(i) * pi / 5;
                float r = i % 2 ? 8.0f : 19.0f;
                v[static_cast<std::size_t>(i)] = {32 + r * std::cos(a), 31 + r * std::sin(a)};
            }
            return std::max(ring, polygon_coverage(p, v.data(), 10));
        }
        case sprite_shape::money: {
            // A banknote: a plate with a round seal in its middle and a dot at each end.
            float note = coverage(rounded_box_distance(p, {32, 32}, {29, 17}, 3));
            float hole = coverage(rounded_box_distance(p, {32, 32}, {25, 13}, 2));
            float seal = coverage(disc_distance(p, {32, 32}, 8));
            float dots = std::max(coverage(disc_distance(p, {15, 32}, 3)), coverage(disc_distance(p, {49, 32}, 3)));
            return clamp01(std::max({note - hole, seal, dots}));
        }
        case sprite_shape::coins: {
            // A stack of coins seen edge on, and one standing face on above it.
            float c = 0;
            for (float y : {10.0f, 20.0f, 30.0f}) c = std::max(c, coverage(rounded_box_distance(p, {32, y}, {22, 4}, 4)));
            float face = coverage(disc_distance(p, {32, 49}, 12)) - coverage(disc_distance(p, {32, 49}, 8));
            float mark = coverage(disc_distance(p, {32, 49}, 4));
            return clamp01(std::max({c, face, mark}));
        }
        case sprite_shape::bus: {
            // A long box with a row of windows and two wheels.
            float body = coverage(rounded_box_distance(p, {32, 34}, {29, 14}, 4));
            float windows = 0;
            for (float x : {12.0f, 24.0f, 36.0f, 48.0f}) windows = std::max(windows, coverage(rounded_box_distance(p, {x, 39}, {4.5f, 5}, 1)));
            float wheels = std::max(coverage(disc_distance(p, {15, 18}, 7)), coverage(disc_distance(p, {49, 18}, 7)));
            return clamp01(std::max(body - windows, wheels));
        }
        case sprite_shape::truck: {
            // A cab at the front, a tall load box behind it, three wheels.
            float cab = coverage(rounded_box_distance(p, {52, 28}, {9, 11}, 3));
            float glass = coverage(rounded_box_distance(p, {54, 33}, {4, 4}, 1));
            float load = coverage(rounded_box_distance(p, {22, 34}, {20, 17}, 2));
            float wheels = 0;
            for (float x : {12.0f, 28.0f, 52.0f}) wheels = std::max(wheels, coverage(disc_distance(p, {x, 15}, 6)));
            return clamp01(std::max({cab - glass, load, wheels}));
        }
        case sprite_shape::car: {
            // A low body with a sloping cabin and two wheels.
            float body = coverage(rounded_box_distance(p, {32, 26}, {29, 8}, 4));
            const vec2 cabin[] = {{16, 33}, {48, 33}, {41, 46}, {23, 46}};
            float top = polygon_coverage(p, cabin, 4);
            float glass = coverage(rounded_box_distance(p, {32, 39}, {8, 4}, 1));
            float wheels = std::max(coverage(disc_distance(p, {17, 17}, 7)), coverage(disc_distance(p, {47, 17}, 7)));
            return clamp01(std::max(std::max(body, top) - glass, wheels));
        }
        default: return 0;
    }
}

float shape_coverage(sprite_shape shape, vec2 p) {
    switch (shape) {
        case sprite_shape::rounded: return coverage(rounded_box_distance(p, {32, 32}, {32, 32}, 16));
        case sprite_shape::disc: return coverage(std::sqrt((p.x - 32) * (p.x - 32) + (p.y - 32) * (p.y - 32)) - 31);
        case sprite_shape::check: {
            float d = std::min(segment_distance(p, {12, 32}, {26, 17}), segment_distance(p, {26, 17}, {53, 48}));
            return coverage(d - 5.5f);
        }
        case sprite_shape::star: {
            std::array<vec2, 10> v;
            for (int i = 0; i < 10; ++i) {
                float a = pi / 2 + static_cast<float>(i) * pi / 5;
                float r = i % 2 ? 12.5f : 31;
                v[static_cast<std::size_t>(i)] = {32 + r * std::cos(a), 31 + r * std::sin(a)};
            }
            // Supersampled: the polygon test has no distance.
            float c = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    c += inside_polygon({p.x - 0.375f + 0.25f * sx, p.y - 0.375f + 0.25f * sy}, v.data(), 10) ? 1 : 0;
            return c / 16;
        }
        case sprite_shape::lock: {
            float body = rounded_box_distance(p, {32, 20}, {22, 18}, 5);
            float ring = std::fabs(std::sqrt((p.x - 32) * (p.x - 32) + (p.y - 40) * (p.y - 40)) - 13) - 4;
            if (p.y < 38) ring = std::max(ring, 38 - p.y);
            float keyhole = std::sqrt((p.x - 32) * (p.x - 32) + (p.y - 22) * (p.y - 22)) - 4;
            return clamp01(std::max(coverage(body), coverage(ring)) - coverage(keyhole));
        }
        case sprite_shape::arrow0:
        case sprite_shape::arrow1:
        case sprite_shape::arrow2:
        case sprite_shape::arrow3:
        case sprite_shape::arrow4:
        case sprite_shape::arrow5:
        case sprite_shape::arrow6:
        case sprite_shape::arrow7:
            return arrow_coverage(static_cast<int>(shape) - static_cast<int>(sprite_shape::arrow0), p);
        case sprite_shape::gas:
        case sprite_shape::brake:
        case sprite_shape::horn:
        case sprite_shape::door:
        case sprite_shape::pause:
        case sprite_shape::camera:
        case sprite_shape::gamescore:
        case sprite_shape::money:
        case sprite_shape::coins:
        case sprite_shape::bus:
        case sprite_shape::truck:
        case sprite_shape::car: return icon_coverage(shape, p);
        case sprite_shape::none: return 1;
    }
    return 1;
}

}  // namespace

// The match is exact, including case. An unknown name gives none, which texture_for() turns into a
// plain rectangle.
sprite_shape shape_for_sprite(std::string_view name) {
    for (auto& n : names)
        if (name == n.name) return n.shape;
    return sprite_shape::none;
}

texture_image make_shape(sprite_shape shape) {
    texture_image t;
    t.width = t.height = side;
    t.rgba.resize(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * side + x) * 4;
            // White even where alpha is 0, so multiplying by the vertex colour gives exactly that
            // tint.
            t.rgba[i] = t.rgba[i + 1] = t.rgba[i + 2] = 255;
            float c = shape_coverage(shape, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // Coverage must lie in 0 to 1 or the byte would wrap; half coverage, 127.5, rounds to
            // 128.
            t.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(c * 255));
        }
    return t;
}

// Must be at least the corner radius of 16, because sprite() draws the middle slice without the
// texture and needs it solid. 20 on both sides leaves 24 texels to stretch.
int slice_border(sprite_shape shape) { return shape == sprite_shape::rounded ? 20 : 0; }

}  // namespace engine::gles
