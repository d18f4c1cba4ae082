#pragma once
// Textures the game makes at run time ("asphalt", "level3", a paint swatch), by name. Materials
// name them in "_MainTex" / "_DetailAlbedoMap" and UI images in their sprite; a renderer uploads
// each one when it is first drawn and again whenever it is replaced. A texture can be registered
// with the recipe that makes it, made the first time it is looked up: a start pays only for what
// the first screen shows.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

struct texture_image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, first row at the bottom
    bool valid() const { return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4; }
};

using texture_maker = std::function<texture_image()>;

class texture_library {
public:
    // Textures outlive scenes, as materials do: one library for the process.
    static texture_library& shared();

    // Adds or replaces; an image whose size does not match its pixels is refused with a warning.
    bool set(std::string_view name, texture_image image);
    // Registers a texture made by `make` on its first lookup; false (and nothing changes) when the
    // name is held already. A made image that is not valid leaves the name out, with a warning.
    bool set_lazy(std::string_view name, texture_maker make);
    // Null for a name never set. The image lives until the name is replaced, erased or cleared.
    const texture_image* find(std::string_view name) const;
    // Whether the name is held, made or not yet.
    bool contains(std::string_view name) const;
    // Whether the named texture's pixels exist (set, or made by a lookup).
    bool made(std::string_view name) const;
    // Rises each time the named texture is replaced; 0 for a name never set.
    std::uint64_t version(std::string_view name) const;
    void erase(std::string_view name);
    void clear();

private:
    struct entry {
        texture_image image;
        texture_maker make;  // until the first lookup
        std::uint64_t version = 0;
    };
    // Lookups make lazy entries, so a const lookup changes the map.
    mutable std::map<std::string, entry, std::less<>> textures_;
    std::uint64_t next_version_ = 1;
};

// Small generated patterns, for scenes and tests that want a visible texture.
texture_image make_checker_texture(int size, int cells, color a, color b);
texture_image make_solid_texture(color c);

}  // namespace engine
