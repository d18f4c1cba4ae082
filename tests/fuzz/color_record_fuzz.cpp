// The colour record decoder on any string the store might hold.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "engine/store.h"
#include "game/state/color_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::debug_log::set_sink([](const engine::log_line&) {});
        return true;
    }();
    (void)quiet;
    engine::store s;
    s.set_string("c", std::string(reinterpret_cast<const char*>(data), size));
    const engine::color c = game::GetColor(s, "c");
    // A read colour is always a colour: no NaN or infinite channel gets through.
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) std::abort();
    // Whatever was read writes back and reads as the same colour.
    if (!game::SetColor(s, "d", c)) std::abort();
    const engine::color again = game::GetColor(s, "d");
    if (std::memcmp(&c, &again, sizeof c) != 0) std::abort();
    return 0;
}
