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
#include "bench/windows/all_windows.h"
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
#include "ui/hud/hud_flags.h"
#include "ui/hud/hud_plugin.h"
#include "ui/widgets/text_focus.h"
#include "world/entity_id.h"
#include "world/placing_deed.h"

namespace {

using namespace client;

using namespace bench_windows;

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
        add_window_owners(state.snapshot, session.account);
        app.insert_resource(std::move(session));
        app.insert_resource(std::move(state));

        insert_window_contents(app);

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
        app.world().resource_mut<HudFlags>() = all_windows_open();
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
