#pragma once
// Text through stb_truetype: one packed glyph atlas per pixel size, holding the glyphs texts have
// used so far (each packed on first use; the version changes when glyphs are added), and the
// layout of a string into lines and glyph quads. No GL here; the painter uploads the atlases.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine::gles {

// The UI font: DRIVESIM_FONT names a .ttf; else the game's own copy under the assets folder
// (read through the asset source), else the system's.
inline constexpr const char* shipped_font_file = "fonts/DejaVuSans.ttf";
inline constexpr const char* default_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
std::string font_path();

struct glyph_quad {
    float x0, y0, x1, y1;  // screen pixels, y up: y0 the bottom edge
    float s0, t0, s1, t1;  // atlas coordinates
};

struct text_line {
    std::string_view text;
    float width = 0;
};

class font_atlas {
public:
    // Null, with the reason, when the file cannot be read or is no font.
    static std::unique_ptr<font_atlas> load(const std::string& path, std::string& error);
    ~font_atlas();

    struct sized {
        int pixel_size = 0;
        int width = 0, height = 0;
        std::vector<std::uint8_t> alpha;  // width × height coverage, first row at the top
        float ascent = 0, descent = 0, line_gap = 0;  // pixels; descent is negative
        std::uint64_t version = 0;  // for the painter's texture cache
    };
    const sized& size(int pixel_size);
    // The atlas of a size with every glyph of the text packed in it, ready to upload.
    const sized& size_for(int pixel_size, std::string_view utf8);

    float line_height(int pixel_size);
    float measure(int pixel_size, std::string_view utf8);
    // Breaks at spaces (and at newlines) so that no line is wider than max_width when a word fits.
    std::vector<text_line> wrap(int pixel_size, std::string_view utf8, float max_width);
    // Glyph quads of one line with its baseline starting at (x, baseline).
    void layout_line(int pixel_size, std::string_view utf8, float x, float baseline, std::vector<glyph_quad>& out);

    // The next code point of a UTF-8 string, advancing i; a broken byte reads as '?'.
    static std::uint32_t next_code_point(std::string_view s, std::size_t& i);

private:
    font_atlas() = default;
    struct impl;
    std::unique_ptr<impl> impl_;
};

}  // namespace engine::gles
