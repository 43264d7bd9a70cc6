/*
 * Works out where an item may be worn, in stages: the item table names its slots, the class rules
 * then empty or extend that list, and the worn equipment finally decides which slot is free. In
 * the slot lists, no value and an empty list differ: the first says the item has no slots to
 * offer, the second that the class is refused.
 */
#include "equipment/slot_rules.h"

#include <algorithm>

#include "items/item_table.h"

namespace game {

namespace {

// Items without an armor kind pass for everyone. A class text that matches neither name is left
// with cloth.
bool armor_allows(std::optional<ArmorKind> kind, std::string_view class_) {
    if (!kind) return true;
    switch (*kind) {
        case ArmorKind::Cloth:
            return true;
        case ArmorKind::Leather:
        case ArmorKind::Studded:
            return class_ == "Rogue" || class_ == "Warrior";
        case ArmorKind::Chain:
        case ArmorKind::Splint:
        case ArmorKind::Plate:
            return class_ == "Warrior";
    }
    return false;
}

std::vector<EquipSlot> apply_hand_rule(std::optional<HandKind> hand, std::string_view class_,
                                       std::vector<EquipSlot> slots) {
    if (!hand) return slots;
    switch (*hand) {
        case HandKind::Dagger:
            // Appended last, so a Rogue's dagger that fits MainHand gets MainHand, OffHand, and a
            // search for a free slot fills the main hand first.
            if (class_ == "Rogue") slots.push_back(EquipSlot::OffHand);
            if (class_ == "Priest") slots.clear();
            return slots;
        case HandKind::Staff:
            if (class_ != "Priest" && class_ != "Warrior") slots.clear();
            return slots;
        case HandKind::Sword:
        case HandKind::Shield:
            if (class_ != "Warrior") slots.clear();
            return slots;
    }
    return slots;
}

// An entry takes its slot even when its item name is unknown, whereas offhand_blocked needs an
// item found in the table.
bool slot_taken(const EquipmentMap& equipment, EquipSlot slot) {
    return equipment.contains(equip_slot_key(slot));
}

}  // namespace

bool offhand_blocked(const EquipmentMap& equipment) {
    const ItemDef* main_hand = equipped_item(equipment, EquipSlot::MainHand);
    return main_hand != nullptr && main_hand->two_handed;
}

std::optional<std::vector<EquipSlot>> valid_equipment_slots(std::string_view item_name) {
    const ItemDef* def = item_by_name(item_name);
    if (def == nullptr || def->item_type != ItemType::Equipment || !def->slot) return std::nullopt;
    // "Finger" is not a slot key, so the lookup below would find nothing; it has to be turned into
    // the two ring slots first.
    if (*def->slot == "Finger") return std::vector<EquipSlot>{EquipSlot::Finger1, EquipSlot::Finger2};
    const std::optional<EquipSlot> slot = equip_slot_from_key(*def->slot);
    if (!slot) return std::nullopt;
    return std::vector<EquipSlot>{*slot};
}

std::optional<std::vector<EquipSlot>> valid_equipment_slots_for(std::string_view item_name,
                                                                std::string_view class_) {
    const ItemDef* def = item_by_name(item_name);
    if (def == nullptr) return std::nullopt;
    // Tested before the slots are looked up, so a refused armor kind gives the empty list whatever
    // slot the item names.
    if (!armor_allows(def->armor_kind, class_)) return std::vector<EquipSlot>{};
    std::optional<std::vector<EquipSlot>> slots = valid_equipment_slots(item_name);
    if (!slots) return std::nullopt;
    return apply_hand_rule(def->hand_kind, class_, std::move(*slots));
}

bool can_equip_in_slot(std::string_view item_name, std::string_view class_, EquipSlot slot) {
    const std::optional<std::vector<EquipSlot>> slots = valid_equipment_slots_for(item_name, class_);
    return slots && std::find(slots->begin(), slots->end(), slot) != slots->end();
}

std::optional<EquipSlot> empty_equipment_slot(const EquipmentMap& equipment, std::string_view item_name,
                                              std::string_view class_, std::optional<EquipSlot> preferred) {
    std::optional<std::vector<EquipSlot>> slots = valid_equipment_slots_for(item_name, class_);
    if (!slots) return std::nullopt;
    // Done before the preferred slot is considered, so asking for OffHand beside a two-handed
    // weapon is refused even though that slot is empty.
    if (offhand_blocked(equipment)) std::erase(*slots, EquipSlot::OffHand);
    if (preferred && std::find(slots->begin(), slots->end(), *preferred) != slots->end() &&
        !slot_taken(equipment, *preferred)) {
        return preferred;
    }
    // Also reached when the preferred slot is taken: a ring meant for an occupied Finger1 goes to
    // Finger2 if that is free.
    for (const EquipSlot slot : *slots) {
        if (!slot_taken(equipment, slot)) return slot;
    }
    return std::nullopt;
}

int32_t vendor_sort_order(std::string_view item_name) {
    const ItemDef* def = item_by_name(item_name);
    if (def == nullptr) return 999;
    if (def->name == "Bread") return 1;
    if (def->item_type != ItemType::Equipment) return 2;
    const std::optional<std::vector<EquipSlot>> slots = valid_equipment_slots(item_name);
    // Equipment without a usable slot sorts after other goods and before all slotted gear.
    if (!slots || slots->empty()) return 3;
    // The first slot's enum value sets the order: MainHand gives 10, rings 19 through Finger1,
    // Back 21.
    return 10 + static_cast<int32_t>(slots->front());
}

}  // namespace game
