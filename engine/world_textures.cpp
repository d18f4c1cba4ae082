/*
 * Paints surface textures from arithmetic alone and can keep them in a disk cache. Each pattern is
 * a function from a point in the tile to a colour, run over a canvas and turned into bytes; its
 * randomness is a hash of position and seed, so it comes out alike each time. add_world_textures
 * registers the patterns as lazy recipes, which at first lookup read the cache or else paint and
 * write it. Cached files are accepted by recipe number, so a changed pattern needs a new
 * world_texture_recipe, or old files stay in use.
 */
#include "engine/world_textures.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "engine/data_file.h"
#include "engine/log.h"

namespace engine {

namespace {

// A canvas in 0..1 floats; every pattern tiles, so a surface repeats it without seams.
struct canvas {
    int size;
    std::vector<color> px;
    explicit canvas(int s) : size(s), px(static_cast<std::size_t>(s) * s, color{0, 0, 0, 1}) {}
    // Pixels lie row by row and wrap both ways: on a 256 canvas, x = -1 is column 255. The size is
    // added because % keeps the sign of a negative number.
    color& at(int x, int y) { return px[static_cast<std::size_t>((y % size + size) % size) * size + (x % size + size) % size]; }
    // u, v in 0..1 across the tile, v upward.
    void fill(const std::function<color(float u, float v, int x, int y)>& f) {
        // Samples sit at pixel centres, so u and v stay strictly between 0 and 1. Patterns that
        // cut the tile into four by truncating u * 4 rely on this to get 0 to 3 and not 4.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                at(x, y) = f((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                             (static_cast<float>(y) + 0.5f) / static_cast<float>(size), x, y);
    }
    texture_image image() const {
        texture_image t;
        t.width = t.height = size;
        t.rgba.resize(px.size() * 4);
        // Patterns may pass 1 (leaves can reach about 1.2), so values are clamped before they are
        // narrowed to a byte. Rounding takes 0.5 to 128.
        for (std::size_t i = 0; i < px.size(); ++i) {
            const color& c = px[i];
            t.rgba[i * 4] = static_cast<std::uint8_t>(std::lround(clamp01(c.r) * 255));
            t.rgba[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(clamp01(c.g) * 255));
            t.rgba[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(clamp01(c.b) * 255));
            t.rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(clamp01(c.a) * 255));
        }
        return t;
    }
};

std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps 24 bits, as many as a float holds exactly; the result runs from 0 to 1, both included.
float random01(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return static_cast<float>(hash(x, y, seed) & 0xffffff) / static_cast<float>(0xffffff);
}

// Eases 0..1 with no slope at either end, so the noise shows no creases along its lattice lines;
// 0.25 becomes about 0.156.
float smooth(float t) { return t * t * (3 - 2 * t); }

// Value noise on a lattice of `cells` across the tile, wrapping at the tile's edge.
float noise(float u, float v, int cells, std::uint32_t seed) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
    // Wraps the lattice: with 4 cells, the right corner of the last cell is column 4, which is
    // column 0 again, so opposite edges of the tile meet in the same values.
    auto at = [&](int i, int j) { return random01(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Sums four layers of noise, each twice as fine and half as strong as the one before: from 4
// cells, 4, 8, 16 and 32. Whole cell counts keep the sum wrapping. The weights add up to 0.9375,
// and dividing by that brings the result back to 0..1.
float fbm(float u, float v, int cells, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; ++o) {
        sum += noise(u, v, cells << o, seed + static_cast<std::uint32_t>(o)) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

color mix(color a, color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

color shade(color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The upper end is left out, so bands that share a limit, as the sill and the frame do at 0.82, do
// not both claim a point.
bool within(float v, float a, float b) { return v >= a && v < b; }

color asphalt_at(float u, float v, int x, int y, std::uint32_t seed) {
    float patches = fbm(u, v, 4, seed);
    float grain = random01(x, y, seed + 7);
    float base = 0.30f + 0.10f * patches + 0.07f * (grain - 0.5f);
    if (grain > 0.985f) base += 0.18f;  // a light stone in the mix
    return {base, base, base * 1.04f, 1};
}

color paint_at(float u, float v, int x, int y) {
    float wear = fbm(u, v, 16, 41) * 0.25f + random01(x, y, 43) * 0.08f;
    float k = 0.95f - wear;
    return {k, k, k * 0.97f, 1};
}

// A road a tile wide: the tile spans the road across (u) and the same length along it (v). Edge
// lines near both kerbs, a dashed centre line (two dashes a tile), the lanes' tyre tracks darker.
texture_image road() {
    canvas c(512);
    c.fill([](float u, float v, int x, int y) {
        color a = asphalt_at(u, v, x, y, 11);
        // A track darkens by 8 % at its middle and about 3 % at 0.03 to the side, fading without
        // an edge.
        for (float track : {0.2f, 0.3f, 0.7f, 0.8f}) a = shade(a, 1 - 0.08f * std::exp(-std::pow((u - track) / 0.03f, 2.0f)));
        // Lengths are fractions of a tile counted as 14 units. On 512 pixels a line of 0.15 units
        // is about 5 pixels, and a dash of 3 units is followed by a gap of 4.
        float edge = 0.5f / 14, line = 0.15f / 14;
        bool edges = within(u, edge, edge + line) || within(u, 1 - edge - line, 1 - edge);
        bool dash = std::fabs(u - 0.5f) < 0.075f / 14 && (within(v, 0, 3.0f / 14) || within(v, 0.5f, 0.5f + 3.0f / 14));
        return edges || dash ? paint_at(u, v, x, y) : a;
    });
    return c.image();
}

texture_image asphalt() {
    canvas c(256);
    c.fill([](float u, float v, int x, int y) { return asphalt_at(u, v, x, y, 13); });
    return c.image();
}

// Bars across a metre: white half, asphalt half.
texture_image zebra() {
    canvas c(128);
    c.fill([](float u, float v, int x, int y) { return u < 0.5f ? paint_at(u, v, x, y) : asphalt_at(u, v, x, y, 17); });
    return c.image();
}

// Bays 2.5 m apart on a 5 m tile.
texture_image car_park() {
    canvas c(256);
    c.fill([](float u, float v, int x, int y) {
        // Lines start at v = 0 and 0.5, 0.02 of the tile or 5 pixels thick. The line along u is
        // drawn on one side alone, since the next tile brings the other.
        bool line = std::fmod(v, 0.5f) < 0.1f / 5 || u < 0.1f / 5;
        return line ? paint_at(u, v, x, y) : asphalt_at(u, v, x, y, 19);
    });
    return c.image();
}

// Half-metre slabs, four by four on a 2 m tile, each its own tone.
texture_image paving() {
    canvas c(256);
    c.fill([](float u, float v, int x, int y) {
        int sx = static_cast<int>(u * 4), sy = static_cast<int>(v * 4);
        float fx = u * 4 - static_cast<float>(sx), fy = v * 4 - static_cast<float>(sy);
        float tone = 0.62f + 0.08f * (random01(sx, sy, 23) - 0.5f) + 0.05f * (random01(x, y, 29) - 0.5f) +
                     0.05f * (fbm(u, v, 8, 31) - 0.5f);
        // The joint is cut from the left and bottom of a slab; its neighbours supply the other two
        // sides. A slab is 64 pixels, so 0.025 makes the joint 2 pixels wide.
        if (fx < 0.025f || fy < 0.025f) tone *= 0.6f;
        return color{tone, tone * 0.98f, tone * 0.94f, 1};
    });
    return c.image();
}

// Cracks follow the contour where a smooth noise passes through 0.5, which gives thin curves
// instead of scattered specks; widening the 0.006 band thickens them.
texture_image concrete() {
    canvas c(256);
    c.fill([](float u, float v, int x, int y) {
        float t = 0.66f + 0.08f * (fbm(u, v, 6, 37) - 0.5f) + 0.05f * (random01(x, y, 39) - 0.5f);
        if (std::fabs(fbm(u, v, 3, 47) - 0.5f) < 0.006f) t *= 0.8f;  // a hairline crack
        return color{t, t, t * 0.98f, 1};
    });
    return c.image();
}

texture_image grass() {
    canvas c(256);
    c.fill([](float u, float v, int x, int y) {
        float patch = fbm(u, v, 4, 53);
        float blade = random01(x, y, 59);
        color g = mix(color{0.20f, 0.36f, 0.12f, 1}, color{0.36f, 0.52f, 0.20f, 1}, patch);
        g = shade(g, 0.85f + 0.3f * blade);
        if (fbm(u, v, 8, 61) > 0.72f) g = mix(g, color{0.45f, 0.42f, 0.25f, 1}, 0.4f);  // dry spots
        return g;
    });
    return c.image();
}

// Windows on a 12 m tile: four bays of 3 m by four storeys of 3 m. Each window's frame, glass
// and (for lit) whether it glows at night come from its bay and storey, so the facade and its
// night map agree.
struct window_hit {
    bool glass = false, frame = false, sill = false;
    int bay = 0, storey = 0;
    float gy = 0;  // height within the glass, 0..1
};

// Finds the window and the part of it that a point falls on. For u = 0.1, v = 0.125 the bay is 0,
// fx is 1.2 and fy 1.5: glass, with gy 0.375. At u = 0.125 fx is 1.5, on the upright bar, so it is
// frame. Outside the glass gy can leave 0..1.
window_hit window_at(float u, float v) {
    window_hit w;
    float bx = u * 4, by = v * 4;
    w.bay = static_cast<int>(bx), w.storey = static_cast<int>(by);
    float fx = (bx - static_cast<float>(w.bay)) * 3, fy = (by - static_cast<float>(w.storey)) * 3;  // metres in the bay
    bool in_x = within(fx, 0.6f, 2.4f), in_y = within(fy, 0.9f, 2.5f);
    bool frame_x = within(fx, 0.52f, 2.48f), frame_y = within(fy, 0.82f, 2.58f);
    w.sill = frame_x && within(fy, 0.72f, 0.82f);
    w.glass = in_x && in_y && !(std::fabs(fx - 1.5f) < 0.04f) && !(std::fabs(fy - 2.0f) < 0.04f);
    w.frame = frame_x && frame_y && !w.glass;
    w.gy = (fy - 0.9f) / 1.6f;
    return w;
}

color glass_at(const window_hit& w, float u, float v) {
    // Keyed by window and not by pixel, so all panes of a window share their curtains; about one
    // value in four draws them.
    float look = random01(w.bay, w.storey, 71);
    color sky = mix(color{0.20f, 0.26f, 0.34f, 1}, color{0.46f, 0.56f, 0.66f, 1}, w.gy);
    if (look > 0.75f) sky = mix(sky, color{0.72f, 0.64f, 0.50f, 1}, 0.5f);  // curtains drawn
    return shade(sky, 0.9f + 0.2f * noise(u, v, 32, 73));
}

texture_image facade() {
    canvas c(512);
    c.fill([](float u, float v, int x, int y) {
        window_hit w = window_at(u, v);
        float plaster = 0.80f + 0.06f * (fbm(u, v, 8, 79) - 0.5f) + 0.03f * (random01(x, y, 83) - 0.5f);
        color wall{plaster, plaster, plaster, 1};
        float storey_v = std::fmod(v * 4, 1.0f);
        if (storey_v < 0.02f) wall = shade(wall, 0.8f);  // the floor band
        if (w.glass) return glass_at(w, u, v);
        if (w.frame || w.sill) return color{0.93f, 0.93f, 0.92f, 1};
        return wall;
    });
    return c.image();
}

texture_image brick_walls() {
    canvas c(512);
    c.fill([](float u, float v, int x, int y) {
        window_hit w = window_at(u, v);
        if (w.glass) return glass_at(w, u, v);
        if (w.frame || w.sill) return color{0.92f, 0.90f, 0.86f, 1};
        // Bricks of 0.25 by 0.075 m, every other course shifted by half.
        float mx = u * 12 / 0.25f, my = v * 12 / 0.075f;
        // The tile is 48 bricks across and 160 courses high. The whole parts pick a brick's tone;
        // the remainders place mortar on its left (0.02 m) and bottom (0.015 m).
        int course = static_cast<int>(my);
        float bx = mx + (course % 2 ? 0.5f : 0.0f);
        int brick = static_cast<int>(bx);
        bool mortar = (bx - static_cast<float>(brick)) < 0.08f || (my - static_cast<float>(course)) < 0.2f;
        if (mortar) return color{0.72f, 0.70f, 0.66f, 1};
        float tone = 0.75f + 0.25f * random01(brick, course, 89) + 0.05f * (random01(x, y, 97) - 0.5f);
        return color{0.80f * tone, 0.80f * tone, 0.80f * tone, 1};
    });
    return c.image();
}

// The night map of facade and brick_walls: about half the windows lit, each its own warmth.
texture_image windows_lit() {
    canvas c(512);
    c.fill([](float u, float v, int, int) {
        window_hit w = window_at(u, v);
        if (!w.glass) return color{0, 0, 0, 1};
        // Uses the window numbers of glass_at with another seed, so a window is lit or dark as a
        // whole. Dark glass still keeps a faint tint.
        float on = random01(w.bay, w.storey, 101);
        if (on < 0.45f) return color{0.03f, 0.03f, 0.05f, 1};
        float warm = random01(w.bay, w.storey, 103);
        color light = mix(color{1.0f, 0.78f, 0.45f, 1}, color{0.85f, 0.9f, 1.0f, 1}, warm * warm);
        return shade(light, 0.7f + 0.3f * (1 - w.gy * 0.5f));
    });
    return c.image();
}

// A shop's ground floor on a 3 m tile: a kick plate, tall panes between mullions, a head frame.
texture_image shop_front() {
    canvas c(256);
    c.fill([](float u, float v, int, int) {
        // Height in metres. Plate and frame return first, so the glass runs from 0.35 to 2.45 and
        // its blend from 0 to 1 over those 2.1 m. Uprights start at 0 and 1.5 m.
        float m = v * 3;
        if (m < 0.35f) return color{0.25f, 0.25f, 0.27f, 1};
        if (m > 2.45f || std::fmod(u * 3, 1.5f) < 0.06f) return color{0.18f, 0.18f, 0.2f, 1};
        color glass = mix(color{0.28f, 0.34f, 0.40f, 1}, color{0.55f, 0.62f, 0.68f, 1}, (m - 0.35f) / 2.1f);
        if (within(m, 0.8f, 1.6f) && noise(u, v, 12, 107) > 0.55f) glass = mix(glass, color{0.8f, 0.5f, 0.3f, 1}, 0.5f);  // goods
        return glass;
    });
    return c.image();
}

texture_image shop_lit() {
    canvas c(256);
    c.fill([](float u, float v, int, int) {
        float m = v * 3;
        // These limits repeat those of shop_front; both must change together, or light falls on
        // the frame.
        if (m < 0.35f || m > 2.45f || std::fmod(u * 3, 1.5f) < 0.06f) return color{0, 0, 0, 1};
        return shade(color{1.0f, 0.9f, 0.7f, 1}, 0.75f + 0.25f * noise(u, v, 6, 109));
    });
    return c.image();
}

// Pickets on a 1 m tile: slats of 8 cm with dark gaps, a rail near the top.
texture_image fence() {
    canvas c(128);
    c.fill([](float u, float v, int x, int y) {
        float slat = std::fmod(u * 8, 1.0f);
        float grain = 0.9f + 0.1f * random01(x / 2, y, 113);
        if (within(v, 0.72f, 0.8f)) return color{0.62f * grain, 0.50f * grain, 0.36f * grain, 1};
        if (slat > 0.7f) return color{0.12f, 0.12f, 0.1f, 1};
        return color{0.70f * grain, 0.58f * grain, 0.42f * grain, 1};
    });
    return c.image();
}

// Rows of roof tiles on a 1 m tile, lit from above so each row casts a line.
texture_image roof_tiles() {
    canvas c(128);
    c.fill([](float u, float v, int x, int y) {
        float row = std::fmod(v * 5, 1.0f);
        int col = static_cast<int>(u * 5 + (static_cast<int>(v * 5) % 2 ? 0.5f : 0.0f));
        float tone = 0.8f + 0.2f * random01(col, static_cast<int>(v * 5), 127) + 0.05f * (random01(x, y, 131) - 0.5f);
        // Brightness climbs from 0.7 at the foot of a row to 1 at its top, and the drop to the
        // next row's 0.7 draws the dark line.
        tone *= 0.7f + 0.3f * row;
        return color{tone, tone, tone, 1};
    });
    return c.image();
}

texture_image leaves() {
    canvas c(128);
    c.fill([](float u, float v, int x, int y) {
        float clump = fbm(u, v, 6, 137);
        float t = 0.55f + 0.6f * clump + 0.15f * (random01(x, y, 139) - 0.5f);
        return color{t, t, t, 1};
    });
    return c.image();
}

texture_image bark() {
    canvas c(64);
    c.fill([](float u, float v, int, int) {
        // Taking a tenth of v passes 1.6 cells up the tile against 16 across, which draws the
        // noise out into upright streaks.
        float streak = noise(u, v * 0.1f, 16, 149);
        float t = 0.6f + 0.4f * streak;
        return color{t, t, t, 1};
    });
    return c.image();
}

using maker = texture_image (*)();
struct named_maker {
    const char* name;
    maker make;
};
// The one list behind the names, the makers and the cache files. Names must differ: a lookup takes
// the first match, and two alike would share a cache file.
constexpr named_maker makers[] = {
    {"road", road},         {"asphalt", asphalt},         {"zebra", zebra},           {"car_park", car_park},
    {"paving", paving},     {"concrete", concrete},       {"grass", grass},           {"facade", facade},
    {"brick_walls", brick_walls}, {"windows_lit", windows_lit}, {"shop_front", shop_front}, {"shop_lit", shop_lit},
    {"fence", fence},       {"roof_tiles", roof_tiles},   {"leaves", leaves},         {"bark", bark},
};

}  // namespace

std::vector<std::string> world_texture_names() {
    std::vector<std::string> out;
    for (const auto& m : makers) out.emplace_back(m.name);
    return out;
}

texture_image make_world_texture(const std::string& name) {
    for (const auto& m : makers)
        if (name == m.name) return m.make();
    return {};
}

namespace {

// A cached texture: "DSTX", the recipe, width and height (little-endian 32-bit), then the pixels.
constexpr char cache_magic[4] = {'D', 'S', 'T', 'X'};
constexpr std::size_t cache_header = 16;

std::string cache_file(const char* name) { return std::string("textures/") + name + ".rgba"; }

// The longest cache file read_world_texture_cache takes.
constexpr std::size_t cache_limit = cache_header + std::size_t{4096} * 4096 * 4;

// Lowest byte first, whatever the machine: 512 becomes 00 02 00 00. The string must already hold
// the four bytes from at.
void put_u32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint32_t get_u32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    // The cast to unsigned char comes first: a signed char of FF would widen to all ones and spoil
    // the higher bytes.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
    return v;
}

texture_image read_cached(const std::string& dir, const std::string& file) {
    auto bytes = read_data_file(dir, file, cache_limit);
    return bytes ? read_world_texture_cache(*bytes) : texture_image{};
}

void write_cached(const std::string& dir, const std::string& file, const texture_image& t) {
    std::string why;
    switch (write_data_file(dir, file, world_texture_cache_bytes(t), why)) {
        case write_outcome::written: return;
        case write_outcome::no_room: {
            // Said once a run: every texture after the first meets the same disk.
            static bool told = false;
            if (!std::exchange(told, true)) debug_log::warning("texture cache: " + why);
            return;
        }
        case write_outcome::failed: debug_log::warning("texture cache: cannot write " + why); return;
    }
}

}  // namespace

texture_image read_world_texture_cache(std::string_view bytes) {
    // Length is tested before the header is read, as get_u32 does not check its range.
    if (bytes.size() < cache_header || std::memcmp(bytes.data(), cache_magic, 4) != 0) return {};
    if (get_u32(bytes, 4) != world_texture_recipe) return {};
    const std::uint32_t w = get_u32(bytes, 8), h = get_u32(bytes, 12);
    // Bounded before the size is worked out, so the product below cannot overflow: at most 4096 ×
    // 4096 × 4 bytes, 64 MiB.
    if (w == 0 || h == 0 || w > 4096 || h > 4096) return {};
    if (bytes.size() != cache_header + static_cast<std::size_t>(w) * h * 4) return {};
    texture_image t;
    t.width = static_cast<int>(w), t.height = static_cast<int>(h);
    t.rgba.assign(bytes.begin() + static_cast<std::ptrdiff_t>(cache_header), bytes.end());
    return t;
}

// Writes the layout that read_world_texture_cache takes back. The image should be valid: a pixel
// count at odds with width and height gives bytes the reader refuses.
std::string world_texture_cache_bytes(const texture_image& t) {
    std::string bytes(cache_header + t.rgba.size(), '\0');
    std::memcpy(bytes.data(), cache_magic, 4);
    put_u32(bytes, 4, world_texture_recipe);
    put_u32(bytes, 8, static_cast<std::uint32_t>(t.width));
    put_u32(bytes, 12, static_cast<std::uint32_t>(t.height));
    if (!t.rgba.empty()) std::memcpy(bytes.data() + cache_header, t.rgba.data(), t.rgba.size());
    return bytes;
}

void add_world_textures(texture_library& library, const std::string& cache_dir) {
    for (const auto& m : makers) {
        // A texture held earlier under this name stays, so calling this again replaces nothing.
        if (library.contains(m.name)) continue;
        if (cache_dir.empty()) {
            library.set_lazy(m.name, m.make);
            continue;
        }
        // Runs at the first lookup, perhaps long after this call has returned, so it holds copies
        // of the directory, file name and maker instead of references.
        library.set_lazy(m.name, [cache_dir, file = cache_file(m.name), make = m.make] {
            texture_image t = read_cached(cache_dir, file);
            if (t.valid()) return t;
            t = make();
            write_cached(cache_dir, file, t);
            return t;
        });
    }
}

}  // namespace engine
