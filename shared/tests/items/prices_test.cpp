/*
 * Checks what items are worth and which gear can drop. Gear prices start from a base per tier, the
 * same number dagger_price gives, and scale it by the kind of piece; other names have fixed buy
 * prices or retired values. item_sell_anchor chooses among these sources, and drop_pool picks gear
 * by level from the item table.
 */
#include "items/prices.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "items/item_table.h"

namespace game {
namespace {

int64_t price_of(const char* name) {
    const ItemDef* def = item_by_name(name);
    // ASSERT needs a function returning void, so this records the failure and goes on; the -1 then
    // avoids reading through null and matches no expected price.
    EXPECT_NE(def, nullptr) << name;
    return def == nullptr ? -1 : vendor_price(*def);
}

TEST(VendorPrice, WeaponsShieldsAndCloaksPerTier) {
    struct Row {
        int level;
        int64_t sword, shield, staff, dagger, cloak;
    };
    // The dagger and cloak columns are the tier's base. A sword costs 1.5 times that, a staff
    // twice, and a shield 8/3 rounded down: 10 gives 26.67 and so 26, where armour would round up.
    const std::vector<Row> rows = {
        {4, 15, 26, 20, 10, 10},
        {8, 150, 266, 200, 100, 100},
        {12, 750, 1333, 1000, 500, 500},
        {16, 3750, 6666, 5000, 2500, 2500},
        {20, 22500, 40000, 30000, 15000, 15000},
    };
    for (const Row& row : rows) {
        const auto key = [&](const char* word) {
            return std::string(word) + (row.level < 10 ? "_0" : "_") + std::to_string(row.level);
        };
        SCOPED_TRACE(row.level);
        EXPECT_EQ(price_of(key("Sword").c_str()), row.sword);
        EXPECT_EQ(price_of(key("Shield").c_str()), row.shield);
        EXPECT_EQ(price_of(key("Staff").c_str()), row.staff);
        EXPECT_EQ(price_of(key("Dagger").c_str()), row.dagger);
        EXPECT_EQ(price_of(key("Cloak").c_str()), row.cloak);
    }
}

TEST(VendorPrice, ArmourRoundsBaseTimesFactorOverSixHalfUp) {
    struct Row {
        const char* name;
        int64_t price;
    };
    // The product comes before the division. For Chain_Hands_16, rounding 2500 / 6 to 417 first
    // would give 2085 instead of 2083.
    const std::vector<Row> rows = {
        {"Cloth_Head_04", 2},       // 10 * 1 / 6 = 1.67
        {"Cloth_Chest_04", 5},      // 10 * 3 / 6 = 5
        {"Leather_Head_04", 5},     // 10 * 3 / 6 = 5
        {"Cloth_Legs_04", 3},       // 10 * 2 / 6 = 3.33
        {"Studded_Chest_08", 100},  // 100 * 6 / 6
        {"Splint_Chest_12", 750},   // 500 * 9 / 6 = 750
        {"Chain_Hands_16", 2083},   // 2500 * 5 / 6 = 2083.3
        {"Splint_Feet_16", 2917},   // 2500 * 7 / 6 = 2916.7
        {"Plate_Chest_20", 30000},  // 15000 * 12 / 6
    };
    for (const Row& row : rows) EXPECT_EQ(price_of(row.name), row.price) << row.name;
}

TEST(VendorPrice, ItemsOffTheTierLevelsCostNothing) {
    for (const ItemDef& def : all_items().first(10)) EXPECT_EQ(vendor_price(def), 0) << def.name;
    // A copy is changed because the table's entries are shared and constant.
    ItemDef odd = *item_by_name("Sword_04");
    odd.item_level = 5;
    EXPECT_EQ(vendor_price(odd), 0);
}

TEST(DaggerPrice, IsTheTierBaseOfALevel) {
    EXPECT_EQ(dagger_price(4), 10);
    EXPECT_EQ(dagger_price(16), 2500);
    EXPECT_EQ(dagger_price(20), 15000);
    for (int level : {0, 7, 21, -4}) EXPECT_EQ(dagger_price(level), 0) << level;
}

TEST(FixedPrices, BuyPricesAndRetiredValuesMatchExactNames) {
    EXPECT_EQ(base_buy_price("Bread"), 1);
    EXPECT_EQ(base_buy_price("Cheese"), 3);
    EXPECT_EQ(base_buy_price("Axe_01"), 20);
    EXPECT_EQ(base_buy_price("Log_01"), 8);
    EXPECT_EQ(base_buy_price("GoldCoin"), std::nullopt);
    EXPECT_EQ(base_buy_price("bread"), std::nullopt);

    // The results 10, 100 and 500 equal the dagger prices at levels 4, 8 and 12.
    EXPECT_EQ(retired_value("Sword_Wood_01"), 10);
    EXPECT_EQ(retired_value("Bracers_Copper_01"), 10);
    EXPECT_EQ(retired_value("Legs_Iron_01"), 100);
    EXPECT_EQ(retired_value("Shield_Steel_01"), 500);
    EXPECT_EQ(retired_value("Sword_04"), std::nullopt);
    EXPECT_EQ(retired_value("sword_steel_01"), std::nullopt);
}

TEST(ItemSellAnchor, PicksTheRightPriceSource) {
    struct Row {
        const char* name;
        std::optional<int64_t> anchor;
    };
    // No value and 0 differ: House_Deed is a known item worth 0, while an unknown name has no
    // anchor. GoldCoin has none either, although it is in the table. Bread gets its buy price of
    // 1, since its vendor price is 0.
    const std::vector<Row> rows = {
        {"GoldCoin", std::nullopt},
        {"House_Deed", 0},
        {"Bread", 1},
        {"Pickaxe_01", 20},
        {"Sword_Steel_01", 500},
        {"Sword_04", 15},
        {"Plate_Chest_20", 30000},
        {"Copper Coin", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(item_sell_anchor(row.name), row.anchor) << row.name;
}

TEST(DropPool, KeepsPricedGearBelowTheLimitInTableOrder) {
    struct Row {
        int32_t limit;
        std::size_t size;
        const char* first;
        const char* last;
    };
    // Every tier whose level is below the limit contributes its 41 pieces.
    const std::vector<Row> rows = {
        {5, 41, "Cloth_Head_04", "Staff_04"},   {9, 82, "Cloth_Head_04", "Staff_08"},
        {12, 82, "Cloth_Head_04", "Staff_08"},  {13, 123, "Cloth_Head_04", "Staff_12"},
        {21, 205, "Cloth_Head_04", "Staff_20"}, {1000, 205, "Cloth_Head_04", "Staff_20"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.limit);
        const std::vector<const ItemDef*> pool = drop_pool(row.limit);
        // The size must hold before front and back are used, as both are undefined on an empty
        // vector.
        ASSERT_EQ(pool.size(), row.size);
        EXPECT_EQ(pool.front()->name, row.first);
        EXPECT_EQ(pool.back()->name, row.last);
        // Rising addresses within the one table show table order and rule out duplicates.
        for (std::size_t i = 1; i < pool.size(); ++i) EXPECT_LT(pool[i - 1], pool[i]);
    }
    for (int32_t limit : {4, 1, 0, -3}) EXPECT_TRUE(drop_pool(limit).empty()) << limit;
}

}  // namespace
}  // namespace game
