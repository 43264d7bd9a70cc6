#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "inventory/inventory_error.h"

namespace game {

// One stack of items in a slot.
struct ItemStack {
    std::string name;
    int32_t count = 0;
    int32_t max_stack = 0;
    std::string item_type;

    // A stack of the named item with `count` kept as given (not limited to the largest stack); the largest
    // stack and the item-type name come from the item table.
    static std::variant<ItemStack, InventoryError> new_(std::string_view name, int32_t count);

    bool operator==(const ItemStack&) const = default;
};

// A fixed row of slots; a slot's index is its position. An occupied slot always holds a count of 1 or more.
struct Inventory {
    std::vector<std::optional<ItemStack>> slots;
    uint64_t size = 0;

    static Inventory new_(std::size_t slot_count, uint64_t size);

    // Tops up existing stacks first, then fills empty slots in index order. Fails with NoSpace when
    // something is left over; what fitted stays placed. Empty on success.
    [[nodiscard]] std::optional<InventoryError> add_item(std::string_view name, int32_t amount);

    // True when the whole amount was removed; stacks emptied on the way stay removed either way.
    bool remove_item(std::string_view name, int32_t amount);

    // The number of items actually taken from the slot.
    int32_t remove_from_slot(std::size_t index, int32_t amount);

    // Moves, splits, merges or swaps; does nothing when the move is not possible.
    void move_between_slots(std::size_t from, std::size_t to, int32_t amount);

    int32_t count_item(std::string_view name) const;

    bool has_space_for(std::string_view name, int32_t amount) const;

    bool operator==(const Inventory&) const = default;
};

}  // namespace game
