/*
 * Derives health, armor, damage and attack speed from strength, vitality and worn items. The
 * helpers add up in 64 bits, and each public total is narrowed once, at its end. stats_for gathers
 * the separate rules into one Stats and computes damage per second from their results.
 */
#include "equipment/stat_rules.h"

#include <fmt/format.h>

#include "config/saturate.h"
#include "items/item_table.h"

namespace game {

namespace {

constexpr float BARE_HANDS_ATTACK_SPEED = 2.0f;

// Sums and products of the rules are figured in 64 bits: strength, vitality and the size of an equipment
// map come from the server, and the shown result saturates instead of wrapping.
template <typename Field>
int64_t sum_over_equipped(const EquipmentMap& equipment, Field field) {
    int64_t total = 0;
    for (const auto& [slot_key, item_name] : equipment) {
        // Unknown item names add nothing. The slot key is not checked, so an item counts whatever
        // key it is stored under.
        if (const ItemDef* def = item_by_name(item_name)) total += def->*field;
    }
    return total;
}

// The hand's flat bonus; its dice join the list.
int64_t add_hand(Dice& dice, const ItemDef* def) {
    if (def == nullptr) return 0;
    if (def->dice_count >= 1) dice.emplace_back(def->dice_count, def->dice_sides);
    return def->damage_bonus;
}

}  // namespace

int32_t max_health_bonus(const EquipmentMap& equipment) {
    return saturate_i32(sum_over_equipped(equipment, &ItemDef::health_bonus));
}

int32_t max_health(int32_t vitality, const EquipmentMap& equipment) {
    // Vitality is widened before the multiplication, which could overflow 32 bits. Vitality 12
    // with a bonus of 30 gives 150.
    return saturate_i32(int64_t{vitality} * 10 + sum_over_equipped(equipment, &ItemDef::health_bonus));
}

int32_t total_armor(const EquipmentMap& equipment) {
    return saturate_i32(sum_over_equipped(equipment, &ItemDef::armor));
}

AttackStats attack_stats(int32_t strength, const EquipmentMap& equipment) {
    AttackStats stats;
    int64_t base = strength;
    base += add_hand(stats.dice, equipped_item(equipment, EquipSlot::MainHand));
    base += add_hand(stats.dice, equipped_item(equipment, EquipSlot::OffHand));
    stats.base_damage = saturate_i32(base);
    // Strength counts twice: in full as base damage, and as one d4 per five points. Strength 12
    // adds 12 and 2d4; below 5 the division would give zero dice, so none are listed.
    if (strength > 4) stats.dice.emplace_back(strength / 5, 4);
    return stats;
}

std::string dice_suffix(const Dice& dice) {
    std::string text;
    // Every term starts with its own plus sign, so the text can follow a base value directly: " +
    // 1d6 + 2d4". No dice give an empty text.
    for (const auto& [count, sides] : dice)
        fmt::format_to(std::back_inserter(text), " + {}d{}", count, sides);
    return text;
}

float average_roll(int32_t count, int32_t sides) {
    // One die averages (sides + 1) / 2, so 2d6 gives 7 * 2 * 0.5 = 7. Widening keeps the + 1 from
    // overflowing at the largest int32_t.
    return static_cast<float>(int64_t{sides} + 1) * static_cast<float>(count) * 0.5f;
}

float hand_attack_speed(std::optional<HandKind> hand) {
    if (hand == HandKind::Staff) return 4.0f;
    if (hand == HandKind::Dagger) return 1.5f;
    // Also the answer for a main-hand item with no hand kind, which is thus slower than bare hands
    // at 2.0.
    return 2.5f;
}

float weapon_attack_speed(const EquipmentMap& equipment) {
    const ItemDef* main_hand = equipped_item(equipment, EquipSlot::MainHand);
    return main_hand == nullptr ? BARE_HANDS_ATTACK_SPEED : hand_attack_speed(main_hand->hand_kind);
}

Stats stats_for(int32_t strength, int32_t vitality, const EquipmentMap& equipment) {
    AttackStats attack = attack_stats(strength, equipment);
    float average = 0.0f;
    for (const auto& [count, sides] : attack.dice) average += average_roll(count, sides);
    Stats stats;
    stats.strength = strength;
    stats.vitality = vitality;
    stats.armor = total_armor(equipment);
    stats.base_damage = attack.base_damage;
    // Moves the dice out of attack, so the average above must be taken first.
    stats.dice = std::move(attack.dice);
    stats.max_health = max_health(vitality, equipment);
    // Strength 10 with nothing worn has base 10 and 2d4, averaging 5: (5 + 10) / 2.0 = 7.5.
    stats.dps = (average + static_cast<float>(stats.base_damage)) / weapon_attack_speed(equipment);
    return stats;
}

std::string_view main_hand_weapon_image(const EquipmentMap& equipment) {
    const ItemDef* main_hand = equipped_item(equipment, EquipSlot::MainHand);
    // An unknown item name in the main hand shows the fist too, as equipped_item gives nullptr for
    // it.
    return main_hand == nullptr ? std::string_view("Fist01") : std::string_view(main_hand->icon);
}

}  // namespace game
