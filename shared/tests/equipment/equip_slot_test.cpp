/*
 * Pins the order, keys and labels of the equipment slots, and checks that a key leads back to its
 * slot while near misses lead nowhere.
 */
#include "equipment/equip_slot.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(EquipSlot, KeysAndLabelsInWireOrder) {
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"MainHand", "Main Hand"}, {"OffHand", "Off Hand"}, {"Head", "Head"},        {"Neck", "Neck"},
        {"Chest", "Chest"},        {"Legs", "Legs"},        {"Feet", "Feet"},        {"Wrists", "Wrists"},
        {"Hands", "Hands"},        {"Finger1", "Finger 1"}, {"Finger2", "Finger 2"}, {"Back", "Back"},
    };
    // ASSERT, not EXPECT: the loop indexes ALL_EQUIP_SLOTS by the expected size, so a shorter list
    // must stop the test here.
    ASSERT_EQ(ALL_EQUIP_SLOTS.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const EquipSlot slot = ALL_EQUIP_SLOTS[i];
        // The enum value is the position in the list, so moving a slot changes its number.
        EXPECT_EQ(static_cast<std::size_t>(slot), i);
        EXPECT_EQ(equip_slot_key(slot), expected[i].first);
        EXPECT_EQ(equip_slot_label(slot), expected[i].second);
        EXPECT_EQ(equip_slot_from_key(expected[i].first), slot);
    }
}

TEST(EquipSlot, FromKeyRejectsEverythingButExactKeys) {
    // Case, spaces and labels all count: "Main Hand" and "Finger 1" are labels, not keys.
    for (const char* text : {"Finger", "mainhand", "Main Hand", "", "Finger 1", "Back "}) {
        EXPECT_EQ(equip_slot_from_key(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace game
