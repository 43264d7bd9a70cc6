#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// The quality tiers of generated gear, in generation order.
struct GearTier {
    int32_t level;
    std::string_view quality;
    int64_t price_base;  // copper
};

inline constexpr std::array<GearTier, 5> GEAR_TIERS = {{
    {4, "Simple", 10},
    {8, "Sturdy", 100},
    {12, "Fine", 500},
    {16, "Superior", 2500},
    {20, "Masterwork", 15000},
}};

// The tier of an item level; nullptr for a level that is no tier level.
constexpr const GearTier* gear_tier_for_level(int32_t level) {
    for (const GearTier& tier : GEAR_TIERS) {
        if (tier.level == level) return &tier;
    }
    return nullptr;
}

}  // namespace game
