#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace game {

// Damage dice as (count, sides) pairs.
using Dice = std::vector<std::pair<int32_t, int32_t>>;

// The derived statistics of a character.
struct Stats {
    int32_t strength = 0;
    int32_t vitality = 0;
    int32_t armor = 0;
    int32_t base_damage = 0;
    Dice dice;
    int32_t max_health = 0;
    float dps = 0.0f;

    bool operator==(const Stats&) const = default;
};

}  // namespace game
