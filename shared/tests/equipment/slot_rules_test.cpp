/*
 * Checks which slots an item may go in, first for the item alone, then for a class, then against
 * what is already worn, and last the order of goods at a vendor. The rules build on each other:
 * the class narrows or widens the item's own slots, and choosing a free slot also respects
 * occupied slots and a two-handed main hand. Items, classes and equipment keys are plain strings,
 * matched exactly, and unknown ones get a defined answer instead of an error.
 */
#include "equipment/slot_rules.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

using Slots = std::optional<std::vector<EquipSlot>>;
using enum EquipSlot;

// No slots at all: the name is not an equippable item, whatever the class.
const Slots NONE = std::nullopt;
// The item is equippable, but this class may not wear or wield it. Keeping this apart from NONE
// lets a caller tell the two refusals from each other.
const Slots EMPTY = std::vector<EquipSlot>{};

TEST(ValidEquipmentSlots, OnlyEquippableItemsHaveSlots) {
    EXPECT_EQ(valid_equipment_slots("Bread"), NONE);
    EXPECT_EQ(valid_equipment_slots("House_Deed"), NONE);
    EXPECT_EQ(valid_equipment_slots("Not_An_Item"), NONE);
    EXPECT_EQ(valid_equipment_slots("Pickaxe_01"), Slots({MainHand}));
    EXPECT_EQ(valid_equipment_slots("Shield_08"), Slots({OffHand}));
    EXPECT_EQ(valid_equipment_slots("Cloak_04"), Slots({Back}));
    EXPECT_EQ(valid_equipment_slots("Leather_Wrists_12"), Slots({Wrists}));
}

// Read a row across to see one item under three classes. A priest gets cloth, cloaks, staves, axes
// and pickaxes, a rogue adds leather, studded gear and daggers but loses staves, and a warrior is
// refused nothing that is equippable here. Only the rogue gains a slot, the off hand for a dagger.
TEST(ValidEquipmentSlotsFor, ClassRulesTable) {
    struct Row {
        const char* item;
        Slots warrior, rogue, priest;
    };
    const std::vector<Row> rows = {
        {"Pickaxe_01", Slots({MainHand}), Slots({MainHand}), Slots({MainHand})},
        {"Axe_01", Slots({MainHand}), Slots({MainHand}), Slots({MainHand})},
        {"Cloth_Chest_08", Slots({Chest}), Slots({Chest}), Slots({Chest})},
        {"Cloak_12", Slots({Back}), Slots({Back}), Slots({Back})},
        {"Leather_Head_04", Slots({Head}), Slots({Head}), EMPTY},
        {"Studded_Hands_16", Slots({Hands}), Slots({Hands}), EMPTY},
        {"Chain_Feet_04", Slots({Feet}), EMPTY, EMPTY},
        {"Splint_Legs_08", Slots({Legs}), EMPTY, EMPTY},
        {"Plate_Chest_04", Slots({Chest}), EMPTY, EMPTY},
        {"Sword_04", Slots({MainHand}), EMPTY, EMPTY},
        {"Shield_20", Slots({OffHand}), EMPTY, EMPTY},
        {"Dagger_08", Slots({MainHand}), Slots({MainHand, OffHand}), EMPTY},
        {"Staff_16", Slots({MainHand}), EMPTY, Slots({MainHand})},
        {"Bread", NONE, NONE, NONE},
        {"Nothing", NONE, NONE, NONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        EXPECT_EQ(valid_equipment_slots_for(row.item, "Warrior"), row.warrior);
        EXPECT_EQ(valid_equipment_slots_for(row.item, "Rogue"), row.rogue);
        EXPECT_EQ(valid_equipment_slots_for(row.item, "Priest"), row.priest);
    }
}

TEST(ValidEquipmentSlotsFor, ClassTextsAreExact) {
    // An unknown class is no Warrior, Rogue or Priest: cloth passes, leather and swords do not, a dagger
    // keeps its own slot.
    EXPECT_EQ(valid_equipment_slots_for("Cloth_Head_04", "warrior"), Slots({Head}));
    // The armour and sword rules name the classes that pass, so a misspelt class ends up refused
    // rather than treated as a warrior.
    EXPECT_EQ(valid_equipment_slots_for("Leather_Head_04", "warrior"), EMPTY);
    EXPECT_EQ(valid_equipment_slots_for("Sword_04", "WARRIOR"), EMPTY);
    EXPECT_EQ(valid_equipment_slots_for("Dagger_04", "Mage"), Slots({MainHand}));
}

TEST(CanEquipInSlot, FollowsTheClassSlots) {
    EXPECT_TRUE(can_equip_in_slot("Dagger_04", "Rogue", OffHand));
    // The off hand for a dagger comes from the class: the same item and slot pass for a rogue just
    // above.
    EXPECT_FALSE(can_equip_in_slot("Dagger_04", "Warrior", OffHand));
    EXPECT_TRUE(can_equip_in_slot("Staff_04", "Priest", MainHand));
    EXPECT_FALSE(can_equip_in_slot("Plate_Chest_04", "Rogue", Chest));
    // An item without slots gives plain false here; the difference between NONE and EMPTY is lost
    // in this answer.
    EXPECT_FALSE(can_equip_in_slot("Bread", "Warrior", MainHand));
    EXPECT_FALSE(can_equip_in_slot("Sword_04", "Warrior", OffHand));
}

TEST(OffhandBlocked, OnlyByAKnownTwoHandedMainHand) {
    EXPECT_FALSE(offhand_blocked({}));
    EXPECT_TRUE(offhand_blocked({{"MainHand", "Staff_04"}}));
    EXPECT_FALSE(offhand_blocked({{"MainHand", "Sword_04"}}));
    // A staff blocks the off hand only from the main hand, not when it is listed under OffHand
    // itself.
    EXPECT_FALSE(offhand_blocked({{"OffHand", "Staff_04"}}));
    // Item names are case-sensitive, so this one is unknown, and an unknown main hand blocks
    // nothing.
    EXPECT_FALSE(offhand_blocked({{"MainHand", "staff_04"}}));
}

// The preferred slot is tried first but is only a wish: if it is taken or not allowed, another
// allowed free slot is used, and nullopt comes back when none is left. A rogue who prefers the off
// hand for Dagger_08 while Dagger_04 is there gets the main hand instead.
TEST(EmptyEquipmentSlot, ChoosesAFreeAllowedSlot) {
    struct Row {
        const char* what;
        // A slot counts as taken as soon as its key is present, even if the item in it is unknown.
        EquipmentMap equipment;
        const char* item;
        const char* class_;
        std::optional<EquipSlot> preferred;
        // Nullopt covers several cases alike: slots full, off hand blocked, class refused, or item
        // not equippable.
        std::optional<EquipSlot> expected;
    };
    const std::vector<Row> rows = {
        {"free main hand", {}, "Dagger_04", "Rogue", std::nullopt, MainHand},
        {"rogue dagger falls to off hand",
         {{"MainHand", "Sword_04"}},
         "Dagger_04",
         "Rogue",
         std::nullopt,
         OffHand},
        {"preferred free slot wins", {}, "Dagger_04", "Rogue", OffHand, OffHand},
        {"occupied preferred passed over",
         {{"OffHand", "Dagger_04"}},
         "Dagger_08",
         "Rogue",
         OffHand,
         MainHand},
        {"disallowed preferred ignored", {}, "Dagger_04", "Warrior", OffHand, MainHand},
        {"two-handed main hand blocks off hand",
         {{"MainHand", "Staff_04"}},
         "Shield_04",
         "Warrior",
         std::nullopt,
         std::nullopt},
        {"blocked off hand also when preferred",
         {{"MainHand", "Staff_04"}},
         "Dagger_04",
         "Rogue",
         OffHand,
         std::nullopt},
        {"every slot taken",
         {{"Head", "Cloth_Head_04"}},
         "Cloth_Head_08",
         "Priest",
         std::nullopt,
         std::nullopt},
        {"taken by an unknown item still counts",
         {{"Head", "Old_Hat"}},
         "Cloth_Head_08",
         "Priest",
         Head,
         std::nullopt},
        {"class may not use it", {}, "Plate_Head_04", "Rogue", std::nullopt, std::nullopt},
        {"not equippable", {}, "Bread", "Warrior", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(empty_equipment_slot(row.equipment, row.item, row.class_, row.preferred), row.expected)
            << row.what;
    }
}

// Gear sorts at 10 plus the position of its slot: MainHand is 0 and gives 10, Chest is 4 and gives
// 14, Back is 11 and gives 21. Moving a slot in the enum would therefore move its goods as well.
// Bread comes first at 1, the other goods share 2, and names that match no item go to the end at
// 999.
TEST(VendorSortOrder, BreadThenGoodsThenGearBySlot) {
    struct Row {
        const char* item;
        int32_t order;
    };
    const std::vector<Row> rows = {
        {"Bread", 1},
        {"Cheese", 2},
        {"House_Deed", 2},
        {"GoldCoin", 2},
        {"Stone_01", 2},
        {"Pickaxe_01", 10},
        {"Sword_04", 10},
        {"Shield_04", 11},
        {"Cloth_Head_04", 12},
        {"Plate_Chest_20", 14},
        {"Leather_Legs_08", 15},
        {"Chain_Feet_12", 16},
        {"Splint_Wrists_16", 17},
        {"Studded_Hands_20", 18},
        {"Cloak_04", 21},
        {"Copper Coin", 999},
        {"", 999},
    };
    for (const Row& row : rows) EXPECT_EQ(vendor_sort_order(row.item), row.order) << row.item;
}

}  // namespace
}  // namespace game
