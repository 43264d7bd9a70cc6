/*
 * Translates between slots, key texts and display labels through two tables indexed by the enum's
 * value, so both must list the slots in the enum's order.
 */
#include "equipment/equip_slot.h"

namespace game {

namespace {

constexpr std::array<std::string_view, EQUIP_SLOT_COUNT> KEYS = {
    "MainHand", "OffHand", "Head",  "Neck",    "Chest",   "Legs",
    "Feet",     "Wrists",  "Hands", "Finger1", "Finger2", "Back",
};

constexpr std::array<std::string_view, EQUIP_SLOT_COUNT> LABELS = {
    "Main Hand", "Off Hand", "Head",  "Neck",     "Chest",    "Legs",
    "Feet",      "Wrists",   "Hands", "Finger 1", "Finger 2", "Back",
};

}  // namespace

std::string_view equip_slot_key(EquipSlot slot) {
    // Throws std::out_of_range for a value cast from outside the enum.
    return KEYS.at(static_cast<std::size_t>(slot));
}

std::string_view equip_slot_label(EquipSlot slot) {
    return LABELS.at(static_cast<std::size_t>(slot));
}

std::optional<EquipSlot> equip_slot_from_key(std::string_view key) {
    for (std::size_t i = 0; i < KEYS.size(); ++i) {
        // The matching index is the slot's value: "Head" sits at 2, which is EquipSlot::Head.
        if (KEYS[i] == key) return static_cast<EquipSlot>(i);
    }
    return std::nullopt;
}

}  // namespace game
