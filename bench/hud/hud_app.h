#pragma once
// The HUD in the world on the benchmark-scale snapshot, headless (layout and draw lists, no GL), with a mob
// targeted and a fed local player: what the HUD benchmarks build on.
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
#include "net/net_client.h"
#include "state/app_state.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_plugin.h"
#include "ui/widgets/text_focus.h"
#include "world/grips.h"
#include "world/placing_deed.h"

namespace hud_bench {

using namespace client;

// The first character, by key, that is fed: its buff row shows.
inline std::string local_key(const game::WorldSnapshot& world) {
    std::vector<std::string> keys;
    for (const auto& [key, c] : world.characters) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys)
        if (world.characters.at(key).food_buff_end) return key;
    return keys.front();
}

inline uint32_t first_mob(const game::WorldSnapshot& world) {
    uint32_t lowest = UINT32_MAX;
    for (const auto& [id, mob] : world.mobs) lowest = std::min(lowest, id);
    return lowest;
}

struct HudApp {
    engine::App app;

    explicit HudApp(bool with_hud) {
        app.add_plugins(engine::time_plugin, engine::transform_plugin, engine::input_plugin,
                        engine::AssetPlugin{VO_ASSET_DIR},
                        engine::ui::UiPlugin{std::string(VO_ASSET_DIR) + "/fonts/DejaVuSans.ttf"});
        app.init_state(AppState::Game);
        WorldState state;
        state.snapshot = bench::make_bench_world();
        state.received = true;
        state.rev = 1;
        const std::string key = local_key(state.snapshot);
        Session session;
        session.account = key.substr(0, key.find(':'));
        session.character = key.substr(key.find(':') + 1);
        app.insert_resource(std::move(session));
        app.insert_resource(CurrentTarget{game::TargetType::Mob, std::to_string(first_mob(state.snapshot))});
        app.insert_resource(std::move(state));
        // Filled in place: moving a whole PlayerData trips a false -Wmaybe-uninitialized in GCC 12.
        app.init_resource<PlayerData>();
        app.world().resource_mut<PlayerData>().equipment = {{"MainHand", "Sword_08"}};
        app.init_resource<NetClient>();
        app.init_resource<GatherProgress>();
        app.init_resource<TextFocus>();
        app.init_resource<PlacingDeed>();
        app.init_resource<SettingsReturn>();
        // What the world plug-in keeps for the developer tools' windows.
        app.init_resource<WeaponGrip>();
        app.init_resource<ShieldGrip>();
        app.init_resource<DaggerGrip>();
        app.init_resource<HeldGrips>();
        app.init_resource<WornGrips>();
        if (with_hud) app.add_plugins(hud_plugin);
        app.insert_resource(engine::ManualTimeStep{1.0 / 60.0});
        // Icons in, everything laid out.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            app.update();
        } while (app.world().resource<engine::AssetServer>().busy() &&
                 std::chrono::steady_clock::now() < give_up);
        for (int i = 0; i < 5; ++i) app.update();
    }

    engine::ui::UiContext& ui() { return app.world().resource_mut<engine::ui::UiContext>(); }
    void count(benchmark::State& state) {
        state.counters["mirror_visits"] = static_cast<double>(ui().mirror_visits);
        state.counters["nodes"] = static_cast<double>(ui().tree.nodes.size());
        state.counters["draw_calls"] = static_cast<double>(ui().draw.commands.size());
    }
};

}  // namespace hud_bench
