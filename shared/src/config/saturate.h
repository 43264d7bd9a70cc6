#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// A result computed in 64 bits, brought back into the 32-bit range the rules answer in. Counts and stats
// come from the server and may be anything its wire allows, so their sums and products may not fit.
constexpr int32_t saturate_i32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace game
