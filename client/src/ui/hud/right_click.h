#pragma once
// The right button's actions on item tiles: use food, equip gear, start placing a house from a deed,
// take an item off, take an item out of a chest or a corpse; with Shift on a stack of two or more, take
// a single item into the hand instead.

#include "engine/app/app.h"
#include "engine/input/button_input.h"
#include "engine/input/key_code.h"
#include "net/net_client.h"
#include "state/client_state.h"
#include "ui/hud/drag_drop.h"
#include "world/placing_deed.h"

namespace client {

// Every frame with a right press: acts on the one hovered tile it finds first, looking at the inventory
// (filled tiles only), the equipment, the trade chest, the corpse and the house chest, in that order.
void mouse_click_system(engine::Res<engine::ButtonInput<engine::MouseButton>> mouse,
                        engine::Res<engine::ButtonInput<engine::KeyCode>> keys,
                        PointerQuery<InvSlot> inventory, PointerQuery<EquipSlotButton> equipment,
                        PointerQuery<ChestSlot> chest, PointerQuery<CorpseSlot> corpse,
                        PointerQuery<HouseChestSlot> house, engine::Res<PlayerData> player,
                        engine::Res<CorpseLootState> loot, engine::Res<HudFlags> hud,
                        engine::ResMut<HeldItem> held, engine::ResMut<PlacingDeed> placing,
                        engine::ResMut<NetClient> net);

}  // namespace client
