#pragma once

#include <cstdint>

#include "inventory/inventory.h"
#include "items/item_def.h"

namespace game {

// A stack of a known item, with its largest stack and item-type name from the definition.
ItemStack stack_of(const ItemDef& def, int32_t count);

}  // namespace game
