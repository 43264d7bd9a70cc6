/*
 * Checks the numbers derived from strength, vitality and equipment: health, armour, damage, attack
 * speed and dps. stats_for combines the single rules tested before it into one Stats value, so a
 * change in one of them shows up there too. Unknown item names add nothing, and results that would
 * leave the int32 range stop at its ends.
 */
#include "equipment/stat_rules.h"

#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(MaxHealth, VitalityTimesTenPlusBonusesOfKnownItems) {
    EXPECT_EQ(max_health(5, {}), 50);
    EXPECT_EQ(max_health(5, {{"MainHand", "Sword_04"}, {"Head", "Unknown_Hat"}}), 50);
    // Even the strongest-looking known item gives no bonus, so health here is vitality times ten
    // alone.
    EXPECT_EQ(max_health_bonus({{"Chest", "Plate_Chest_20"}}), 0);
    EXPECT_EQ(max_health(0, {}), 0);
}

TEST(TotalArmor, SumsEveryKnownItemWhateverItsSlotKey) {
    EXPECT_EQ(total_armor({}), 0);
    EXPECT_EQ(total_armor({{"Chest", "Plate_Chest_20"}, {"OffHand", "Shield_04"}, {"Back", "Cloak_08"}}),
              120 + 32 + 8);
    EXPECT_EQ(total_armor({{"Head", "Cloth_Head_04"}, {"Legs", "No_Such_Legs"}}), 2);
    // The slot key is not checked for armour, unlike for attacks, where only the two hands count.
    EXPECT_EQ(total_armor({{"Whatever", "Cloth_Head_04"}}), 2);
}

// Base damage is strength plus the flat damage of both hands. The dice list main hand, off hand,
// then one d4 for every full 5 strength. Strength 12 with Sword_08 gives 12 + 12 = 24 and 4d4 +
// 2d4; strength 4 adds no die, not even an empty entry.
TEST(AttackStats, HandsThenStrengthDie) {
    struct Row {
        int32_t strength;
        EquipmentMap equipment;
        AttackStats expected;
    };
    const std::vector<Row> rows = {
        {5, {}, {5, {{1, 4}}}},
        {4, {}, {4, {}}},
        {10, {}, {10, {{2, 4}}}},
        {12, {{"MainHand", "Sword_08"}}, {24, {{4, 4}, {2, 4}}}},
        {0, {{"MainHand", "Dagger_04"}, {"OffHand", "Dagger_08"}}, {0, {{2, 4}, {4, 4}}}},
        {5, {{"MainHand", "Staff_20"}, {"OffHand", "Shield_04"}}, {35, {{10, 4}, {1, 4}}}},
        {3, {{"OffHand", "Pickaxe_01"}}, {6, {{1, 4}}}},
        {7, {{"MainHand", "Not_An_Item"}, {"Head", "Sword_20"}}, {7, {{1, 4}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strength);
        EXPECT_EQ(attack_stats(row.strength, row.equipment), row.expected);
    }
}

TEST(DiceSuffix, ConcatenatesEveryPair) {
    EXPECT_EQ(dice_suffix({}), "");
    EXPECT_EQ(dice_suffix({{1, 4}}), " + 1d4");
    EXPECT_EQ(dice_suffix({{2, 4}, {1, 4}}), " + 2d4 + 1d4");
}

// The main hand alone sets the pace, in seconds per attack; without a known item there it is 2.0,
// even with a dagger in the off hand.
TEST(WeaponAttackSpeed, ByMainHandKind) {
    struct Row {
        EquipmentMap equipment;
        float seconds;
    };
    const std::vector<Row> rows = {
        {{}, 2.0f},
        {{{"OffHand", "Dagger_04"}}, 2.0f},
        {{{"MainHand", "Unknown"}}, 2.0f},
        {{{"MainHand", "Pickaxe_01"}}, 2.5f},
        {{{"MainHand", "Sword_12"}}, 2.5f},
        {{{"MainHand", "Dagger_04"}}, 1.5f},
        {{{"MainHand", "Staff_08"}}, 4.0f},
    };
    for (const Row& row : rows) EXPECT_EQ(weapon_attack_speed(row.equipment), row.seconds);
}

TEST(StatsFor, CombinesArmourAttackHealthAndDps) {
    const Stats bare = stats_for(5, 5, {});
    // One d4 averages 2.5, so the dps is (2.5 + 5) / 2.0 = 3.75.
    EXPECT_EQ(bare, (Stats{5, 5, 0, 5, {{1, 4}}, 50, 3.75f}));

    // Sword_08: 12 + 4d4; strength 12 adds 2d4. avg = 10 + 5 = 15, dps = (15 + 24) / 2.5.
    const Stats armed = stats_for(12, 3, {{"MainHand", "Sword_08"}, {"Chest", "Chain_Chest_08"}});
    EXPECT_EQ(armed, (Stats{12, 3, 32, 24, {{4, 4}, {2, 4}}, 30, 39.0f / 2.5f}));
}

TEST(MainHandWeaponImage, IconOrFist) {
    EXPECT_EQ(main_hand_weapon_image({}), "Fist01");
    EXPECT_EQ(main_hand_weapon_image({{"MainHand", "Sword_20"}}), "sword_20");
    // The lower-case icon name is not an item name, so it falls back to the fist.
    EXPECT_EQ(main_hand_weapon_image({{"MainHand", "sword_20"}}), "Fist01");
    EXPECT_EQ(main_hand_weapon_image({{"OffHand", "Dagger_04"}}), "Fist01");
}

// Strength and vitality from the server may be anything an i32 holds: shown results saturate.
TEST(StatRules, ExtremeStrengthAndVitalitySaturate) {
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    const EquipmentMap armed{{"MainHand", "Sword_20"}, {"OffHand", "Shield_20"}, {"Chest", "Plate_Chest_20"}};
    struct Row {
        int32_t strength;
        int32_t vitality;
        int32_t base_damage;
        int32_t max_health;
    };
    // Sword_20 adds 30 flat damage. MAX - 10 + 30 would pass the top by 20 and stops at MAX, while
    // MIN + 30 fits and stays exact. 214,748,364 is the largest vitality whose tenfold still fits,
    // 7 below MAX.
    const Row rows[] = {
        {MAX, MAX, MAX, MAX},
        {MIN, MIN, MIN + 30, MIN},
        {MAX - 10, 214'748'364, MAX, 2'147'483'640},
        {0, 0, 30, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strength);
        const Stats stats = stats_for(row.strength, row.vitality, armed);
        EXPECT_EQ(stats.base_damage, row.base_damage);
        EXPECT_EQ(stats.max_health, row.max_health);
        EXPECT_EQ(stats.armor, 120 + 160);
        EXPECT_EQ(max_health(row.vitality, armed), row.max_health);
    }
    // The average is count * (sides + 1) / 2, so 4d4 gives 10. The one is added in 64 bits because
    // MAX + 1 does not fit in an int32.
    EXPECT_EQ(average_roll(MAX, MAX), static_cast<float>(int64_t{MAX} + 1) * static_cast<float>(MAX) * 0.5f);
    EXPECT_EQ(average_roll(1, MIN), static_cast<float>(MIN + 1) * 0.5f);
}

}  // namespace
}  // namespace game
