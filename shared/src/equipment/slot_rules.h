#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "equipment/equip_slot.h"
#include "equipment/equipment_map.h"

namespace game {

// Classes are plain texts compared exactly: "Warrior", "Rogue", "Priest".

// The main-hand item exists and takes both hands.
bool offhand_blocked(const EquipmentMap& equipment);

// Slots an equippable item fits, ignoring class; none for unknown or unequippable items.
std::optional<std::vector<EquipSlot>> valid_equipment_slots(std::string_view item_name);

// Slots a class may put the item in: none for unknown or unequippable items, an empty list when the class
// may not use it at all.
std::optional<std::vector<EquipSlot>> valid_equipment_slots_for(std::string_view item_name,
                                                                std::string_view class_);

bool can_equip_in_slot(std::string_view item_name, std::string_view class_, EquipSlot slot);

// The free slot an item should go to: the preferred one when it is allowed and free, else the first free
// allowed slot.
std::optional<EquipSlot> empty_equipment_slot(const EquipmentMap& equipment, std::string_view item_name,
                                              std::string_view class_, std::optional<EquipSlot> preferred);

// Sort key of an item in vendor lists: Bread first, other goods next, gear by slot, unknown names last.
int32_t vendor_sort_order(std::string_view item_name);

}  // namespace game
