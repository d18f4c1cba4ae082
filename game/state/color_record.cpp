#include "game/state/color_record.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "game/state/base64.h"

namespace game {
namespace {

constexpr std::uint8_t float_array_kind = 0;
constexpr std::size_t float_size = 4;

// Shifts on the bit pattern give little-endian bytes whatever the host's byte order.
void put_float(std::uint8_t* out, float value) {
    auto bits = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < float_size; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

float get_float(const std::uint8_t* in) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < float_size; ++i) bits |= std::uint32_t{in[i]} << (8 * i);
    return std::bit_cast<float>(bits);
}

bool finite(engine::color c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace

bool SetColor(engine::store& s, std::string_view key, engine::color c) {
    if (!finite(c)) {
        // It would read back as a bad record; the colour stored before is kept instead.
        engine::debug_log::error("Not storing a colour with a component that is not a finite number under " +
                                 std::string(key));
        return false;
    }
    std::array<std::uint8_t, 1 + 4 * float_size> block{};
    block[0] = float_array_kind;
    put_float(&block[1], c.r);
    put_float(&block[1 + float_size], c.g);
    put_float(&block[1 + 2 * float_size], c.b);
    put_float(&block[1 + 3 * float_size], c.a);
    s.set_string(key, base64_encode(block));
    return true;
}

engine::color GetColor(const engine::store& s, std::string_view key) {
    if (!s.has_key(key)) return {};
    // A value of another kind reads as "", which decodes to no bytes and so is reported as corrupt.
    auto bytes = base64_decode(s.get_string(key));
    if (!bytes || bytes->empty() || (bytes->size() - 1) % float_size != 0) {
        engine::debug_log::error("Corrupt preference file for " + std::string(key));
        return {};
    }
    if ((*bytes)[0] != float_array_kind) {
        engine::debug_log::error(std::string(key) + " is not a " + "Float" + " array");
        return {};
    }
    std::size_t count = (bytes->size() - 1) / float_size;
    if (count < 4) return {};
    const std::uint8_t* floats = bytes->data() + 1;
    const engine::color c{get_float(floats), get_float(floats + float_size), get_float(floats + 2 * float_size),
                          get_float(floats + 3 * float_size)};
    // No colour has a NaN or infinite channel: such a record is damaged, like one cut short.
    if (!finite(c)) {
        engine::debug_log::error("Corrupt preference file for " + std::string(key));
        return {};
    }
    return c;
}

}  // namespace game
