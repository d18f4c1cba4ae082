#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding), as the colour records are stored.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

std::string base64_encode(std::span<const std::uint8_t> bytes);
// Strict: length a multiple of 4, no whitespace, '=' only as the last one or two characters,
// and the unused bits before the padding zero. Anything else is nullopt.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace game
