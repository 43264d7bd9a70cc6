// What the item windows cost a frame, on the benchmark-scale world with all six open and full
// inventories, headless (layout and draw lists, no GL):
//   windows_nothing_changed   a frame in which nothing the windows show changed
//   windows_rebuild_all       every frame new player data: all six windows emptied and built again, laid
//                             out and drawn into the draw lists
// The rebuild's own cost is the difference of the two. Counters: nodes (UI nodes in the tree),
// mirror_visits (node entities the UI mirror looked at in the last frame).
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/common/bench_world.h"
#include "engine/app/app.h"
#include "engine/assets/asset_plugin.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "engine/ui/ui_context.h"
#include "engine/ui/ui_plugin.h"
#include "engine/window/window_plugin.h"
#include "equipment/slot_rules.h"
#include "items/item_table.h"
#include "net/net_client.h"
#include "state/app_state.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_plugin.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/window_manager.h"
#include "ui/widgets/text_focus.h"
#include "world/entity_id.h"
#include "world/placing_deed.h"

namespace {

using namespace client;

constexpr glm::vec2 HERE = TRADE_CHEST_POINT;  // everything within reach of it

std::optional<game::ItemStack> stack(const game::ItemDef& def, int32_t count) {
    return game::ItemStack{def.name, std::min(count, def.max_stack), def.max_stack,
                           std::string(game::item_type_name(def.item_type))};
}

// Every slot filled, with stacks where items stack, from the item table in order.
game::Inventory full(size_t slots, size_t first_item) {
    const auto items = game::all_items();
    game::Inventory inv;
    for (size_t i = 0; i < slots; ++i) inv.slots.push_back(stack(items[(first_item + i) % items.size()], 7));
    inv.size = slots;
    return inv;
}

// One item for every equipment slot.
game::EquipmentMap full_equipment() {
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

struct WindowsApp {
    engine::App app;

    WindowsApp() {
        app.add_plugins(engine::time_plugin, engine::transform_plugin, engine::input_plugin,
                        engine::AssetPlugin{VO_ASSET_DIR},
                        engine::ui::UiPlugin{std::string(VO_ASSET_DIR) + "/fonts/DejaVuSans.ttf"});
        app.init_state(AppState::Game);
        WorldState state;
        state.snapshot = bench::make_bench_world();
        state.received = true;
        state.rev = 1;
        std::vector<std::string> keys;
        for (const auto& [key, c] : state.snapshot.characters) keys.push_back(key);
        const std::string key = *std::min_element(keys.begin(), keys.end());
        Session session;
        session.account = key.substr(0, key.find(':'));
        session.character = key.substr(key.find(':') + 1);
        // A vendor, a corpse and an own house beside the shared chest, where the player stands.
        game::WorldSnapshot& w = state.snapshot;
        w.npcs["bench_vendor"] = game::NpcSnapshot{"bench_vendor", "Armourer", 20, {HERE.x, HERE.y}, 0, true};
        w.corpses[1].position = {HERE.x, HERE.y};
        w.houses.push_back({162, 502, game::HouseKind::House, game::HouseFacing::South, session.account, ""});
        app.insert_resource(std::move(session));
        app.insert_resource(std::move(state));

        PlayerData player;
        player.inventory = full(15, 0);
        player.equipment = full_equipment();
        player.coins = 1'234'567;
        player.stats.max_health = 100;
        app.insert_resource(std::move(player));
        VendorShop shop;
        shop.npc_id = "bench_vendor";
        for (const game::ItemDef& def : game::all_items()) {
            if (shop.stock.size() == 20) break;
            shop.stock.push_back({def.name, 150, true, {}});
        }
        shop.rev = 1;
        app.insert_resource(std::move(shop));
        CorpseLootState loot;
        loot.open = true;
        loot.corpse_id = 1;
        loot.items.clear();
        for (const auto& slot : full(15, 40).slots) loot.items.push_back(*slot);
        loot.coins = 250;
        loot.rev = 1;
        app.insert_resource(std::move(loot));
        HouseChestState house;
        house.open = true;
        house.tx = 162;
        house.ty = 502;
        house.items = full(10, 80);
        house.coins = 5000;
        house.rev = 1;
        app.insert_resource(std::move(house));

        app.init_resource<NetClient>();
        app.init_resource<CurrentTarget>();
        app.init_resource<GatherProgress>();
        app.init_resource<TextFocus>();
        app.init_resource<PlacingDeed>();
        app.init_resource<SettingsReturn>();
        app.add_plugins(hud_plugin);
        app.insert_resource(engine::ManualTimeStep{1.0 / 60.0});
        app.update();  // the HUD is built on entering the world
        app.world().spawn(EntityId{EntityId::Player{key}}, RenderTarget{{HERE.x, 0, HERE.y}});
        app.world().resource_mut<HudFlags>() = HudFlags{.vendor = "bench_vendor",
                                                        .corpse = 1u,
                                                        .house_chest = std::pair(162, 502),
                                                        .inventory_open = true,
                                                        .player_open = true,
                                                        .chest_open = true};
        // Windows built, icons in, everything laid out.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            app.update();
        } while (app.world().resource<engine::AssetServer>().busy() &&
                 std::chrono::steady_clock::now() < give_up);
        for (int i = 0; i < 5; ++i) app.update();
    }

    engine::ui::UiContext& ui() { return app.world().resource_mut<engine::ui::UiContext>(); }
    void count(benchmark::State& state) {
        state.counters["nodes"] = static_cast<double>(ui().tree.nodes.size());
        state.counters["mirror_visits"] = static_cast<double>(ui().mirror_visits);
        size_t windows = 0;
        for ([[maybe_unused]] const GameWindow& w : app.world().query<const GameWindow&>()) ++windows;
        state.counters["windows"] = static_cast<double>(windows);
    }
};

void windows_nothing_changed(benchmark::State& state) {
    WindowsApp windows;
    for (auto _ : state) windows.app.update();
    windows.count(state);
}
BENCHMARK(windows_nothing_changed)->Unit(benchmark::kMicrosecond);

void windows_rebuild_all(benchmark::State& state) {
    WindowsApp windows;
    for (auto _ : state) {
        windows.app.world().resource_mut<PlayerData>().dirty = true;
        windows.app.update();
    }
    windows.count(state);
}
BENCHMARK(windows_rebuild_all)->Unit(benchmark::kMicrosecond);

}  // namespace
