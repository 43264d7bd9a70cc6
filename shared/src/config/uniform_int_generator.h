#pragma once

#include <concepts>
#include <cstdint>

namespace game {

// The caller's seeded generator for the server-side rules: one call is one draw of a uniform
// integer from lo to hi, both inclusive. Any seeded generator wrapped this way serves.
template <class G>
concept UniformIntGenerator = requires(G& generator, int32_t lo, int32_t hi) {
    { generator.uniform(lo, hi) } -> std::convertible_to<int32_t>;
};

}  // namespace game
