/*
 * Pins down the contents and order of the item table: ten fixed items, then generated gear in five
 * tiers. The tests reach it by name through item_by_name and by position through all_items, and
 * expect both to lead to the same ItemDef objects. Expected rows are written out by hand, so a
 * changed value, name or position in the table has to be changed here too. Index 10, where gear
 * begins, is used by more than one test.
 */
#include "items/item_table.h"

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ItemTable, LookupIsExactAndAnswersNothingForOtherTexts) {
    const ItemDef* bread = item_by_name("Bread");
    // ASSERT ends the test here on a null pointer; EXPECT would carry on and read through it.
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(bread->max_stack, 20);

    // These differ from real names by case, a missing zero or a trailing space, and each must
    // miss. "Copper Coin" is the name that mob loot uses, and it has no entry in the table.
    for (const char* name : {"", "bread", "BREAD", "Copper Coin", "Sword_4", "Sword_04 ", "sword_04"}) {
        EXPECT_EQ(item_by_name(name), nullptr) << name;
    }

    const ItemDef* sword = item_by_name("Sword_04");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->damage_bonus, 6);
    EXPECT_EQ(sword->dice_count, 2);
    EXPECT_EQ(sword->dice_sides, 4);
}

TEST(ItemTable, HoldsFixedItemsThenGearWithUniqueNames) {
    const auto items = all_items();
    // 215 is 10 fixed items plus 5 tiers of 41 pieces. The entries at index 10 and at the back
    // then pin both ends of the gear range.
    ASSERT_EQ(items.size(), 215u);
    EXPECT_EQ(items[10].name, "Cloth_Head_04");
    EXPECT_EQ(items[10].armor, 2);
    EXPECT_EQ(items.back().name, "Staff_20");
    EXPECT_TRUE(items.back().two_handed);

    std::set<std::string> names;
    for (const ItemDef& def : items) {
        names.insert(def.name);
        // Comparing addresses shows that a lookup hands out the table's own entry and not a copy,
        // so pointers to items can be compared to tell whether they are the same item.
        EXPECT_EQ(item_by_name(def.name), &def) << def.name;
        EXPECT_EQ(def.stackable, def.max_stack > 1) << def.name;
    }
    // A repeated name would collapse in the set and leave it smaller than the table.
    EXPECT_EQ(names.size(), items.size());
}

TEST(ItemTable, FixedItemsMatchTheirTable) {
    struct Row {
        const char* name;
        const char* display_name;
        const char* icon;
        std::optional<std::string> slot;
        std::optional<std::string> use_action;
        ItemType type;
        int32_t max_stack;
        int32_t damage_bonus;
        int32_t dice_count;
        std::vector<std::string> description;
    };
    const std::vector<Row> rows = {
        {"Bread",
         "Bread",
         "Bread",
         {},
         "food_buff",
         ItemType::Food,
         20,
         0,
         0,
         {"Restores 2 HP/s for 60s. Buff stops on combat."}},
        {"Cheese",
         "Cheese",
         "Cheese",
         {},
         "food_buff",
         ItemType::Food,
         20,
         0,
         0,
         {"Restores 4 HP/s for 60s. Buff stops on combat."}},
        {"GoldCoin",
         "GoldCoin",
         "GoldCoin",
         {},
         {},
         ItemType::Currency,
         100,
         0,
         0,
         {"Shiny!", "Right-click : convert the stack to copper (1:1)."}},
        {"Pickaxe_01", "Pickaxe", "pickaxe_01", "MainHand", {}, ItemType::Equipment, 1, 3, 1, {}},
        {"Axe_01", "Axe", "axe_01", "MainHand", {}, ItemType::Equipment, 1, 3, 1, {}},
        {"Stone_01", "Stone", "Stone_01", {}, {}, ItemType::Material, 99, 0, 0, {"Mined from boulders."}},
        {"Log_01", "Log", "Log_01", {}, {}, ItemType::Material, 99, 0, 0, {"Chopped from trees."}},
        {"House_Deed",
         "House Deed",
         "HouseDeed",
         {},
         "place_house",
         ItemType::Deed,
         1,
         0,
         0,
         {"Right-click, then click a spot.", "2x3 on grass, next to a road.", "+2 character slots."}},
        {"Chapel_Deed",
         "Chapel Deed",
         "ChapelDeed",
         {},
         "place_house",
         ItemType::Deed,
         1,
         0,
         0,
         {"Right-click, then click a spot.", "4x6 on grass, next to a road.", "No extra character slots."}},
        {"Tavern_Deed",
         "Tavern Deed",
         "TavernDeed",
         {},
         "place_house",
         ItemType::Deed,
         1,
         0,
         0,
         {"Right-click, then click a spot.", "7x4 on grass, next to a road.", "No extra character slots."}},
    };
    const auto items = all_items();
    // Rows are matched by position, not by name, so they must stand in table order. Another fixed
    // item would also move the start of the gear away from index 10.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const ItemDef& def = items[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(def.name, row.name);
        EXPECT_EQ(def.display_name, row.display_name);
        EXPECT_EQ(def.icon, row.icon);
        EXPECT_EQ(def.slot, row.slot);
        EXPECT_EQ(def.use_action, row.use_action);
        EXPECT_EQ(def.item_type, row.type);
        EXPECT_EQ(def.max_stack, row.max_stack);
        EXPECT_EQ(def.damage_bonus, row.damage_bonus);
        EXPECT_EQ(def.dice_count, row.dice_count);
        EXPECT_EQ(def.description, row.description);
        // For the fixed items the numeric value of ItemKind is the index in the table, so the enum
        // and the table have to be reordered together.
        EXPECT_EQ(static_cast<std::size_t>(def.kind), i);
        // Dice sides are 4 even for Bread, whose dice count is 0, so a check for dice has to look
        // at dice_count.
        EXPECT_EQ(def.dice_sides, 4);
        EXPECT_EQ(def.item_level, 0);
        EXPECT_EQ(def.armor, 0);
        EXPECT_FALSE(def.armor_kind.has_value());
        EXPECT_FALSE(def.hand_kind.has_value());
        EXPECT_FALSE(def.two_handed);
    }
}

TEST(ItemTable, GeneratedGearFollowsTheTierTables) {
    struct Row {
        const char* name;
        const char* display_name;
        const char* slot;
        int32_t level;
        int32_t armor;
        int32_t damage_bonus;
        int32_t dice_count;
        // Body armor sets armor_kind, and shields and weapons set hand_kind; a cloak sets neither.
        std::optional<ArmorKind> armor_kind;
        std::optional<HandKind> hand_kind;
        bool two_handed;
    };
    // Values grow in step with the tier, which is the level divided by 4. A sword gains 6 damage
    // bonus and 2 dice per tier, so level 8 gives 12 and 4. A shield gains 32 armor, so level 16
    // gives 128, and a plate chest gains 24, so level 20 gives 120. The dagger has dice but no
    // bonus.
    const std::vector<Row> rows = {
        {"Cloth_Head_04", "Simple Cloth Hood", "Head", 4, 2, 0, 0, ArmorKind::Cloth, {}, false},
        {"Studded_Chest_12",
         "Fine Studded Leather Vest",
         "Chest",
         12,
         36,
         0,
         0,
         ArmorKind::Studded,
         {},
         false},
        {"Chain_Legs_12", "Fine Chainmail Leggings", "Legs", 12, 36, 0, 0, ArmorKind::Chain, {}, false},
        {"Splint_Feet_16",
         "Superior Splint Mail Sabatons",
         "Feet",
         16,
         56,
         0,
         0,
         ArmorKind::Splint,
         {},
         false},
        {"Leather_Wrists_08", "Sturdy Leather Bands", "Wrists", 8, 8, 0, 0, ArmorKind::Leather, {}, false},
        {"Plate_Chest_20", "Masterwork Plate Cuirass", "Chest", 20, 120, 0, 0, ArmorKind::Plate, {}, false},
        {"Plate_Wrists_20",
         "Masterwork Plate Vambraces",
         "Wrists",
         20,
         80,
         0,
         0,
         ArmorKind::Plate,
         {},
         false},
        {"Cloak_04", "Simple Cloak", "Back", 4, 4, 0, 0, {}, {}, false},
        {"Cloak_20", "Masterwork Cloak", "Back", 20, 20, 0, 0, {}, {}, false},
        {"Shield_04", "Simple Shield", "OffHand", 4, 32, 0, 0, {}, HandKind::Shield, false},
        {"Shield_16", "Superior Shield", "OffHand", 16, 128, 0, 0, {}, HandKind::Shield, false},
        {"Sword_08", "Sturdy Sword", "MainHand", 8, 0, 12, 4, {}, HandKind::Sword, false},
        {"Dagger_12", "Fine Dagger", "MainHand", 12, 0, 0, 6, {}, HandKind::Dagger, false},
        {"Staff_04", "Simple Staff", "MainHand", 4, 0, 6, 2, {}, HandKind::Staff, true},
        {"Staff_20", "Masterwork Staff", "MainHand", 20, 0, 30, 10, {}, HandKind::Staff, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ItemDef* def = item_by_name(row.name);
        // ASSERT leaves the whole test, so rows after a missing name are not checked.
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->display_name, row.display_name);
        EXPECT_EQ(def->slot, std::optional<std::string>(row.slot));
        EXPECT_EQ(def->item_level, row.level);
        EXPECT_EQ(def->armor, row.armor);
        EXPECT_EQ(def->damage_bonus, row.damage_bonus);
        EXPECT_EQ(def->dice_count, row.dice_count);
        EXPECT_EQ(def->armor_kind, row.armor_kind);
        EXPECT_EQ(def->hand_kind, row.hand_kind);
        EXPECT_EQ(def->two_handed, row.two_handed);
    }
}

TEST(ItemTable, GeneratedGearSharesCommonFields) {
    const auto items = all_items();
    // The level formula below relies on whole-number division: indexes 10 to 50 give 0 + 1 and
    // level 4, index 51 gives 1 + 1 and level 8, and the last index, 214, gives 4 + 1 and level
    // 20.
    for (std::size_t i = 10; i < items.size(); ++i) {
        const ItemDef& def = items[i];
        SCOPED_TRACE(def.name);
        // A gear icon is the item name in lower case, cloth_head_04 for Cloth_Head_04. Fixed items
        // do not follow this: House_Deed has the icon HouseDeed.
        std::string lower = def.name;
        // std::tolower is undefined for most negative values, which a plain char may hold, hence
        // the cast to unsigned char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(def.icon, lower);
        EXPECT_EQ(def.kind, ItemKind::Gear);
        EXPECT_EQ(def.item_type, ItemType::Equipment);
        EXPECT_EQ(def.max_stack, 1);
        EXPECT_FALSE(def.stackable);
        EXPECT_FALSE(def.use_action.has_value());
        EXPECT_TRUE(def.description.empty());
        EXPECT_EQ(def.health_bonus, 0);
        EXPECT_EQ(def.dice_sides, 4);
        // 41 pieces per tier, tiers in level order.
        EXPECT_EQ(def.item_level, 4 * static_cast<int32_t>((i - 10) / 41 + 1));
    }
}

TEST(ItemTable, ConcurrentFirstUsesSeeOneTable) {
    // The vector has its final size before a thread starts, so each thread writes an element of
    // its own without a lock. Joining puts those writes before the reads.
    std::vector<const ItemDef*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        // The index is captured by value because the loop changes it while threads run; by
        // reference, a thread could write to the wrong element.
        threads.emplace_back([&seen, t] { seen[t] = item_by_name("Staff_20"); });
    }
    for (std::thread& thread : threads) thread.join();
    // One address in all eight results means that the threads share a single table.
    for (const ItemDef* def : seen) EXPECT_EQ(def, &all_items().back());
}

// The texts repeat the enumerator's spelling, so the kind is "TavernDeed" while the item is named
// "Tavern_Deed".
TEST(ItemEnums, NamesAreTheVariantNames) {
    EXPECT_EQ(item_type_name(ItemType::Food), "Food");
    EXPECT_EQ(item_type_name(ItemType::Equipment), "Equipment");
    EXPECT_EQ(item_type_name(ItemType::Deed), "Deed");
    EXPECT_EQ(hand_kind_name(HandKind::Sword), "Sword");
    EXPECT_EQ(hand_kind_name(HandKind::Staff), "Staff");
    EXPECT_EQ(armor_kind_name(ArmorKind::Studded), "Studded");
    EXPECT_EQ(item_kind_name(ItemKind::TavernDeed), "TavernDeed");
}

}  // namespace
}  // namespace game
