// Island map: the one-time bake and the queries the terrain and actors run per vertex and per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "map/baked_map.h"
#include "map/house_plots.h"
#include "map/island_map.h"

namespace {

void BM_BakeIsland(benchmark::State& state) {
    for (auto _ : state) {
        game::BakedMap map = game::bake_island();
        benchmark::DoNotOptimize(map.vertex_heights.data());
    }
}
BENCHMARK(BM_BakeIsland)->Unit(benchmark::kMillisecond);

// Every grid vertex once, as a terrain rebuild reads them.
void BM_VertexHeightSweep(benchmark::State& state) {
    game::baked_map();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int32_t z = 0; z <= game::MAP_HEIGHT; ++z) {
            for (int32_t x = 0; x <= game::MAP_WIDTH; ++x) sum += game::vertex_height(x, z);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (game::MAP_WIDTH + 1) * (game::MAP_HEIGHT + 1));
}
BENCHMARK(BM_VertexHeightSweep)->Unit(benchmark::kMicrosecond);

// Every tile once, with a margin outside the grid.
void BM_TileKindAndPropSweep(benchmark::State& state) {
    game::baked_map();
    for (auto _ : state) {
        uint32_t count = 0;
        for (int32_t y = -8; y < game::MAP_HEIGHT + 8; ++y) {
            for (int32_t x = -8; x < game::MAP_WIDTH + 8; ++x) {
                count += static_cast<uint32_t>(game::tile_kind(x, y)) + (game::prop_at(x, y) ? 1u : 0u);
            }
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * (game::MAP_WIDTH + 16) * (game::MAP_HEIGHT + 16));
}
BENCHMARK(BM_TileKindAndPropSweep)->Unit(benchmark::kMicrosecond);

// Actor heights: a spread of points across the whole map.
void BM_GroundHeight(benchmark::State& state) {
    game::baked_map();
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 4096; ++i)
        points.emplace_back(static_cast<float>(i % 330) * 0.97f, static_cast<float>(i) * 0.141f);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const auto& [x, z] : points) sum += game::ground_height(x, z);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_GroundHeight)->Unit(benchmark::kMicrosecond);

// The placement preview's test across one row, with 50 houses standing: row 498 runs along the road,
// row 420 lies on open grass with no road in reach (every spot walks its whole ring).
void BM_HouseSpotValid(benchmark::State& state) {
    game::baked_map();
    const auto row = static_cast<int32_t>(state.range(0));
    std::vector<game::Footprint> houses;
    for (int32_t i = 0; i < 50; ++i) houses.push_back({80 + (i % 25) * 6, 486 + (i / 25) * 14, 2, 3});
    for (auto _ : state) {
        int valid = 0;
        for (int32_t x = 70; x < 250; ++x) valid += game::house_spot_valid({x, row, 4, 6}, houses) ? 1 : 0;
        benchmark::DoNotOptimize(valid);
    }
    state.SetItemsProcessed(state.iterations() * 180);
}
BENCHMARK(BM_HouseSpotValid)->Arg(498)->Arg(420)->Unit(benchmark::kMicrosecond);

}  // namespace
