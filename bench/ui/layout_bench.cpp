// UI layout workloads: the nested trees (first layout of a fresh tree, and build + layout + free) and a
// full relayout plus draw-list build of a HUD-sized tree.

#include <benchmark/benchmark.h>

#include "engine/tests/common/ui_trees.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_layout.h"

namespace {

using namespace engine::ui;
using fixtures::NestedShape;

const LayoutContext kWindow{{1920, 1080}, 1.0f, {}};

void first_layout(benchmark::State& state, NestedShape shape) {
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto* tree = new fixtures::NestedTree(fixtures::build_nested(depth, shape));
        state.ResumeTiming();
        compute_layout(tree->tree, kWindow);
        benchmark::DoNotOptimize(tree->tree.nodes.back().result.position);
        state.PauseTiming();
        delete tree;
        state.ResumeTiming();
    }
    state.counters["nodes"] = depth == 3 ? 1111 : 11111;
}

void build_layout_free(benchmark::State& state, NestedShape shape) {
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        fixtures::NestedTree tree = fixtures::build_nested(depth, shape);
        compute_layout(tree.tree, kWindow);
        benchmark::DoNotOptimize(tree.tree.nodes.back().result.position);
    }
    state.counters["nodes"] = depth == 3 ? 1111 : 11111;
}

void BM_nested_grow_fixed_first_layout(benchmark::State& s) {
    first_layout(s, NestedShape::GrowFixed);
}
void BM_nested_grow_fixed_build_layout_free(benchmark::State& s) {
    build_layout_free(s, NestedShape::GrowFixed);
}
void BM_nested_definite_root_first_layout(benchmark::State& s) {
    first_layout(s, NestedShape::DefiniteRoot);
}
void BM_nested_definite_root_build_layout_free(benchmark::State& s) {
    build_layout_free(s, NestedShape::DefiniteRoot);
}

BENCHMARK(BM_nested_grow_fixed_first_layout)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_nested_grow_fixed_build_layout_free)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_nested_definite_root_first_layout)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_nested_definite_root_build_layout_free)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// --- the HUD-sized tree ---

void BM_hud_relayout_and_draw_lists(benchmark::State& state) {
    Font font = load_font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    UiTree tree = fixtures::build_hud();
    LayoutContext context{{1920, 1080}, 1.0f, font_measurer(font)};
    DrawData data;
    compute_layout(tree, context);
    build_draw_data(tree, &font, data);
    for (auto _ : state) {
        invalidate_layout(tree);  // nothing cached is reused
        compute_layout(tree, context);
        build_draw_data(tree, &font, data);
        benchmark::DoNotOptimize(data.layers[0].vertices.data());
    }
    state.counters["nodes"] = static_cast<double>(tree.nodes.size());
}

BENCHMARK(BM_hud_relayout_and_draw_lists)->Unit(benchmark::kMicrosecond);

}  // namespace
