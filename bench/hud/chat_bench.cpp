// What a change of the chat log costs a frame, headless with the whole HUD on the benchmark-scale world:
//   chat_relayout_200_lines   every frame the log holds 200 entries anew (the chat box shows the newest 100:
//                             their lines are despawned, spawned, laid out with wrapping and drawn)
//   chat_one_new_line         every frame one line arrives on a full log of 100 (the same rebuild)
// Counters: lines, mirror_visits, nodes, draw_calls.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/hud/hud_app.h"
#include "ui/hud/chat_lines.h"
#include "ui/hud/chat_log.h"

namespace {

using namespace client;
using hud_bench::HudApp;

// 200 entries from the snapshot's chat of 2 to 14 words, stamped from `first` on.
std::vector<game::ChatEntry> chat_of(const game::WorldSnapshot& world, int64_t first) {
    std::vector<game::ChatEntry> log;
    for (int64_t i = 0; i < 200; ++i) {
        game::ChatEntry e = world.chat_log[static_cast<size_t>(i) % world.chat_log.size()];
        e.time = first + i;
        log.push_back(std::move(e));
    }
    return log;
}

void count_lines(HudApp& hud, benchmark::State& state) {
    hud.count(state);
    state.counters["lines"] =
        static_cast<double>(hud.app.world().query<engine::Entity, engine::With<ChatLine>>().count());
}

void chat_relayout_200_lines(benchmark::State& state) {
    HudApp hud(true);
    const game::WorldSnapshot& world = hud.app.world().resource<WorldState>().snapshot;
    const std::vector<game::ChatEntry> logs[] = {chat_of(world, 1000), chat_of(world, 2000)};
    std::vector<game::ChatEntry> extras;
    for (size_t i = 0; i < logs[0].size(); i += 5) extras.push_back(logs[0][i]);
    hud.app.world().resource_mut<ChatExtras>().lines = extras;
    size_t next = 0;
    for (auto _ : state) {
        hud.app.world().resource_mut<ChatLog>().lines = logs[next++ % 2];
        hud.app.update();
    }
    count_lines(hud, state);
}
BENCHMARK(chat_relayout_200_lines)->Unit(benchmark::kMicrosecond);

void chat_one_new_line(benchmark::State& state) {
    HudApp hud(true);
    const game::WorldSnapshot& world = hud.app.world().resource<WorldState>().snapshot;
    std::vector<game::ChatEntry> log = chat_of(world, 1000);
    trim_to_newest(log);
    hud.app.world().resource_mut<ChatLog>().lines = log;
    hud.app.update();
    int64_t time = 5000;
    for (auto _ : state) {
        std::vector<game::ChatEntry>& lines = hud.app.world().resource_mut<ChatLog>().lines;
        game::ChatEntry e = lines.front();
        e.time = ++time;
        lines.push_back(std::move(e));
        trim_to_newest(lines);
        hud.app.update();
    }
    count_lines(hud, state);
}
BENCHMARK(chat_one_new_line)->Unit(benchmark::kMicrosecond);

}  // namespace
