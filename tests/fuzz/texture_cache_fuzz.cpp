// The reader of the kept town textures on any bytes a data folder might hold.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/log.h"
#include "engine/world_textures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const engine::texture_image t = engine::read_world_texture_cache(bytes);
    if (t.width == 0 && t.height == 0 && t.rgba.empty()) return 0;
    // What is read is a whole image, and writes back as the very bytes it came from.
    if (!t.valid() || t.width > 4096 || t.height > 4096) std::abort();
    if (engine::world_texture_cache_bytes(t) != bytes) std::abort();
    return 0;
}
