#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "items/item_def.h"

namespace game {

// All prices are copper amounts.

// The gear price of an item; 0 for every item whose level is no tier level.
int64_t vendor_price(const ItemDef& def);

// The tier price base of an item level; 0 for other levels.
int64_t dagger_price(int32_t level);

// The fixed buy price of the few goods vendors always sell; none for anything else.
std::optional<int64_t> base_buy_price(std::string_view name);

// The fixed value of an item name that is no longer in the item table; none for anything else.
std::optional<int64_t> retired_value(std::string_view name);

// The reference price of an item name; none for money and for names that never were items.
std::optional<int64_t> item_sell_anchor(std::string_view name);

// The priced items with a level from 1 up to but excluding `limit`, in table order.
std::vector<const ItemDef*> drop_pool(int32_t limit);

}  // namespace game
