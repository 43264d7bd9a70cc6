/*
 * Checks the damage text, damage roll and loot of each mob kind in MOB_CASES, one table of
 * expected values. Random numbers come from a generator passed in, so one test scripts the draws
 * and another uses a fixed seed.
 */
#include "items/mob_rules.h"

#include <gtest/gtest.h>

#include "common/test_generators.h"
#include "items/item_table.h"

namespace game {
namespace {

// The lowest and highest rolls are inclusive: base plus 1 and base plus the die's size.
struct MobCase {
    MobKind kind;
    const char* damage_text;
    int32_t lowest;
    int32_t highest;
    int32_t loot_min;
    int32_t loot_max;
    float chance;
};

const MobCase MOB_CASES[] = {
    {MobKind::Skeleton, "1 + 1d4", 2, 5, 1, 2, 0.4f},
    {MobKind::Goblin, "2 + 1d5", 3, 7, 1, 3, 0.5f},
    {MobKind::Orc, "4 + 1d5", 5, 9, 2, 6, 0.65f},
    {MobKind::Ghoul, "5 + 1d8", 6, 13, 3, 8, 0.75f},
    {MobKind::Troll, "7 + 1d10", 8, 17, 4, 9, 0.8f},
    {MobKind::Golem, "8 + 1d12", 9, 20, 5, 12, 0.9f},
    {MobKind::Banshee, "10 + 1d14", 11, 24, 5, 13, 0.9f},
    {MobKind::ShadowStalker, "11 + 1d16", 12, 27, 6, 15, 0.95f},
    {MobKind::Minotaur, "13 + 1d18", 14, 31, 7, 17, 0.95f},
    {MobKind::DeathKnight, "14 + 1d20", 15, 34, 8, 20, 1.0f},
    {MobKind::FrostGiant, "16 + 1d22", 17, 38, 9, 22, 1.0f},
    {MobKind::Lich, "17 + 1d24", 18, 41, 10, 25, 1.0f},
};

TEST(MobRules, DamageTextAndLootFollowTheKindTable) {
    for (const MobCase& c : MOB_CASES) {
        SCOPED_TRACE(c.damage_text);
        EXPECT_EQ(damage_text(c.kind), c.damage_text);
        const std::vector<LootEntry> drops = loot(c.kind);
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0], (LootEntry{"Copper Coin", c.loot_min, c.loot_max, c.chance}));
    }
}

TEST(MobRules, DamageIsBasePlusOneDrawFromOneToDie) {
    for (const MobCase& c : MOB_CASES) {
        SCOPED_TRACE(c.damage_text);
        // For the Skeleton this is 5 - 2 + 1 = 4, the die in "1 + 1d4".
        const int32_t die = c.highest - c.lowest + 1;
        // Scripting the draws 1 and then the die's size reaches both ends of the range. The
        // recorded ranges prove that a call makes one draw, from 1 to the die's size.
        test::ScriptedGenerator generator{{1, die}, {}};
        EXPECT_EQ(damage(c.kind, generator), c.lowest);
        EXPECT_EQ(damage(c.kind, generator), c.highest);
        const std::vector<std::pair<int32_t, int32_t>> one_draw_each{{1, die}, {1, die}};
        EXPECT_EQ(generator.ranges, one_draw_each);
    }
}

TEST(MobRules, SeededRollsStayInTheDamageRange) {
    // The fixed seed makes failures repeatable. Entries 0 and 11 have the smallest and largest
    // dice.
    test::SeededGenerator generator(7);
    for (const MobCase& c : {MOB_CASES[0], MOB_CASES[11]}) {
        for (int i = 0; i < 500; ++i) {
            const int32_t roll = damage(c.kind, generator);
            EXPECT_GE(roll, c.lowest);
            EXPECT_LE(roll, c.highest);
        }
    }
}

// An inventory answers this name with UnknownItem, so the drop cannot be stored as a stack.
TEST(MobRules, CopperCoinDropIsNotAnItem) {
    EXPECT_EQ(item_by_name(loot(MobKind::Skeleton)[0].item_name), nullptr);
}

}  // namespace
}  // namespace game
