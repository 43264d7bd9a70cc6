#pragma once

#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "items/item_def.h"

namespace game {

// The ten fixed items followed by the generated gear, in table order. Built once on first use from any
// thread; never changes afterwards.
std::span<const ItemDef> all_items();

// The definition whose name equals the text exactly (case matters); nullptr for any other text.
const ItemDef* item_by_name(std::string_view name);

// The builders behind all_items() and item_by_name(), open for measuring the build.
using ItemIndex = std::unordered_map<std::string_view, const ItemDef*>;
std::vector<ItemDef> build_item_list();
ItemIndex build_item_index(std::span<const ItemDef> items);

}  // namespace game
