#pragma once
// Balances ("GameScore", "Money", "Coins") and counters (open levels, chosen level, mission
// openings) are 32-bit ints in the store that count up from 0. Every change to one goes through
// here: the sum is worked out wide and held between 0 and the largest int, so no pay-out, charge,
// price × count or count of openings wraps round into a debt or a fortune (a wrapped int sum is
// undefined besides), and a balance is never below 0.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/state/keys.h"

namespace game {

inline constexpr std::int32_t saturating_add(std::int32_t value, std::int64_t amount) {
    // Any amount past the int range gives the same end either way; holding it first keeps the sum
    // itself inside 64 bits.
    constexpr std::int64_t span = std::int64_t{1} << 33;
    const std::int64_t sum = std::int64_t{value} + std::clamp<std::int64_t>(amount, -span, span);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

// Reads an int key, adds amount as above, writes the result and returns it.
template <store_key K>
    requires std::same_as<typename K::value_type, std::int32_t>
std::int32_t add_stored(engine::store& s, const K& key, std::int64_t amount) {
    const std::int32_t now = saturating_add(read(s, key), amount);
    write(s, key, now);
    return now;
}

}  // namespace game
