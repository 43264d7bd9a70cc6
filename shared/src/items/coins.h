#pragma once

#include <cstdint>
#include <string>

namespace game {

// Money is always one signed copper amount; these are the only conversions to what the player reads.
inline constexpr int64_t COPPER_PER_SILVER = 100;
inline constexpr int64_t COPPER_PER_GOLD = 10000;

struct CoinParts {
    int64_t gold = 0;
    int64_t silver = 0;
    int64_t copper = 0;
    bool operator==(const CoinParts&) const = default;
};

// Amounts below 1 split into three zeros.
CoinParts split_coins(int64_t copper);

// "123g 45s 67c" with zero parts left out; "0c" when nothing is left.
std::string format_coins(int64_t copper);

}  // namespace game
