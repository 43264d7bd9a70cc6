#pragma once
// UI trees shared by the UI tests and benchmarks, so both check and time the same shapes.
//
// The nested trees: a root plus `depth` levels, every non-leaf with ten children. Level L (root 0) is a
// row when L is even and above 0, otherwise a column.
//   nested_grow_fixed:     root without a size; every other node flex-grow 1, 10 x 10.
//   nested_definite_root:  root 200 x 2000 (depth 3) or 200 x 20000 (depth 4); inner levels flex-grow 1
//                          without a size; leaves 10 x 10 without grow.

#include <cstdint>
#include <vector>

#include "engine/ui/tree.h"

namespace engine::ui::fixtures {

enum class NestedShape { GrowFixed, DefiniteRoot };

struct NestedTree {
    UiTree tree;
    std::vector<std::vector<NodeId>> levels;  // levels[0] holds the root
};

inline NestedTree build_nested(int depth, NestedShape shape) {
    NestedTree t;
    Style root{.flex_direction = FlexDirection::Column};
    if (shape == NestedShape::DefiniteRoot) {
        root.width = px(200);
        root.height = px(depth == 4 ? 20000.0f : 2000.0f);
    }
    const NodeId r = add_node(t.tree);
    set_style(t.tree, r, root);
    t.levels.push_back({r});
    for (int level = 1; level <= depth; ++level) {
        Style s{.flex_direction = level % 2 == 0 ? FlexDirection::Row : FlexDirection::Column};
        if (shape == NestedShape::GrowFixed || level == depth) {
            s.width = px(10);
            s.height = px(10);
        }
        if (shape == NestedShape::GrowFixed || level < depth) s.flex_grow = 1;
        t.levels.emplace_back();
        for (NodeId parent : t.levels[static_cast<std::size_t>(level) - 1]) {
            for (int i = 0; i < 10; ++i) {
                const NodeId id = add_node(t.tree, parent);
                set_style(t.tree, id, s);
                t.levels.back().push_back(id);
            }
        }
    }
    return t;
}

// A HUD of 300 nodes, 100 of them texts: ten overlapping panels (each a title and nine rows of an icon
// and a label) and nine bars under one full-window root. The icons show `icon_texture`.
inline UiTree build_hud(std::uint64_t icon_texture = 1) {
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
            set_visuals(tree, icon, Visuals{.image = ImageContent{icon_texture, {1, 1, 1, 1}}});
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

}  // namespace engine::ui::fixtures
