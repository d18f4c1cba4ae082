/*
 * Turns bytes into Base64 text and back, three bytes to four characters, through a 24-bit group.
 * Encoding indexes the alphabet directly; decoding uses the inverse table, built from that same
 * alphabet at compile time so the two can't drift apart. The decoder accepts just the text the
 * encoder would produce for the same bytes.
 */
#include "game/state/base64.h"

#include <array>

namespace game {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Outside the 0..63 of real values, so it can't be mistaken for a character's value.
constexpr int invalid = -1;

constexpr std::array<int, 256> make_values() {
    std::array<int, 256> values{};
    values.fill(invalid);
    // Plain char may be signed; the cast keeps the index within 0..255.
    for (std::size_t i = 0; i < alphabet.size(); ++i) values[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return values;
}
constexpr std::array<int, 256> sextet = make_values();

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // One byte fills 8 of the 12 bits in two characters. 0x4D becomes 0x4D0000, whose top
        // sextets are 19 and 16, giving TQ==.
        std::uint32_t n = std::uint32_t{bytes[i]} << 16;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // The length is a nonzero multiple of 4 here, so the second-last character exists.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        std::size_t data_chars = last ? 4 - padding : 4;
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            int v = 0;
            if (j < data_chars) {
                v = sextet[static_cast<unsigned char>(text[i + j])];
                if (v == invalid) return std::nullopt;  // also catches '=' before the padding
            }
            // Padding places shift in zeros, which keeps the data bits at the top of the group.
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        // TR== gives 0x4D1000: its first byte matches TQ==, but a leftover bit is set, so it is
        // refused.
        if (padding == 2 && last && (n & 0xFFFF) != 0) return std::nullopt;
        if (padding == 1 && last && (n & 0xFF) != 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (data_chars >= 3) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (data_chars == 4) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

}  // namespace game
