// UI layout workloads: the nested trees (first layout of a fresh tree, and build + layout + free) and a
// full relayout plus draw-list build of a HUD-sized tree.

#include <benchmark/benchmark.h>

#include "bench/ui/nested_tree.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_layout.h"

namespace {

using namespace engine::ui;
using ui_bench::NestedShape;

const LayoutContext kWindow{{1920, 1080}, 1.0f, {}};

void first_layout(benchmark::State& state, NestedShape shape) {
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto* tree = new ui_bench::NestedTree(ui_bench::build_nested(depth, shape));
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
        ui_bench::NestedTree tree = ui_bench::build_nested(depth, shape);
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

// --- HUD-sized tree: 300 nodes, 100 of them texts ---

// Ten panels (each a title and nine rows of a label and an icon) and nine bars under one full-window root.
UiTree build_hud() {
    UiTree tree;
    const NodeId root = add_node(tree);
    set_style(tree, root,
              Style{.position_type = PositionType::Absolute, .width = percent(100), .height = percent(100)});
    const Visuals panel_look{.background = {0.12f, 0.12f, 0.16f, 0.92f},
                             .border_color = {0.35f, 0.38f, 0.42f, 1.0f},
                             .radius = CornerRadii::all(6.0f)};
    for (int p = 0; p < 10; ++p) {
        const NodeId panel = add_node(tree, root);
        set_style(tree, panel,
                  Style{.position_type = PositionType::Absolute,
                        .flex_direction = FlexDirection::Column,
                        .width = px(260),
                        .inset = {.left = px(20.0f + 190.0f * static_cast<float>(p)), .top = px(60)},
                        .padding = Edges::all(px(10)),
                        .border = Edges::all(px(2)),
                        .row_gap = px(6)});
        set_visuals(tree, panel, panel_look);
        const NodeId title = add_node(tree, panel);
        set_text(
            tree, title,
            TextContent{.text = "Inventory \u2605", .font_size = 14.0f, .color = {0.95f, 0.95f, 0.95f, 1}});
        for (int r = 0; r < 9; ++r) {
            const NodeId row = add_node(tree, panel);
            set_style(tree, row, Style{.align_items = AlignItems::Center, .column_gap = px(8)});
            const NodeId icon = add_node(tree, row);
            set_style(tree, icon, Style{.width = px(32), .height = px(32)});
            set_visuals(tree, icon, Visuals{.image = ImageContent{1, {1, 1, 1, 1}}});
            const NodeId label = add_node(tree, row);
            set_style(tree, label, Style{.flex_grow = 1});
            set_text(tree, label,
                     TextContent{.text = "Iron Sword of the Night \u2014 12 dmg",
                                 .font_size = 13.0f,
                                 .color = {0.95f, 0.95f, 0.95f, 0.9f},
                                 .shadow = TextShadow{{1, 1}, {0.15f, 0.15f, 0.18f, 0.9f}}});
        }
    }
    for (int b = 0; b < 9; ++b) {
        const NodeId bar = add_node(tree, root);
        set_style(tree, bar,
                  Style{.position_type = PositionType::Absolute,
                        .width = px(200),
                        .height = px(10),
                        .inset = {.left = px(20), .bottom = px(20.0f + 14.0f * static_cast<float>(b))}});
        set_visuals(tree, bar, Visuals{.background = {0.75f, 0.2f, 0.2f, 1}, .radius = CornerRadii::all(2)});
    }
    return tree;
}

void BM_hud_relayout_and_draw_lists(benchmark::State& state) {
    Font font = load_font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    UiTree tree = build_hud();
    LayoutContext context{{1920, 1080}, 1.0f, [&font](const TextContent& t, float max_width) {
                              return measure_text(font, t.text, t.font_size, max_width);
                          }};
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
