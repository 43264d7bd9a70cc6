// What the in-game HUD costs a frame, on the benchmark-scale world with a mob targeted, headless (layout
// and draw lists, no GL):
//   frame_without_hud          the same app without the HUD: time, input, transforms, the UI's checks
//   hud_nothing_changed        a frame in which nothing the HUD shows changed
//   hud_new_snapshot           every frame a new snapshot 0.2 s later (health drifting: bar widths move)
//   hud_gathering              a gathering in progress: the gather bar's fill and label change every frame
//   hud_full_relayout          every node laid out again and the draw lists rebuilt, with the HUD's systems
// Counters: mirror_visits (node entities the UI mirror looked at in the last frame), nodes, draw_calls.
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/hud/hud_app.h"

namespace {

using namespace client;
using hud_bench::HudApp;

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
