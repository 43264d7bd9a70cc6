/*
 * Moves items between the inventory, worn equipment, chests and a vendor by turning presses and
 * releases into server requests. HeldItem is the state both systems share: slot_click_system fills
 * it through pick_up, and a later press or the release seen by held_drop_system passes it to
 * drop_message and then clears it. The slot lists are only read here, so a move that is abandoned
 * or has no matching request needs no undo. HudFlags supplies the vendor and house chest that some
 * requests must name; without them those moves send nothing.
 */
#include "ui/hud/drag_drop.h"

#include <string>
#include <variant>

namespace client {

using engine::ui::Interaction;
using game::ClientMessage;
using Kind = DropTarget::Kind;

namespace {

// Returns null both for an index past the end and for an empty slot, testing the range first so
// the slot is never read out of bounds. The pointer leads into the vector itself, so it must be
// copied before the slots change, as pick_up does.
const game::ItemStack* stack_at(const std::vector<std::optional<game::ItemStack>>& slots, size_t index) {
    return index < slots.size() && slots[index] ? &*slots[index] : nullptr;
}

std::string key_of(game::EquipSlot slot) {
    return std::string(game::equip_slot_key(slot));
}

// Interaction holds one value at a time, so a tile being pressed no longer reads as Hovered.
// Testing Hovered alone would miss it.
bool under_pointer(Interaction state) {
    return state == Interaction::Hovered || state == Interaction::Pressed;
}

template <class Role>
bool any_under_pointer(const PointerQuery<Role>& nodes) {
    for (const auto& [role, state] : nodes)
        if (under_pointer(state)) return true;
    return false;
}

// The target under the pointer: the first group, in the order a release looks, with a node there.
std::optional<DropTarget> release_target(
    const PointerQuery<InvSlot>& inventory, const PointerQuery<EquipSlotButton>& equipment,
    const PointerQuery<ChestPane>& chest_pane, const PointerQuery<ChestSlot>& chest,
    const PointerQuery<HouseChestPane>& house_pane, const PointerQuery<HouseChestSlot>& house,
    const PointerQuery<SellPane>& sell_pane, const PointerQuery<BuybackSlot>& buybacks) {
    for (const auto& [slot, state] : inventory)
        if (under_pointer(state)) return DropTarget{Kind::Inventory, slot.index};
    // The 0 only fills the index field, which drop_message does not read for an equipment target.
    for (const auto& [button, state] : equipment)
        if (under_pointer(state)) return DropTarget{Kind::Equipment, 0, button.slot};
    // Pane and tiles give the same target, without an index, because the deposit requests name
    // only the source slot. Releasing inventory slot 4 over chest tile 7 therefore asks for the
    // same thing as releasing it over the pane around the tiles.
    if (any_under_pointer(chest_pane) || any_under_pointer(chest)) return DropTarget{Kind::Chest};
    if (any_under_pointer(house_pane) || any_under_pointer(house)) return DropTarget{Kind::HouseChest};
    if (any_under_pointer(sell_pane) || any_under_pointer(buybacks)) return DropTarget{Kind::Sell};
    return std::nullopt;
}

// Clearing the hold leaves the slot fields as they were: they are read only for their source.
void clear_hold(HeldItem& held) {
    held.stack.reset();
    // The source is what both systems test for an empty hand; resetting the stack alone would
    // still count as holding something.
    held.source = HeldSource::None;
}

bool pressed(Interaction state) {
    return state == Interaction::Pressed;
}

}  // namespace

std::optional<game::ItemStack> one_item(const std::string& name) {
    // The result is a variant, and get_if gives null when it holds something other than a stack,
    // so a failed creation becomes an empty optional here.
    auto made = game::ItemStack::new_(name, 1);
    if (auto* stack = std::get_if<game::ItemStack>(&made)) return std::move(*stack);
    return std::nullopt;
}

bool shift_held(const engine::ButtonInput<engine::KeyCode>& keys) {
    return keys.pressed(engine::KeyCode::ShiftLeft) || keys.pressed(engine::KeyCode::ShiftRight);
}

std::optional<HeldItem> pick_up(const DropTarget& tile, const PlayerData& player, const WorldState& world,
                                const HouseChestState& house_chest) {
    // The branches for slot lists only find the stack and name its source; the shared end of the
    // method checks and copies it. A list that is not present leaves the pointer null, just like
    // an empty slot.
    const game::ItemStack* stack = nullptr;
    HeldSource source = HeldSource::None;
    switch (tile.kind) {
        case Kind::Inventory:
            if (player.inventory) stack = stack_at(player.inventory->slots, tile.index);
            source = HeldSource::Inventory;
            break;
        case Kind::Equipment: {
            // Equipment maps a slot key to an item name, not to a stack, so this branch builds its
            // own one-item stack and returns early.
            const auto worn = player.equipment.find(game::equip_slot_key(tile.slot));
            if (worn == player.equipment.end()) return std::nullopt;
            HeldItem held;
            // An unknown name leaves the stack empty while the source is still Equipment. The item
            // can be moved all the same, since the equipment requests use only the slot.
            held.stack = one_item(worn->second);
            held.source = HeldSource::Equipment;
            held.equip_slot = tile.slot;
            return held;
        }
        case Kind::Chest:
            if (world.snapshot.chest) stack = stack_at(world.snapshot.chest->items.slots, tile.index);
            source = HeldSource::Chest;
            break;
        case Kind::HouseChest:
            if (house_chest.items) stack = stack_at(house_chest.items->slots, tile.index);
            source = HeldSource::HouseChest;
            break;
        case Kind::Sell:
            break;
    }
    // The source may already be set at this point, but without a stack the result is discarded and
    // the hand stays empty.
    if (!stack) return std::nullopt;
    HeldItem held;
    held.stack = *stack;
    held.source = source;
    held.index = tile.index;
    return held;
}

std::optional<ClientMessage> drop_message(const HeldItem& held, const DropTarget& target, bool shift,
                                          const HudFlags& hud) {
    // The chest requests carry 1 with Shift and 0 without it, whereas InventoryMove below carries
    // the actual count.
    const int32_t one_or_all = shift ? 1 : 0;
    switch (held.source) {
        case HeldSource::Inventory:
            switch (target.kind) {
                case Kind::Inventory: {
                    // A held stack of 20 sends 20, or 1 with Shift. Without a stack the count is
                    // 0, and the test for a positive count keeps Shift from raising it to 1.
                    const int32_t count = held.stack ? held.stack->count : 0;
                    return ClientMessage::InventoryMove{held.index, target.index,
                                                        shift && count > 0 ? 1 : count};
                }
                case Kind::Equipment:
                    return ClientMessage::EquipItem{held.index, key_of(target.slot)};
                case Kind::Chest:
                    return ClientMessage::ChestDeposit{held.index, one_or_all};
                case Kind::HouseChest:
                    // The request must name the chest by the coordinate pair in the HUD flags, so
                    // with no house chest set there the drop sends nothing.
                    if (!hud.house_chest) return std::nullopt;
                    return ClientMessage::HouseChestDeposit{hud.house_chest->first, hud.house_chest->second,
                                                            held.index, one_or_all};
                case Kind::Sell:
                    if (!hud.vendor) return std::nullopt;
                    // The sale names only the vendor and the slot, so Shift makes no difference
                    // here.
                    return ClientMessage::SellItem{*hud.vendor, held.index};
            }
            break;
        case HeldSource::Equipment:
            // The request names only the equipment slot, so the inventory tile that was chosen is
            // not passed on. Worn items have no request for chests or selling and fall through to
            // none.
            if (target.kind == Kind::Inventory) return ClientMessage::UnequipItem{key_of(held.equip_slot)};
            if (target.kind == Kind::Equipment)
                return ClientMessage::MoveEquipment{key_of(held.equip_slot), key_of(target.slot)};
            break;
        case HeldSource::Chest:
            // As with unequipping, the chosen inventory tile is not part of the request. Other
            // targets, including another tile of the same chest, give none.
            if (target.kind == Kind::Inventory) return ClientMessage::ChestWithdraw{held.index, one_or_all};
            break;
        case HeldSource::HouseChest:
            if (target.kind == Kind::Inventory && hud.house_chest)
                return ClientMessage::HouseChestWithdraw{hud.house_chest->first, hud.house_chest->second,
                                                         held.index, one_or_all};
            break;
        case HeldSource::None:
            break;
    }
    return std::nullopt;
}

void slot_click_system(PressedQuery<InvSlot> inventory, PressedQuery<EquipSlotButton> equipment,
                       PressedQuery<ChestSlot> chest, PressedQuery<CorpseSlot> corpse,
                       PressedQuery<HouseChestSlot> house, PressedQuery<VendorItemButton> offers,
                       PressedQuery<BuybackSlot> buybacks, PressedQuery<ChestCoinButton> chest_coins,
                       PressedQuery<HouseChestCoinButton> house_coins, engine::Res<HudFlags> hud,
                       engine::Res<PlayerData> player, engine::Res<WorldState> world,
                       engine::Res<CorpseLootState> loot, engine::Res<HouseChestState> house_chest,
                       engine::Res<engine::ButtonInput<engine::KeyCode>> keys, engine::ResMut<HeldItem> held,
                       engine::ResMut<NetClient> net) {
    // Read once, so all presses handled in this run agree on Shift.
    const bool shift = shift_held(*keys);

    // A press on a tile picks up while the hand is empty, else drops what it holds there.
    const auto press = [&](const DropTarget& tile) {
        if (held.get().source == HeldSource::None) {
            // When the tile has nothing to pick up, the hold is not touched and the next press
            // tries again.
            if (std::optional<HeldItem> picked = pick_up(tile, *player, *world, *house_chest))
                *held = *picked;
            return;
        }
        if (std::optional<ClientMessage> message = drop_message(held.get(), tile, shift, *hud))
            net->send(*message);
        // This runs even when no message came back, so pressing a tile that cannot take the item
        // cancels the hold.
        clear_hold(*held);
    };
    // PressedQuery passes only nodes whose Interaction changed, and pressed() then drops changes
    // to other states, so keeping the button down does not repeat the action.
    for (const auto& [slot, state] : inventory)
        if (pressed(state)) press({Kind::Inventory, slot.index});
    for (const auto& [button, state] : equipment)
        if (pressed(state)) press({Kind::Equipment, 0, button.slot});
    for (const auto& [slot, state] : chest)
        if (pressed(state)) press({Kind::Chest, slot.index});
    // Corpse tiles bypass the hold: a press sends the loot request at once, whatever is in the
    // hand, and leaves it there. The corpse id is used only while the loot window is open.
    for (const auto& [slot, state] : corpse)
        if (pressed(state) && loot->open)
            net->send(ClientMessage::LootCorpseItem{loot->corpse_id, slot.index});
    for (const auto& [slot, state] : house)
        if (pressed(state)) press({Kind::HouseChest, slot.index});

    // Buying and the coin buttons wait for an empty hand.
    if (held.get().source != HeldSource::None) return;
    for (const auto& [offer, state] : offers)
        if (pressed(state) && hud->vendor) net->send(ClientMessage::BuyItem{*hud->vendor, offer.item, 1});
    for (const auto& [slot, state] : buybacks)
        if (pressed(state) && hud->vendor) net->send(ClientMessage::VendorBuyback{*hud->vendor, slot.index});
    for (const auto& [button, state] : chest_coins) {
        if (!pressed(state)) continue;
        if (button.deposit)
            net->send(ClientMessage::ChestDepositCoins{button.amount});
        else
            net->send(ClientMessage::ChestWithdrawCoins{button.amount});
    }
    for (const auto& [button, state] : house_coins) {
        if (!pressed(state) || !hud->house_chest) continue;
        // The pair is the chest's tile, x first, and both coin requests need it to name the chest.
        const auto [tx, ty] = *hud->house_chest;
        if (button.deposit)
            net->send(ClientMessage::HouseChestDepositCoins{tx, ty, button.amount});
        else
            net->send(ClientMessage::HouseChestWithdrawCoins{tx, ty, button.amount});
    }
}

void held_drop_system(engine::Res<engine::ButtonInput<engine::MouseButton>> mouse,
                      PointerQuery<InvSlot> inventory, PointerQuery<EquipSlotButton> equipment,
                      PointerQuery<ChestPane> chest_pane, PointerQuery<ChestSlot> chest,
                      PointerQuery<HouseChestPane> house_pane, PointerQuery<HouseChestSlot> house,
                      PointerQuery<SellPane> sell_pane, PointerQuery<BuybackSlot> buybacks,
                      engine::Res<HudFlags> hud, engine::ResMut<HeldItem> held,
                      engine::ResMut<NetClient> net) {
    // Without this test a release with an empty hand would go on to look for a target. As an
    // example of the full path, pressing inventory tile 3 with a stack of 20 and releasing over
    // tile 7 sends InventoryMove with 3, 7 and 20.
    if (!mouse->just_released(engine::MouseButton::Left) || held.get().source == HeldSource::None) return;
    // These queries are not limited to changed nodes, because the tile under the pointer may have
    // been hovered for many frames before the release.
    const std::optional<DropTarget> target =
        release_target(inventory, equipment, chest_pane, chest, house_pane, house, sell_pane, buybacks);
    if (target) {
        if (std::optional<ClientMessage> message = drop_message(held.get(), *target, /*shift=*/false, *hud))
            net->send(*message);
    }
    clear_hold(*held);
}

}  // namespace client
