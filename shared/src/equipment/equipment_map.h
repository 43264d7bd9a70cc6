#pragma once

#include <string>
#include <unordered_map>

#include "equipment/equip_slot.h"

namespace game {

struct ItemDef;

// What a character wears and holds: EquipSlot key text to item name. A missing key is an empty slot; a
// name that is not in the item table counts as nothing in every rule.
using EquipmentMap = std::unordered_map<std::string, std::string>;

// The table definition of the item in a slot; nullptr when the slot is empty or names no known item.
const ItemDef* equipped_item(const EquipmentMap& equipment, EquipSlot slot);

}  // namespace game
