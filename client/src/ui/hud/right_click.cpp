/*
 * Turns a right press into at most one action, on the first hovered tile found. The tile groups
 * are searched in a fixed order and a match returns at once, so one press never acts on two tiles.
 * An inventory tile branches on its item: it changes the held item, starts a house placement or
 * sends a request. The other groups at most send a request, and nothing here edits the inventory
 * or a container itself.
 */
#include "ui/hud/right_click.h"

#include <string>

#include "items/house_rules.h"
#include "items/item_table.h"

namespace client {

using engine::ui::Interaction;
using game::ClientMessage;

namespace {

// The goods a right click uses; exact names.
bool usable(const std::string& name) {
    return name == "Bread" || name == "Cheese" || name == "GoldCoin";
}

// The inventory table: the first matching row acts.
void act_on_stack(size_t index, const game::ItemStack& stack, bool shift, HeldItem& held,
                  PlacingDeed& placing, NetClient& net) {
    // The order of the branches matters: Shift wins over the item's kind, but only from a count of
    // 2. Shift on a single Bread falls through and sends UseItem like a plain click.
    if (shift && stack.count >= 2) {
        held.stack = one_item(stack.name);
        held.source = HeldSource::Inventory;
        // Source and index record which slot the single item came from; the stack in the slot
        // keeps its count here.
        held.index = index;
    } else if (const std::optional<game::HouseKind> house = game::house_kind_from_deed(stack.name)) {
        placing.kind = *house;
        placing.active = true;
        placing.rotated = false;
        placing.just_started = true;
    } else if (usable(stack.name)) {
        net.send(ClientMessage::UseItem{index});
    } else if (const game::ItemDef* def = game::item_by_name(stack.name);
               def && def->item_type == game::ItemType::Equipment) {
        // An item that fits no branch, or that the item table does not know, does nothing, yet the
        // caller still ends the press.
        net.send(ClientMessage::EquipItem{index, ""});
    }
}

}  // namespace

void mouse_click_system(engine::Res<engine::ButtonInput<engine::MouseButton>> mouse,
                        engine::Res<engine::ButtonInput<engine::KeyCode>> keys,
                        PointerQuery<InvSlot> inventory, PointerQuery<EquipSlotButton> equipment,
                        PointerQuery<ChestSlot> chest, PointerQuery<CorpseSlot> corpse,
                        PointerQuery<HouseChestSlot> house, engine::Res<PlayerData> player,
                        engine::Res<CorpseLootState> loot, engine::Res<HudFlags> hud,
                        engine::ResMut<HeldItem> held, engine::ResMut<PlacingDeed> placing,
                        engine::ResMut<NetClient> net) {
    if (!mouse->just_pressed(engine::MouseButton::Right)) return;
    const bool shift = shift_held(*keys);
    // Hovered only: a tile the left button holds down is pressed, and not a right click's target.
    const auto hovered = [](Interaction state) { return state == Interaction::Hovered; };

    if (player->inventory) {
        const auto& slots = player->inventory->slots;
        for (const auto& [slot, state] : inventory) {
            // The index is checked against the slot count before the slot is read. An empty slot
            // is passed over instead of ending the search.
            if (!hovered(state) || slot.index >= slots.size() || !slots[slot.index]) continue;
            act_on_stack(slot.index, *slots[slot.index], shift, *held, *placing, *net);
            return;
        }
    }
    for (const auto& [button, state] : equipment) {
        if (!hovered(state)) continue;
        net->send(ClientMessage::UnequipItem{std::string(game::equip_slot_key(button.slot))});
        return;
    }
    for (const auto& [slot, state] : chest) {
        if (!hovered(state)) continue;
        net->send(ClientMessage::ChestWithdraw{slot.index, 0});
        return;
    }
    for (const auto& [slot, state] : corpse) {
        if (!hovered(state)) continue;
        // The return stands outside the test, so a hovered corpse tile ends the press even when no
        // loot is open.
        if (loot->open) net->send(ClientMessage::LootCorpseItem{loot->corpse_id, slot.index});
        return;
    }
    for (const auto& [slot, state] : house) {
        if (!hovered(state)) continue;
        if (hud->house_chest)
            net->send(ClientMessage::HouseChestWithdraw{hud->house_chest->first, hud->house_chest->second,
                                                        slot.index, 0});
        return;
    }
}

}  // namespace client
