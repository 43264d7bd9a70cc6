#pragma once
// Moving items with the left button: a press on a filled tile picks the stack up without telling the
// server; the release over a target, or a press on a tile while something is held, sends the one request
// the move needs and clears the hold. The press system also does the press-only actions of the item
// windows: buying, buying back, looting a corpse's item and the chests' coin buttons.

#include <optional>
#include <string>

#include "engine/app/app.h"
#include "engine/input/button_input.h"
#include "engine/input/key_code.h"
#include "engine/ui/components.h"
#include "net/net_client.h"
#include "proto/client_message.h"
#include "state/client_state.h"
#include "ui/hud/held_item.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/item_slots.h"
#include "ui/hud/vendor_window.h"

namespace client {

// Where a held item is pressed or released.
struct DropTarget {
    enum class Kind : uint8_t { Inventory, Equipment, Chest, HouseChest, Sell };
    Kind kind = Kind::Inventory;
    size_t index = 0;                                  // Inventory, Chest, HouseChest
    game::EquipSlot slot = game::EquipSlot::MainHand;  // Equipment
};

// What a press on a tile picks up while nothing is held: a copy of the slot's stack (one item for an
// equipment slot), or nothing for an empty slot or a sell target.
std::optional<HeldItem> pick_up(const DropTarget& tile, const PlayerData& player, const WorldState& world,
                                const HouseChestState& house_chest);

// The one request that putting the held item on the target asks for, or none. `shift` asks for a single
// item where the request carries an amount (press-drops only: a release never reads Shift).
std::optional<game::ClientMessage> drop_message(const HeldItem& held, const DropTarget& target, bool shift,
                                                const HudFlags& hud);

// A one-item stack of the key; none when the item table does not know it.
std::optional<game::ItemStack> one_item(const std::string& name);

// Both Shift keys count.
bool shift_held(const engine::ButtonInput<engine::KeyCode>& keys);

template <class Role>
using PressedQuery =
    engine::Query<const Role&, const engine::ui::Interaction&, engine::Changed<engine::ui::Interaction>>;
template <class Role>
using PointerQuery = engine::Query<const Role&, const engine::ui::Interaction&>;

// Every frame: left presses on tiles (pick up, or drop what is held) in the order inventory, equipment,
// trade chest, corpse, house chest; then, only while nothing is held, the vendor's offers and buy-backs
// and the coin buttons.
void slot_click_system(PressedQuery<InvSlot> inventory, PressedQuery<EquipSlotButton> equipment,
                       PressedQuery<ChestSlot> chest, PressedQuery<CorpseSlot> corpse,
                       PressedQuery<HouseChestSlot> house, PressedQuery<VendorItemButton> offers,
                       PressedQuery<BuybackSlot> buybacks, PressedQuery<ChestCoinButton> chest_coins,
                       PressedQuery<HouseChestCoinButton> house_coins, engine::Res<HudFlags> hud,
                       engine::Res<PlayerData> player, engine::Res<WorldState> world,
                       engine::Res<CorpseLootState> loot, engine::Res<HouseChestState> house_chest,
                       engine::Res<engine::ButtonInput<engine::KeyCode>> keys, engine::ResMut<HeldItem> held,
                       engine::ResMut<NetClient> net);

// Every frame: the left button's release drops what is held on the target under the pointer (inventory
// and equipment tiles, the chests' panes and tiles, the sell pane and buy-back tiles) and clears the hold,
// whether or not a request went out.
void held_drop_system(engine::Res<engine::ButtonInput<engine::MouseButton>> mouse,
                      PointerQuery<InvSlot> inventory, PointerQuery<EquipSlotButton> equipment,
                      PointerQuery<ChestPane> chest_pane, PointerQuery<ChestSlot> chest,
                      PointerQuery<HouseChestPane> house_pane, PointerQuery<HouseChestSlot> house,
                      PointerQuery<SellPane> sell_pane, PointerQuery<BuybackSlot> buybacks,
                      engine::Res<HudFlags> hud, engine::ResMut<HeldItem> held,
                      engine::ResMut<NetClient> net);

}  // namespace client
