#pragma once
// UI trees shared by the UI tests and benchmarks, so both check and time the same shapes.
//
// The nested trees: a root plus `depth` levels, every non-leaf with ten children. Level L (root 0) is a
// row when L is even and above 0, otherwise a column.
//   nested_grow_fixed:     root without a size; every other node flex-grow 1, 10 x 10.
//   nested_definite_root:  root 200 x 2000 (depth 3) or 200 x 20000 (depth 4); inner levels flex-grow 1
//                          without a size; leaves 10 x 10 without grow.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ecs/world.h"
#include "engine/ui/components.h"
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
// and a label) and nine bars under one full-window root. `add(parent, style, visuals, text)` makes one
// node (parent of the root: none) and gives back what names it; the icons show `icon_texture`.
template <class Id, class Add>
void hud_shape(std::uint64_t icon_texture, Add&& add) {
    const Id root =
        add(std::optional<Id>{},
            Style{.position_type = PositionType::Absolute, .width = percent(100), .height = percent(100)},
            Visuals{}, std::optional<TextContent>{});
    const Visuals panel_look{.background = {0.12f, 0.12f, 0.16f, 0.92f},
                             .border_color = {0.35f, 0.38f, 0.42f, 1.0f},
                             .radius = CornerRadii::all(6.0f)};
    for (int p = 0; p < 10; ++p) {
        const Id panel =
            add(std::optional<Id>{root},
                Style{.position_type = PositionType::Absolute,
                      .flex_direction = FlexDirection::Column,
                      .width = px(260),
                      .inset = {.left = px(20.0f + 190.0f * static_cast<float>(p)), .top = px(60)},
                      .padding = Edges::all(px(10)),
                      .border = Edges::all(px(2)),
                      .row_gap = px(6)},
                panel_look, std::optional<TextContent>{});
        add(std::optional<Id>{panel}, Style{}, Visuals{},
            std::optional<TextContent>{TextContent{
                .text = "Inventory \u2605", .font_size = 14.0f, .color = {0.95f, 0.95f, 0.95f, 1}}});
        for (int r = 0; r < 9; ++r) {
            const Id row =
                add(std::optional<Id>{panel}, Style{.align_items = AlignItems::Center, .column_gap = px(8)},
                    Visuals{}, std::optional<TextContent>{});
            add(std::optional<Id>{row}, Style{.width = px(32), .height = px(32)},
                Visuals{.image = ImageContent{icon_texture, {1, 1, 1, 1}}}, std::optional<TextContent>{});
            add(std::optional<Id>{row}, Style{.flex_grow = 1}, Visuals{},
                std::optional<TextContent>{
                    TextContent{.text = "Iron Sword of the Night \u2014 12 dmg",
                                .font_size = 13.0f,
                                .color = {0.95f, 0.95f, 0.95f, 0.9f},
                                .shadow = TextShadow{{1, 1}, {0.15f, 0.15f, 0.18f, 0.9f}}}});
        }
    }
    for (int b = 0; b < 9; ++b) {
        add(std::optional<Id>{root},
            Style{.position_type = PositionType::Absolute,
                  .width = px(200),
                  .height = px(10),
                  .inset = {.left = px(20), .bottom = px(20.0f + 14.0f * static_cast<float>(b))}},
            Visuals{.background = {0.75f, 0.2f, 0.2f, 1}, .radius = CornerRadii::all(2)},
            std::optional<TextContent>{});
    }
}

// The HUD as a plain tree.
inline UiTree build_hud(std::uint64_t icon_texture = 1) {
    UiTree tree;
    hud_shape<NodeId>(icon_texture, [&tree](std::optional<NodeId> parent, const Style& style,
                                            const Visuals& visuals, const std::optional<TextContent>& text) {
        const NodeId id = add_node(tree, parent.value_or(NodeId{}));
        set_style(tree, id, style);
        set_visuals(tree, id, visuals);
        if (text) set_text(tree, id, *text);
        return id;
    });
    return tree;
}

// The HUD as node entities; the icons show `icon`.
inline void spawn_hud(World& world, const Handle<Image>& icon = {}) {
    hud_shape<Entity>(icon.id().value, [&](std::optional<Entity> parent, const Style& style,
                                           const Visuals& visuals, const std::optional<TextContent>& text) {
        const Entity e = world.spawn(Node{style});
        if (visuals.background.a > 0.0f) world.insert(e, BackgroundColor{visuals.background});
        if (visuals.border_color.a > 0.0f) world.insert(e, BorderColor{visuals.border_color});
        if (visuals.radius != CornerRadii{}) world.insert(e, BorderRadius{visuals.radius});
        if (visuals.image) world.insert(e, UiImage{icon, visuals.image->tint});
        if (text) world.insert(e, Text{*text});
        if (parent) world.add_child(*parent, e);
        return e;
    });
}

}  // namespace engine::ui::fixtures
