#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "equipment/equipment_map.h"
#include "equipment/stats.h"
#include "items/item_def.h"

namespace game {

struct AttackStats {
    int32_t base_damage = 0;
    Dice dice;

    bool operator==(const AttackStats&) const = default;
};

// Sum of the health bonuses of every equipped item.
int32_t max_health_bonus(const EquipmentMap& equipment);

// vitality * 10 plus the equipped health bonuses.
int32_t max_health(int32_t vitality, const EquipmentMap& equipment);

// Sum of the armour of every equipped item.
int32_t total_armor(const EquipmentMap& equipment);

// Strength plus both hands' flat bonuses; both hands' dice (main hand first), then a strength die from
// strength 5 upwards.
AttackStats attack_stats(int32_t strength, const EquipmentMap& equipment);

// " + {count}d{sides}" per pair, in order; empty for no dice.
std::string dice_suffix(const Dice& dice);

// The mean total of `count` dice with `sides` faces each.
float average_roll(int32_t count, int32_t sides);

// Seconds per attack with a weapon of this hand kind (tools have none).
float hand_attack_speed(std::optional<HandKind> hand);

// Seconds per attack of the main hand; bare hands (or an unknown item) are quicker than a tool.
float weapon_attack_speed(const EquipmentMap& equipment);

Stats stats_for(int32_t strength, int32_t vitality, const EquipmentMap& equipment);

// Icon of the main-hand item, "Fist01" for an empty hand or an unknown item.
std::string_view main_hand_weapon_image(const EquipmentMap& equipment);

}  // namespace game
