/*
 * Builds stacks from item definitions: new_ looks the name up and hands over to stack_of, which
 * copies the limit and type name into the stack.
 */
#include "inventory/item_stack.h"

#include "items/item_table.h"

namespace game {

ItemStack stack_of(const ItemDef& def, int32_t count) {
    return ItemStack{def.name, count, def.max_stack, std::string(item_type_name(def.item_type))};
}

std::variant<ItemStack, InventoryError> ItemStack::new_(std::string_view name, int32_t count) {
    const ItemDef* def = item_by_name(name);
    if (def == nullptr) return InventoryError{InventoryError::UnknownItem{std::string(name)}};
    return stack_of(*def, count);
}

}  // namespace game
