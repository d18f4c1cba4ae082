/*
 * Turns UTF-8 text into glyph quads over coverage images that stb_truetype fills on demand.
 * Measuring, wrapping and laying out fetch a pixel size's atlas, decode code points and pack each
 * glyph not met before, so even a measurement can change an image. When an atlas is full it is
 * rebuilt larger, which moves its glyphs and changes its texture coordinates. Callers therefore
 * run size_for over a text before layout_line, so that the quads match the image they upload.
 */
#include "engine/backends/sdl_gles/font_atlas.h"

#include <stb_truetype.h>

#include "engine/asset_source.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::gles {

// Paths from the environment or the system default are returned unchecked; a bad one shows up as
// the error of font_atlas::load.
std::string font_path() {
    if (const char* p = std::getenv("DRIVESIM_FONT"); p && *p) return p;
    // The game's own copy first; the system's where the assets have none (an older checkout).
    if (!asset_source::root().empty()) {
        std::string shipped = asset_source::root() + "/" + shipped_font_file;
        if (asset_source::read(shipped)) return shipped;
    }
    return default_font_path;
}

namespace {

// Half open: {32, 95} covers 32 to 126, so control characters such as a newline are outside.
struct range {
    int first, count;
};
// Latin with the Turkish letters, the usual punctuation of game texts, and the arrows and
// pointing hands the cursor images are drawn with.
constexpr range ranges[] = {{32, 95}, {160, 224}, {8208, 23}, {0x2190, 8}, {0x261A, 6}};

bool supported(std::uint32_t cp) {
    for (const range& r : ranges)
        if (cp >= static_cast<std::uint32_t>(r.first) && cp < static_cast<std::uint32_t>(r.first + r.count)) return true;
    return false;
}

// One pixel size: its glyphs are packed as texts first use them, not the whole set up front, so
// the first frame bakes a few dozen glyphs instead of hundreds at every size.
struct packed_size {
    // While the context is open it writes through a pointer into image.alpha, so that vector must
    // not be resized without a new start(). This is also why copying is deleted.
    font_atlas::sized image;
    std::map<std::uint32_t, stbtt_packedchar> chars;
    stbtt_pack_context pc{};
    bool open = false;
    unsigned oversample = 1;

    packed_size() = default;
    packed_size(const packed_size&) = delete;
    packed_size& operator=(const packed_size&) = delete;
    ~packed_size() { close(); }
    void close() {
        if (open) stbtt_PackEnd(&pc);
        open = false;
    }
};

}  // namespace

// Sizes sit behind unique_ptr and are not erased, so a reference to one stays valid while others
// are added.
struct font_atlas::impl {
    std::vector<unsigned char> data;
    // Points into data, which must stay unchanged for as long as info is used.
    stbtt_fontinfo info{};
    std::map<int, std::unique_ptr<packed_size>> sizes;
    // One counter serves all sizes, so no two atlas states share a version.
    std::uint64_t next_version = 1;

    // Begins an empty square atlas and drops the earlier packing state. The entries in chars are
    // left to the caller, because they still describe the old image.
    bool start(packed_size& p, int side) {
        p.close();
        p.image.width = p.image.height = side;
        p.image.alpha.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        // Stride 0 means tightly packed rows; the 1 keeps a pixel between glyphs so that linear
        // filtering does not pick up a neighbour.
        if (!stbtt_PackBegin(&p.pc, p.image.alpha.data(), side, side, 0, 1, nullptr)) return false;
        p.open = true;
        stbtt_PackSetOversampling(&p.pc, p.oversample, 1);
        return true;
    }

    // Packs the code points into the atlas; false when they do not fit.
    bool pack(packed_size& p, std::vector<int>& cps, std::vector<stbtt_packedchar>& out) {
        out.assign(cps.size(), {});
        stbtt_pack_range x{};
        // STBTT_POINT_SIZE makes the size count as pixels per em, matching the scale at() uses for
        // ascent and descent.
        x.font_size = STBTT_POINT_SIZE(static_cast<float>(p.image.pixel_size));
        x.array_of_unicode_codepoints = cps.data();
        x.num_chars = static_cast<int>(cps.size());
        x.chardata_for_range = out.data();
        return stbtt_PackFontRanges(&p.pc, data.data(), 0, &x, 1) != 0;
    }

    // Callers pass only code points not yet in chars, so the rebuild list below holds no
    // duplicates.
    void add(packed_size& p, const std::vector<std::uint32_t>& missing) {
        std::vector<int> cps(missing.begin(), missing.end());
        std::vector<stbtt_packedchar> out;
        if (!pack(p, cps, out)) {
            // Full: a larger atlas with every glyph so far and the new ones.
            for (auto& [cp, g] : p.chars) cps.push_back(static_cast<int>(cp));
            bool ok = false;
            // Doubles until everything fits: from 256 it tries 512, 1024, 2048 and 4096. Each try
            // starts from a blank image.
            for (int side = p.image.width * 2; side <= 4096 && !ok; side *= 2) ok = start(p, side) && pack(p, cps, out);
            if (!ok) return;  // beyond any atlas: those glyphs stay out (drawn as nothing)
            p.chars.clear();
        }
        // out runs parallel to cps, so after a rebuild this replaces the positions of the old
        // glyphs as well as adding the new ones.
        for (std::size_t i = 0; i < cps.size(); ++i) p.chars[static_cast<std::uint32_t>(cps[i])] = out[i];
        p.image.version = next_version++;
    }

    packed_size& at(int px) {
        // Sizes out of range share the entry at the limit: 2 and 4 both give the atlas for 4.
        px = std::clamp(px, 4, 256);
        auto it = sizes.find(px);
        if (it != sizes.end()) return *it->second;
        auto p = std::make_unique<packed_size>();
        p->image.pixel_size = px;
        float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        p->image.ascent = static_cast<float>(ascent) * scale;
        p->image.descent = static_cast<float>(descent) * scale;
        p->image.line_gap = static_cast<float>(gap) * scale;
        // Small text gets double horizontal resolution, which keeps glyphs at fractional pen
        // positions smooth.
        p->oversample = px < 40 ? 2 : 1;
        start(*p, px <= 48 ? 256 : 512);
        add(*p, {'?', ' '});
        return *sizes.emplace(px, std::move(p)).first->second;
    }

    // Collects the new glyphs of a whole text, each once, and packs them together, so the version
    // changes at most once per call.
    void prepare(packed_size& p, std::string_view utf8) {
        std::vector<std::uint32_t> missing;
        for (std::size_t i = 0; i < utf8.size();) {
            std::uint32_t cp = next_code_point(utf8, i);
            if (supported(cp) && !p.chars.count(cp) && std::find(missing.begin(), missing.end(), cp) == missing.end())
                missing.push_back(cp);
        }
        if (!missing.empty()) add(p, missing);
    }

    // The pointer leads into chars and is good only until the next add(), which may clear the map.
    const stbtt_packedchar* glyph(packed_size& p, std::uint32_t cp) {
        if (!supported(cp)) cp = '?';
        auto it = p.chars.find(cp);
        if (it == p.chars.end()) {
            add(p, {cp});
            it = p.chars.find(cp);
            if (it == p.chars.end()) return nullptr;
        }
        return &it->second;
    }

    float advance(packed_size& p, std::uint32_t cp) {
        const stbtt_packedchar* g = glyph(p, cp);
        return g ? g->xadvance : 0;
    }
};

font_atlas::~font_atlas() = default;

std::unique_ptr<font_atlas> font_atlas::load(const std::string& path, std::string& error) {
    std::optional<std::string> file = asset_source::read(path);
    if (!file) {
        error = "cannot read the font " + path;
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    auto f = std::unique_ptr<font_atlas>(new font_atlas);
    f->impl_ = std::make_unique<impl>();
    f->impl_->data.assign(file->begin(), file->end());
    int offset = stbtt_GetFontOffsetForIndex(f->impl_->data.data(), 0);
    if (f->impl_->data.size() < 12 || offset < 0 || !stbtt_InitFont(&f->impl_->info, f->impl_->data.data(), offset)) {
        error = path + " is not a TrueType font";
        return nullptr;
    }
    return f;
}

const font_atlas::sized& font_atlas::size(int pixel_size) { return impl_->at(pixel_size).image; }

const font_atlas::sized& font_atlas::size_for(int pixel_size, std::string_view utf8) {
    packed_size& p = impl_->at(pixel_size);
    impl_->prepare(p, utf8);
    return p.image;
}

// Descent is negative, so subtracting it adds: ascent 15, descent -4 and gap 1 give 20.
float font_atlas::line_height(int pixel_size) {
    auto& s = impl_->at(pixel_size).image;
    return s.ascent - s.descent + s.line_gap;
}

// Needs i < s.size(). Bytes C5 9F give (5 << 6) | 0x1F = 0x15F and move i by 2.
std::uint32_t font_atlas::next_code_point(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A stray continuation byte or a sequence cut off by the end consumes one byte, so decoding
    // picks up again at the next: E2 80 at the end reads as two '?'.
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

// The returned lines are views into utf8, so its storage must outlive them.
std::vector<text_line> font_atlas::wrap(int pixel_size, std::string_view utf8, float max_width) {
    std::vector<text_line> lines;
    std::size_t start = 0;
    // The <= gives an empty text one empty line and "a\n" a second, empty one.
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
                // best is still npos for the first word, which is therefore taken however wide it
                // is. With room for "aa bb" only, "aa bb cc" gives best 2, then 5, stops at 8 and
                // yields "aa bb" and "cc".
                if (measure(pixel_size, para.substr(ls, cut - ls)) > max_width && best != std::string_view::npos) break;
                best = cut;
                if (sp == std::string_view::npos) break;
                end = sp + 1;
            }
            std::string_view line = para.substr(ls, best - ls);
            lines.push_back({line, measure(pixel_size, line)});
            if (best >= para.size()) break;
            // Skips the space at the break, which belongs to neither line.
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
        const stbtt_packedchar* g = impl_->glyph(p, cp);
        if (!g) continue;
        stbtt_aligned_quad q;
        // Moves the pen even for a space, which is why the skip for blanks comes after it.
        stbtt_GetPackedQuad(g, p.image.width, p.image.height, 0, &pen_x, &pen_y, &q, 0);
        if (cp == ' ') continue;
        // stb_truetype's y runs down and the screen's up, so the edges swap: q.y0 = -10 and q.y1 =
        // 2 at baseline 100 give bottom 98 and top 110, with t1 going to the bottom.
        out.push_back({x + q.x0, baseline - q.y1, x + q.x1, baseline - q.y0, q.s0, q.t1, q.s1, q.t0});
    }
}

}  // namespace engine::gles
