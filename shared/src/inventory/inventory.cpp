/*
 * Adds, removes, moves and counts item stacks held in a row of optional slots, where an empty
 * optional is a free slot. Stacks are matched by exact item name; add_item and has_space_for also
 * look the name up in the item table to learn its largest stack. Searches walk the slots in index
 * order, and a slot that runs out is reset instead of keeping a count of zero.
 */
#include "inventory/inventory.h"

#include <algorithm>
#include <utility>

#include "config/saturate.h"
#include "inventory/item_stack.h"
#include "items/item_table.h"

namespace game {

// The slot count alone decides how much fits; size is only stored, and none of the methods below
// read it.
Inventory Inventory::new_(std::size_t slot_count, uint64_t size) {
    Inventory inventory;
    inventory.slots.resize(slot_count);
    inventory.size = size;
    return inventory;
}

// With a largest stack of 20, adding 30 to a stack of 15 and one empty slot puts in 5, then 20,
// and reports NoSpace with 5 remaining.
std::optional<InventoryError> Inventory::add_item(std::string_view name, int32_t amount) {
    if (amount <= 0) return std::nullopt;
    const ItemDef* def = item_by_name(name);
    if (def == nullptr) return InventoryError{InventoryError::UnknownItem{std::string(name)}};
    const int64_t max_stack = def->max_stack;
    // Stacks from the server may hold any count: room is figured in 64 bits, and every count written
    // back lies between the old count and the largest stack.
    int64_t remaining = amount;

    for (std::optional<ItemStack>& slot : slots) {
        // Stacks at or above the limit are skipped, so the room figured below is at least 1.
        if (!slot || slot->name != name || slot->count >= max_stack) continue;
        const int64_t added = std::min(max_stack - slot->count, remaining);
        slot->count = static_cast<int32_t>(slot->count + added);
        remaining -= added;
        if (remaining == 0) return std::nullopt;
    }
    for (std::optional<ItemStack>& slot : slots) {
        if (slot) continue;
        const int64_t placed = std::min(max_stack, remaining);
        slot = stack_of(*def, static_cast<int32_t>(placed));
        remaining -= placed;
        if (remaining == 0) return std::nullopt;
    }
    return InventoryError{InventoryError::NoSpace{std::string(name), static_cast<int32_t>(remaining)}};
}

bool Inventory::remove_item(std::string_view name, int32_t amount) {
    if (amount <= 0) return true;
    // 64 bits: a stack of a negative count from the server makes the remaining amount grow.
    int64_t remaining = amount;
    for (std::optional<ItemStack>& slot : slots) {
        if (!slot || slot->name != name) continue;
        // Strictly more: an equal count falls through to the reset, so no stack of zero is left
        // behind.
        if (slot->count > remaining) {
            slot->count = static_cast<int32_t>(slot->count - remaining);
            return true;
        }
        remaining -= slot->count;
        slot.reset();
        if (remaining <= 0) return true;
    }
    return false;
}

int32_t Inventory::remove_from_slot(std::size_t index, int32_t amount) {
    if (amount <= 0 || index >= slots.size() || !slots[index]) return 0;
    ItemStack& stack = *slots[index];
    if (amount < stack.count) {
        stack.count -= amount;
        return amount;
    }
    // Read before the reset, which destroys the stack the reference points to.
    const int32_t removed = stack.count;
    slots[index].reset();
    return removed;
}

void Inventory::move_between_slots(std::size_t from, std::size_t to, int32_t amount) {
    if (from == to || from >= slots.size() || to >= slots.size() || !slots[from]) return;
    ItemStack& source = *slots[from];
    const int32_t moving = std::min(source.count, amount);
    if (moving <= 0) return;

    std::optional<ItemStack>& target = slots[to];
    int32_t moved = 0;
    if (!target) {
        target = ItemStack{source.name, moving, source.max_stack, source.item_type};
        moved = moving;
    } else if (target->name == source.name) {
        // Figured in 64 bits: both the largest stack and the target's count come from the server.
        const int64_t room = int64_t{source.max_stack} - target->count;
        if (room <= 0) return;
        // With room for 5 and 10 moving, 5 merge and the other 5 stay in the source slot.
        moved = static_cast<int32_t>(std::min<int64_t>(moving, room));
        target->count += moved;
    } else {
        // A partial stack is never dropped onto another item; a whole one trades places with it.
        if (amount >= source.count) std::swap(slots[from], target);
        return;
    }
    // Reached only after a split or a merge. The swap returns earlier, because `source` would then
    // refer to the other item's stack.
    source.count -= moved;
    if (source.count <= 0) slots[from].reset();
}

int32_t Inventory::count_item(std::string_view name) const {
    int64_t total = 0;
    for (const std::optional<ItemStack>& slot : slots) {
        if (slot && slot->name == name) total += slot->count;
    }
    return saturate_i32(total);
}

// Only the total room matters, so one pass covers partial stacks and empty slots together, with
// the same table limit as add_item. An unknown name or an inventory without slots gives false even
// for an amount of zero; otherwise zero or less gives true.
bool Inventory::has_space_for(std::string_view name, int32_t amount) const {
    const ItemDef* def = item_by_name(name);
    if (def == nullptr || slots.empty()) return false;
    const int64_t max_stack = def->max_stack;
    int64_t remaining = amount;
    for (const std::optional<ItemStack>& slot : slots) {
        if (remaining <= 0) break;
        if (!slot) {
            remaining -= std::min(max_stack, remaining);
        } else if (slot->name == name && slot->count < max_stack) {
            remaining -= std::min(max_stack - slot->count, remaining);
        }
    }
    return remaining <= 0;
}

}  // namespace game
