#include <benchmark/benchmark.h>

#include "items/item_table.h"

namespace {

// The list all_items() holds: ten fixed items and the generated gear.
void BM_build_item_list(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<game::ItemDef> items = game::build_item_list();
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_build_item_list);

// The whole first use of item_by_name: the list and its name index.
void BM_build_item_table(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<game::ItemDef> items = game::build_item_list();
        game::ItemIndex index = game::build_item_index(items);
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(BM_build_item_table);

}  // namespace
