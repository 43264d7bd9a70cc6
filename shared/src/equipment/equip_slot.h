#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// Wire order is the variant position: never reorder. On the wire a slot travels as its key text.
enum class EquipSlot : uint8_t {
    MainHand,
    OffHand,
    Head,
    Neck,
    Chest,
    Legs,
    Feet,
    Wrists,
    Hands,
    Finger1,
    Finger2,
    Back,
};
inline constexpr uint32_t EQUIP_SLOT_COUNT = 12;

inline constexpr std::array<EquipSlot, EQUIP_SLOT_COUNT> ALL_EQUIP_SLOTS = {
    EquipSlot::MainHand, EquipSlot::OffHand, EquipSlot::Head,    EquipSlot::Neck,
    EquipSlot::Chest,    EquipSlot::Legs,    EquipSlot::Feet,    EquipSlot::Wrists,
    EquipSlot::Hands,    EquipSlot::Finger1, EquipSlot::Finger2, EquipSlot::Back,
};

// The variant name, such as "MainHand".
std::string_view equip_slot_key(EquipSlot slot);

// What the player reads, such as "Main Hand".
std::string_view equip_slot_label(EquipSlot slot);

// The slot whose key equals the text exactly; none for labels, other cases and "Finger".
std::optional<EquipSlot> equip_slot_from_key(std::string_view key);

}  // namespace game
