#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/uniform_int_generator.h"
#include "proto/types.h"

namespace game {

// The name of the only drop; it is money, not an item of the item table.
inline constexpr std::string_view COPPER_COIN_LOOT = "Copper Coin";

// Per-kind damage (base + 1d die) and copper-drop figures.
struct MobFigures {
    int32_t base = 0;
    int32_t die = 0;
    int32_t loot_min = 0;
    int32_t loot_max = 0;
    float loot_chance = 0.0f;
};

// One possible drop of a mob.
struct LootEntry {
    std::string item_name;
    int32_t min_count = 0;
    int32_t max_count = 0;
    float chance = 0.0f;
    bool operator==(const LootEntry&) const = default;
};

const MobFigures& mob_figures(MobKind kind);

// One damage roll: base + a uniform draw from 1 to die; advances the generator by one draw.
template <UniformIntGenerator G>
int32_t damage(MobKind kind, G& generator) {
    const MobFigures& figures = mob_figures(kind);
    return figures.base + static_cast<int32_t>(generator.uniform(1, figures.die));
}

// "1 + 1d4" for a skeleton.
std::string damage_text(MobKind kind);

// Always exactly one entry: the kind's copper drop.
std::vector<LootEntry> loot(MobKind kind);

}  // namespace game
