#pragma once
// The surfaces of the levels' towns, drawn in code when the game starts rather than shipped as
// pictures: asphalt, road markings, zebra stripes, paving, concrete, grass, brick and plaster
// facades with windows, the windows lit at night, shop fronts, car-park lines, fences, roof tiles,
// leaves and bark. Materials name them in "_MainTex" and "_EmissionMap" (assets/materials.json).
// The same call always draws the same pixels.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/texture_library.h"

namespace engine {

// The patterns' edition: raise it whenever a pattern draws other pixels, so caches of the old
// pixels are not used.
constexpr std::uint32_t world_texture_recipe = 1;

// Adds every town texture the library does not hold yet (a texture set earlier by name is kept),
// each made on its first lookup. With a cache folder, a texture made once is kept there
// ("textures/NAME.rgba") and read back next time instead of drawn; a file that is short, damaged
// or of another recipe is drawn again and replaced.
void add_world_textures(texture_library& library, const std::string& cache_dir = "");
// A cache file's bytes and back: an empty image unless the bytes are whole, of this recipe and at
// most 4096 texels a side.
texture_image read_world_texture_cache(std::string_view bytes);
std::string world_texture_cache_bytes(const texture_image& image);
// The names add_world_textures sets.
std::vector<std::string> world_texture_names();
// One of them by name; an empty image for any other name.
texture_image make_world_texture(const std::string& name);

}  // namespace engine
