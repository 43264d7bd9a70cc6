#pragma once

#include <cstdint>
#include <optional>

#include "equipment/equip_slot.h"
#include "inventory/inventory.h"

namespace client {

// Where a held item was taken from; None: nothing is held.
enum class HeldSource : uint8_t { Inventory = 0, Equipment = 1, Chest = 2, HouseChest = 3, None = 255 };

// The item in the player's hand while it is moved between windows. Clearing the hold resets `stack` and
// `source` only; the other two are read only for their source.
struct HeldItem {
    std::optional<game::ItemStack> stack;  // none also when the held key is not in the item table
    HeldSource source = HeldSource::None;
    game::EquipSlot equip_slot = game::EquipSlot::MainHand;
    uint64_t index = 0;
};

}  // namespace client
