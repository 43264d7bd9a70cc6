// What the in-game HUD costs a frame, on the benchmark-scale world with a mob targeted, headless (layout
// and draw lists, no GL):
//   frame_without_hud          the same app without the HUD: time, input, transforms, the UI's checks
//   hud_nothing_changed        a frame in which nothing the HUD shows changed
//   hud_new_snapshot           every frame a new snapshot 0.2 s later (health drifting: bar widths move)
//   hud_gathering              a gathering in progress: the gather bar's fill and label change every frame
//   hud_full_relayout          every node laid out again and the draw lists rebuilt, with the HUD's systems
// Counters: mirror_visits (node entities the UI mirror looked at in the last frame), nodes, draw_calls.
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
#include "map/island_map.h"
#include "net/net_client.h"
#include "state/app_state.h"
#include "state/client_state.h"
#include "state/session.h"
#include "ui/hud/hud_plugin.h"
#include "ui/widgets/text_focus.h"
#include "world/placing_deed.h"

namespace {

using namespace client;

// The first character, by key, that is fed: its buff row shows.
std::string local_key(const game::WorldSnapshot& world) {
    std::vector<std::string> keys;
    for (const auto& [key, c] : world.characters) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys)
        if (world.characters.at(key).food_buff_end) return key;
    return keys.front();
}

uint32_t first_mob(const game::WorldSnapshot& world) {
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
        PlayerData player;
        player.equipment = {{"MainHand", "Sword_08"}};
        app.insert_resource(std::move(player));
        app.init_resource<NetClient>();
        app.init_resource<GatherProgress>();
        app.init_resource<TextFocus>();
        app.init_resource<PlacingDeed>();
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

void frame_without_hud(benchmark::State& state) {
    HudApp hud(false);
    for (auto _ : state) hud.app.update();
    hud.count(state);
}
BENCHMARK(frame_without_hud)->Unit(benchmark::kMicrosecond);

void hud_nothing_changed(benchmark::State& state) {
    HudApp hud(true);
    for (auto _ : state) hud.app.update();
    hud.count(state);
}
BENCHMARK(hud_nothing_changed)->Unit(benchmark::kMicrosecond);

void hud_new_snapshot(benchmark::State& state) {
    HudApp hud(true);
    // Made beforehand: the dispatcher's work is not the HUD's.
    std::vector<game::WorldSnapshot> snapshots;
    game::WorldSnapshot world = hud.app.world().resource<WorldState>().snapshot;
    for (uint32_t step = 1; step <= 64; ++step) {
        bench::step_bench_world(world, step);
        snapshots.push_back(world);
    }
    size_t next = 0;
    for (auto _ : state) {
        WorldState& current = hud.app.world().resource_mut<WorldState>();
        std::swap(current.snapshot, snapshots[next++ % snapshots.size()]);
        ++current.rev;
        hud.app.update();
    }
    hud.count(state);
}
BENCHMARK(hud_new_snapshot)->Unit(benchmark::kMicrosecond);

void hud_gathering(benchmark::State& state) {
    HudApp hud(true);
    GatherProgress& gather = hud.app.world().resource_mut<GatherProgress>();
    gather = {std::chrono::steady_clock::now(), 150, 480, 5.0f};
    for (auto _ : state) {
        // A new gather once one would be complete, so the bar keeps moving.
        if (std::chrono::steady_clock::now() - *gather.started > std::chrono::seconds(4))
            gather.started = std::chrono::steady_clock::now();
        hud.app.update();
    }
    hud.count(state);
}
BENCHMARK(hud_gathering)->Unit(benchmark::kMicrosecond);

void hud_full_relayout(benchmark::State& state) {
    HudApp hud(true);
    for (auto _ : state) {
        engine::ui::invalidate_layout(hud.ui().tree);  // nothing cached is reused
        hud.app.update();
    }
    hud.count(state);
}
BENCHMARK(hud_full_relayout)->Unit(benchmark::kMicrosecond);

}  // namespace
