#pragma once

#include <cstdint>
#include <limits>

namespace game {

// a + b for the save's 32-bit counts (coins, charges, a battle's coins, the revival price): a sum
// beyond the range of the type stops at its limit instead of wrapping round to a negative
// balance. A balance or a stock at 2,147,483,647 stays there.
constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace game
