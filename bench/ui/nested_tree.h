#pragma once
// The nested benchmark trees: a root plus `depth` levels, every non-leaf with ten children. Level L (root 0)
// is a row when L is even and above 0, otherwise a column.
//   nested_grow_fixed:     root without a size; every other node flex-grow 1, 10 x 10.
//   nested_definite_root:  root 200 x 2000 (depth 3) or 200 x 20000 (depth 4); inner levels flex-grow 1
//                          without a size; leaves 10 x 10 without grow.

#include <vector>

#include "engine/ui/tree.h"

namespace ui_bench {

enum class NestedShape { GrowFixed, DefiniteRoot };

struct NestedTree {
    engine::ui::UiTree tree;
    std::vector<std::vector<engine::ui::NodeId>> levels;  // levels[0] holds the root
};

inline NestedTree build_nested(int depth, NestedShape shape) {
    using namespace engine::ui;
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

}  // namespace ui_bench
