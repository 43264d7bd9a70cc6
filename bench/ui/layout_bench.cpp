// UI workloads: the nested trees (first layout of a fresh tree, and build + layout + free); on a HUD-sized
// tree a full relayout plus draw-list build, and an unchanged frame (plain tree, and through the plug-in),
// with the uploads and draw calls a frame would make as counters.

#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/tests/common/ui_trees.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/interaction.h"
#include "engine/ui/layout.h"
#include "engine/ui/quad_upload.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_context.h"
#include "engine/ui/ui_plugin.h"
#include "engine/window/window_plugin.h"

namespace {

using namespace engine;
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

// --- the HUD-sized tree (300 nodes, 100 texts) ---

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Everything is laid out and painted again; draw calls are the commands of the result.
void BM_hud_relayout_and_draw_lists(benchmark::State& state) {
    Font font = load_font(kFont);
    UiTree tree = fixtures::build_hud();
    const LayoutContext context{{1920, 1080}, 1.0f, font_measurer(font)};
    DrawData data;
    compute_layout(tree, context);
    build_draw_data(tree, &font, data);
    for (auto _ : state) {
        invalidate_layout(tree);  // nothing cached is reused
        compute_layout(tree, context);
        build_draw_data(tree, &font, data);
        benchmark::DoNotOptimize(data.quads.data());
    }
    state.counters["nodes"] = static_cast<double>(tree.nodes.size());
    state.counters["quads"] = static_cast<double>(data.quads.size());
    state.counters["draw_calls"] = static_cast<double>(data.commands.size());
}

// A frame in which nothing changed: pointer states, the layout check, the draw-list check and the upload
// plan. Uploads count the buffer writes a frame would make after the first.
void BM_hud_unchanged_frame(benchmark::State& state) {
    Font font = load_font(kFont);
    UiTree tree = fixtures::build_hud();
    const LayoutContext context{{1920, 1080}, 1.0f, font_measurer(font)};
    DrawData data;
    QuadMirror mirror;
    PointerLatch latch;
    const PointerInput pointer{glm::vec2(500, 300)};
    compute_layout(tree, context);
    build_draw_data(tree, &font, data);
    const QuadUpload first = plan_quad_upload(mirror, data);
    double uploads = 0.0;
    double upload_bytes = 0.0;
    for (auto _ : state) {
        update_interaction(tree, draw_order(tree), pointer, latch);
        if (compute_layout(tree, context) || data.paint_revision != tree.paint_revision)
            build_draw_data(tree, &font, data);
        const QuadUpload upload = plan_quad_upload(mirror, data);
        uploads += upload.empty() ? 0.0 : 1.0;
        upload_bytes += static_cast<double>(upload.count * sizeof(UiQuad));
    }
    state.counters["uploads"] = benchmark::Counter(uploads, benchmark::Counter::kAvgIterations);
    state.counters["upload_bytes"] = benchmark::Counter(upload_bytes, benchmark::Counter::kAvgIterations);
    state.counters["first_upload_bytes"] = static_cast<double>(first.count * sizeof(UiQuad));
    state.counters["draw_calls"] = static_cast<double>(data.commands.size());
}

// The same HUD as node entities, one unchanged frame of the UI's systems without a window (no GL).
void BM_hud_plugin_unchanged_frame(benchmark::State& state) {
    App app;
    app.add_plugins(input_plugin, UiPlugin{kFont});
    fixtures::spawn_hud(app.world());
    for (int i = 0; i < 3; ++i) app.update();
    for (auto _ : state) app.update();
    const UiContext& ui = app.world().resource<UiContext>();
    state.counters["draw_calls"] = static_cast<double>(ui.draw.commands.size());
    state.counters["mirror_visits"] = static_cast<double>(ui.mirror_visits);
}

BENCHMARK(BM_hud_relayout_and_draw_lists)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_hud_unchanged_frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_hud_plugin_unchanged_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
