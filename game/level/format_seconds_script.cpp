#include "game/level/format_seconds_script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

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
    // Hundredths, truncated toward zero. A time too large (or not a number) for an int would make
    // the conversion undefined, so it is held at the int range instead.
    float scaled = elapsed * 100.0f;
    int t = 0;
    if (std::isnan(scaled)) t = 0;
    else if (scaled >= 2147483648.0f) t = std::numeric_limits<int>::max();
    else if (scaled < -2147483648.0f) t = std::numeric_limits<int>::min();
    else t = static_cast<int>(scaled);
    long long minutes = t / 6000;
    long long seconds = (t % 6000) / 100;
    long long hundredths = t % 100;
    return two_digits(minutes) + ":" + two_digits(seconds) + "." + two_digits(hundredths);
}

}  // namespace game
