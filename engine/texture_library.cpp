/*
 * Holds images by name, either given outright through set() or as a maker that find() runs on
 * first use. Both ways of adding draw version numbers from one counter, so a changed version tells
 * a caller that the name was filled anew. The functions at the end build simple RGBA images.
 */
#include "engine/texture_library.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

texture_library& texture_library::shared() {
    static texture_library library;
    return library;
}

bool texture_library::set(std::string_view name, texture_image image) {
    if (!image.valid()) {
        debug_log::warning("texture \"" + std::string(name) + "\" refused: " + std::to_string(image.width) + "x" +
                           std::to_string(image.height) + " does not match its " + std::to_string(image.rgba.size()) + " bytes");
        return false;
    }
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), entry{}).first;
    it->second.image = std::move(image);
    // Drops a maker still waiting under this name; otherwise find() would run it and overwrite the
    // image just set.
    it->second.make = nullptr;
    it->second.version = next_version_++;
    return true;
}

// Never replaces an entry, not even one whose maker has yet to run.
bool texture_library::set_lazy(std::string_view name, texture_maker make) {
    if (!make || textures_.find(name) != textures_.end()) return false;
    entry e;
    e.make = std::move(make);
    e.version = next_version_++;
    textures_.emplace(std::string(name), std::move(e));
    return true;
}

// The result points into the entry, so erase() or clear() leaves it dangling. Running the maker
// keeps the version from set_lazy().
const texture_image* texture_library::find(std::string_view name) const {
    auto it = textures_.find(name);
    if (it == textures_.end()) return nullptr;
    if (it->second.make) {
        texture_maker make = std::move(it->second.make);
        // Cleared before the call, so a maker that looks up its own name gets the still unfilled
        // image instead of recursing.
        it->second.make = nullptr;
        it->second.image = make();
        if (!it->second.image.valid()) {
            debug_log::warning("texture \"" + std::string(name) + "\" could not be made; it is left out");
            // With the entry gone, later lookups return null without retrying, and set_lazy()
            // accepts the name again.
            textures_.erase(it);
            return nullptr;
        }
    }
    return &it->second.image;
}

bool texture_library::contains(std::string_view name) const { return textures_.find(name) != textures_.end(); }

bool texture_library::made(std::string_view name) const {
    auto it = textures_.find(name);
    return it != textures_.end() && !it->second.make;
}

std::uint64_t texture_library::version(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? 0 : it->second.version;
}

void texture_library::erase(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) textures_.erase(it);
}

void texture_library::clear() { textures_.clear(); }

namespace {

// Clamping comes first, so out-of-range channels saturate: 1.5 gives 255, and 0.5 gives 127.5,
// rounded to 128.
std::uint8_t byte_of(float v) { return saturating_cast<std::uint8_t>(std::round(clamp01(v) * 255.0f)); }

void put(texture_image& t, int x, int y, color c) {
    // Rows are stored one after another, four bytes per pixel: at width 4, pixel (1, 2) starts at
    // byte 36. The caller must have sized rgba.
    std::size_t i = (static_cast<std::size_t>(y) * t.width + x) * 4;
    t.rgba[i] = byte_of(c.r), t.rgba[i + 1] = byte_of(c.g), t.rgba[i + 2] = byte_of(c.b), t.rgba[i + 3] = byte_of(c.a);
}

}  // namespace

// A pixel's cell is its coordinate * cells / size in whole numbers, and an odd column plus row
// picks b. With size 8 and cells 2, pixel (5, 1) is in column 1, row 0, hence b. Uneven divisions
// give uneven cells: size 5 splits into 3 and 2 pixels.
texture_image make_checker_texture(int size, int cells, color a, color b) {
    texture_image t;
    if (size <= 0) size = 1;
    if (cells <= 0) cells = 1;
    t.width = t.height = size;
    t.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) put(t, x, y, ((x * cells / size) + (y * cells / size)) % 2 ? b : a);
    return t;
}

texture_image make_solid_texture(color c) {
    texture_image t;
    t.width = t.height = 1;
    t.rgba.resize(4);
    put(t, 0, 0, c);
    return t;
}

}  // namespace engine
