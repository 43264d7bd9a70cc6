#pragma once
// All six item windows open with full contents beside the shared chest, where the local player stands:
// what the windows benchmark and the whole-frame benchmark build on.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/app/app.h"
#include "equipment/slot_rules.h"
#include "items/item_table.h"
#include "state/client_state.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/window_manager.h"

namespace bench_windows {

inline constexpr glm::vec2 HERE = client::TRADE_CHEST_POINT;  // everything within reach of it
inline constexpr char VENDOR[] = "bench_vendor";
inline constexpr uint32_t CORPSE = 1;
inline constexpr std::pair<int32_t, int32_t> HOUSE{162, 502};

inline std::optional<game::ItemStack> stack(const game::ItemDef& def, int32_t count) {
    return game::ItemStack{def.name, std::min(count, def.max_stack), def.max_stack,
                           std::string(game::item_type_name(def.item_type))};
}

// Every slot filled, with stacks where items stack, from the item table in order.
inline game::Inventory full(size_t slots, size_t first_item) {
    const auto items = game::all_items();
    game::Inventory inv;
    for (size_t i = 0; i < slots; ++i) inv.slots.push_back(stack(items[(first_item + i) % items.size()], 7));
    inv.size = slots;
    return inv;
}

// One item for every equipment slot.
inline game::EquipmentMap full_equipment() {
    game::EquipmentMap equipment;
    for (const game::EquipSlot slot : game::ALL_EQUIP_SLOTS) {
        for (const game::ItemDef& def : game::all_items()) {
            const auto slots = game::valid_equipment_slots(def.name);
            if (slots && std::find(slots->begin(), slots->end(), slot) != slots->end() && !def.two_handed) {
                equipment.insert_or_assign(std::string(game::equip_slot_key(slot)), def.name);
                break;
            }
        }
    }
    return equipment;
}

// A vendor, a corpse and a house of `account` beside the shared chest.
inline void add_window_owners(game::WorldSnapshot& w, const std::string& account) {
    w.npcs[VENDOR] = game::NpcSnapshot{VENDOR, "Armourer", 20, {HERE.x, HERE.y}, 0, true};
    w.corpses[CORPSE].position = {HERE.x, HERE.y};
    w.houses.push_back(
        {HOUSE.first, HOUSE.second, game::HouseKind::House, game::HouseFacing::South, account, ""});
}

// Full goods of the player, the vendor, the corpse and the house chest (replacing any there are).
inline void insert_window_contents(engine::App& app) {
    client::PlayerData player;
    player.inventory = full(15, 0);
    player.equipment = full_equipment();
    player.coins = 1'234'567;
    player.stats.max_health = 100;
    app.insert_resource(std::move(player));
    client::VendorShop shop;
    shop.npc_id = VENDOR;
    for (const game::ItemDef& def : game::all_items()) {
        if (shop.stock.size() == 20) break;
        shop.stock.push_back({def.name, 150, true, {}});
    }
    shop.rev = 1;
    app.insert_resource(std::move(shop));
    client::CorpseLootState loot;
    loot.open = true;
    loot.corpse_id = CORPSE;
    loot.items.clear();
    for (const auto& slot : full(15, 40).slots) loot.items.push_back(*slot);
    loot.coins = 250;
    loot.rev = 1;
    app.insert_resource(std::move(loot));
    client::HouseChestState house;
    house.open = true;
    house.tx = HOUSE.first;
    house.ty = HOUSE.second;
    house.items = full(10, 80);
    house.coins = 5000;
    house.rev = 1;
    app.insert_resource(std::move(house));
}

inline client::HudFlags all_windows_open() {
    return client::HudFlags{.vendor = VENDOR,
                            .corpse = CORPSE,
                            .house_chest = HOUSE,
                            .inventory_open = true,
                            .player_open = true,
                            .chest_open = true};
}

}  // namespace bench_windows
