#pragma once

#include <vector>

#include "items/item_def.h"

namespace game {

// The 205 generated pieces of gear: 41 per quality tier, tiers in order.
std::vector<ItemDef> gen_gear();

}  // namespace game
