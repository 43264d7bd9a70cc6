#include "equipment/equipment_map.h"

#include "items/item_table.h"

namespace game {

const ItemDef* equipped_item(const EquipmentMap& equipment, EquipSlot slot) {
    const auto it = equipment.find(std::string(equip_slot_key(slot)));
    return it == equipment.end() ? nullptr : item_by_name(it->second);
}

}  // namespace game
