#pragma once
// Money in the store is a 32-bit int: a balance never wraps round into a debt (or a fortune)
// however much is paid or charged.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

inline std::int32_t add_money(std::int32_t balance, std::int64_t amount) {
    const std::int64_t sum = std::int64_t{balance} + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace game
