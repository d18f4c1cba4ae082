#include "game/level/format_seconds_script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/math.h"

namespace game {
namespace {

// "{0:00}": at least two digits, a minus sign in front of negative numbers.
std::string two_digits(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02lld", v < 0 ? "-" : "", std::llabs(v));
    return buf;
}

}  // namespace

std::string FormatSeconds(float elapsed) {
    // Hundredths, truncated toward zero; a time too large (or not a number) for an int is held at
    // the int range.
    const int t = engine::saturating_cast<int>(elapsed * 100.0f);
    long long minutes = t / 6000;
    long long seconds = (t % 6000) / 100;
    long long hundredths = t % 100;
    return two_digits(minutes) + ":" + two_digits(seconds) + "." + two_digits(hundredths);
}

}  // namespace game
