#include "engine/backends/sdl_gles/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine::gles {

std::string font_path() {
    if (const char* p = std::getenv("DRIVESIM_FONT"); p && *p) return p;
    return default_font_path;
}

namespace {

struct range {
    int first, count;
};
// Latin with the Turkish letters, and the usual punctuation of game texts.
constexpr range ranges[] = {{32, 95}, {160, 224}, {8208, 23}};

struct packed_size {
    font_atlas::sized image;
    std::vector<std::vector<stbtt_packedchar>> chars;  // per range
};

}  // namespace

struct font_atlas::impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::map<int, packed_size> sizes;
    std::uint64_t next_version = 1;

    packed_size& at(int px) {
        px = std::clamp(px, 4, 256);
        auto it = sizes.find(px);
        if (it != sizes.end()) return it->second;
        packed_size p;
        p.image.pixel_size = px;
        float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        p.image.ascent = static_cast<float>(ascent) * scale;
        p.image.descent = static_cast<float>(descent) * scale;
        p.image.line_gap = static_cast<float>(gap) * scale;
        unsigned oversample = px < 40 ? 2 : 1;
        for (int side = 256; side <= 4096; side *= 2) {
            p.image.width = p.image.height = side;
            p.image.alpha.assign(static_cast<std::size_t>(side) * side, 0);
            stbtt_pack_context pc;
            if (!stbtt_PackBegin(&pc, p.image.alpha.data(), side, side, 0, 1, nullptr)) break;
            stbtt_PackSetOversampling(&pc, oversample, 1);
            p.chars.assign(std::size(ranges), {});
            std::vector<stbtt_pack_range> pr;
            for (std::size_t r = 0; r < std::size(ranges); ++r) {
                p.chars[r].resize(static_cast<std::size_t>(ranges[r].count));
                stbtt_pack_range x{};
                x.font_size = STBTT_POINT_SIZE(static_cast<float>(px));
                x.first_unicode_codepoint_in_range = ranges[r].first;
                x.num_chars = ranges[r].count;
                x.chardata_for_range = p.chars[r].data();
                pr.push_back(x);
            }
            int ok = stbtt_PackFontRanges(&pc, data.data(), 0, pr.data(), static_cast<int>(pr.size()));
            stbtt_PackEnd(&pc);
            if (ok) break;
        }
        p.image.version = next_version++;
        return sizes.emplace(px, std::move(p)).first->second;
    }

    const stbtt_packedchar* glyph(packed_size& p, std::uint32_t cp, int& range_index, int& index) {
        for (std::size_t r = 0; r < std::size(ranges); ++r) {
            auto first = static_cast<std::uint32_t>(ranges[r].first);
            if (cp >= first && cp < first + static_cast<std::uint32_t>(ranges[r].count)) {
                range_index = static_cast<int>(r);
                index = static_cast<int>(cp - first);
                return &p.chars[r][static_cast<std::size_t>(index)];
            }
        }
        if (cp == '?') return nullptr;
        return glyph(p, '?', range_index, index);
    }

    float advance(packed_size& p, std::uint32_t cp) {
        int r = 0, i = 0;
        const stbtt_packedchar* g = glyph(p, cp, r, i);
        return g ? g->xadvance : 0;
    }
};

font_atlas::~font_atlas() = default;

std::unique_ptr<font_atlas> font_atlas::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return nullptr;
    }
    auto f = std::unique_ptr<font_atlas>(new font_atlas);
    f->impl_ = std::make_unique<impl>();
    f->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(f->impl_->data.data(), 0);
    if (f->impl_->data.size() < 12 || offset < 0 || !stbtt_InitFont(&f->impl_->info, f->impl_->data.data(), offset)) {
        error = path + " is not a TrueType font";
        return nullptr;
    }
    return f;
}

const font_atlas::sized& font_atlas::size(int pixel_size) { return impl_->at(pixel_size).image; }

float font_atlas::line_height(int pixel_size) {
    auto& s = impl_->at(pixel_size).image;
    return s.ascent - s.descent + s.line_gap;
}

std::uint32_t font_atlas::next_code_point(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return '?';
    }
    std::uint32_t cp = extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = byte(i + static_cast<std::size_t>(k));
        if ((d & 0xC0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (d & 0x3Fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

float font_atlas::measure(int pixel_size, std::string_view utf8) {
    auto& p = impl_->at(pixel_size);
    float w = 0;
    for (std::size_t i = 0; i < utf8.size();) w += impl_->advance(p, next_code_point(utf8, i));
    return w;
}

std::vector<text_line> font_atlas::wrap(int pixel_size, std::string_view utf8, float max_width) {
    std::vector<text_line> lines;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t nl = utf8.find('\n', start);
        std::string_view para = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Greedy: take words while the line fits; a single long word stands on its own line.
        std::size_t ls = 0;
        while (true) {
            std::size_t end = ls, best = std::string_view::npos;
            while (true) {
                std::size_t sp = para.find(' ', end);
                std::size_t cut = sp == std::string_view::npos ? para.size() : sp;
                if (measure(pixel_size, para.substr(ls, cut - ls)) > max_width && best != std::string_view::npos) break;
                best = cut;
                if (sp == std::string_view::npos) break;
                end = sp + 1;
            }
            std::string_view line = para.substr(ls, best - ls);
            lines.push_back({line, measure(pixel_size, line)});
            if (best >= para.size()) break;
            ls = best + 1;
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

void font_atlas::layout_line(int pixel_size, std::string_view utf8, float x, float baseline, std::vector<glyph_quad>& out) {
    auto& p = impl_->at(pixel_size);
    float pen_x = 0, pen_y = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = next_code_point(utf8, i);
        int r = 0, k = 0;
        if (!impl_->glyph(p, cp, r, k)) continue;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(p.chars[static_cast<std::size_t>(r)].data(), p.image.width, p.image.height, k, &pen_x, &pen_y, &q, 0);
        if (cp == ' ') continue;
        out.push_back({x + q.x0, baseline - q.y1, x + q.x1, baseline - q.y0, q.s0, q.t1, q.s1, q.t0});
    }
}

}  // namespace engine::gles
