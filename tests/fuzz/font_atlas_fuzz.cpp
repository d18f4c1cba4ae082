// The UI font's glyph packing on any text at any size: the atlas grows as glyphs are added, and
// every quad it gives points inside it.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/sdl_gles/font_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<engine::gles::font_atlas> font = [] {
        std::string error;
        return engine::gles::font_atlas::load(engine::gles::font_path(), error);
    }();
    if (!font || size < 1) return 0;
    // One atlas set a run, as the game keeps: texts add to what earlier inputs packed.
    const int px = 4 + data[0] % 160;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto& atlas = font->size_for(px, text);
    if (atlas.width <= 0 || atlas.alpha.size() != static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height))
        std::abort();
    const std::uint64_t version = atlas.version;
    std::vector<engine::gles::glyph_quad> quads;
    for (const auto& line : font->wrap(px, text, 300)) font->layout_line(px, line.text, 0, 0, quads);
    // Everything drawn was prepared: laying the text out added nothing.
    if (font->size(px).version != version) std::abort();
    for (const auto& q : quads)
        if (q.s0 < 0 || q.s1 > 1.0001f || q.t0 < 0 || q.t0 > 1.0001f || q.t1 < 0 || q.t1 > 1.0001f || q.x1 < q.x0) std::abort();
    return 0;
}
