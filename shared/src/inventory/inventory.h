#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One stack of items in a slot.
struct ItemStack {
    std::string name;
    int32_t count = 0;
    int32_t max_stack = 0;
    std::string item_type;

    bool operator==(const ItemStack&) const = default;
};

// A fixed row of slots; a slot's index is its position.
struct Inventory {
    std::vector<std::optional<ItemStack>> slots;
    uint64_t size = 0;

    bool operator==(const Inventory&) const = default;
};

}  // namespace game
