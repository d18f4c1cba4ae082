/*
 * Turns numbers into label text, with NaN and the infinities spelled out before any digits are
 * produced.
 */
#include "game/menu/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {

std::string FormatF0(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    double rounded = std::round(value);
    if (rounded == 0) return "0";  // no "-0"
    // Room for the largest double: 309 digits, a sign and the terminator.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", rounded);
    return buf;
}

std::string FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return "?";
    // to_chars writes no terminator, so the string is built from the range.
    return std::string(buf, end);
}

}  // namespace game
