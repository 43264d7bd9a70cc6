// What the item windows cost a frame, on the benchmark-scale world with all six open and full
// inventories, headless (layout and draw lists, no GL):
//   windows_nothing_changed   a frame in which nothing the windows show changed
//   windows_rebuild_all       every frame new player data: all six windows emptied and built again, laid
//                             out and drawn into the draw lists
// The rebuild's own cost is the difference of the two. Counters: nodes (UI nodes in the tree),
// mirror_visits (node entities the UI mirror looked at in the last frame), draw_calls, windows.
#include <chrono>

#include <benchmark/benchmark.h>

#include "bench/hud/hud_app.h"
#include "bench/windows/all_windows.h"
#include "engine/assets/asset_server.h"
#include "ui/hud/hud_flags.h"
#include "ui/hud/window_frame.h"
#include "world/entity_id.h"

namespace {

using namespace client;
using namespace bench_windows;

// The HUD benchmark's world with every item window open and filled, the local player by the shared chest.
struct WindowsApp {
    hud_bench::HudApp hud{true};
    engine::App& app = hud.app;

    WindowsApp() {
        WorldState& state = app.world().resource_mut<WorldState>();
        add_window_owners(state.snapshot, app.world().resource<Session>().account);
        ++state.rev;
        insert_window_contents(app);
        app.world().spawn(EntityId{EntityId::Player{app.world().resource<Session>().char_key()}},
                          RenderTarget{{HERE.x, 0, HERE.y}});
        app.world().resource_mut<HudFlags>() = all_windows_open();
        // Windows built, icons in, everything laid out.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            app.update();
        } while (app.world().resource<engine::AssetServer>().busy() &&
                 std::chrono::steady_clock::now() < give_up);
        for (int i = 0; i < 5; ++i) app.update();
    }

    void count(benchmark::State& state) {
        hud.count(state);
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
