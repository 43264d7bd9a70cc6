#include "engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "engine/ui/text_layout.h"
#include "ui/test_font.h"

namespace engine::ui {
namespace {

using testing::test_font;

void lay_out(UiTree& tree) {
    compute_layout(tree, {{800, 600}, 1.0f, font_measurer(test_font())});
}

struct Panel {
    UiTree tree;
    NodeId root, label, icon, list, line;

    Panel() {
        root = add_node(tree);
        set_style(tree, root,
                  Style{.flex_direction = FlexDirection::Column,
                        .width = px(200),
                        .height = px(120),
                        .padding = Edges::all(px(8)),
                        .border = Edges::all(px(2))});
        set_visuals(tree, root,
                    Visuals{.background = {0.12f, 0.12f, 0.16f, 0.92f},
                            .border_color = {0.35f, 0.38f, 0.42f, 1.0f},
                            .radius = CornerRadii::all(6.0f)});
        label = add_node(tree, root);
        set_text(tree, label,
                 TextContent{.text = "Hi",
                             .font_size = 14.0f,
                             .color = {1, 1, 1, 1},
                             .shadow = TextShadow{{1.0f, 1.0f}, {0, 0, 0, 0.5f}}});
        icon = add_node(tree, root);
        set_style(tree, icon, Style{.width = px(16), .height = px(16)});
        set_visuals(tree, icon, Visuals{.image = ImageContent{7, {1, 1, 1, 1}}});
        list = add_node(tree, root);
        set_style(tree, list, Style{.overflow = Overflow::Clip, .height = px(20)});
        line = add_node(tree, list);
        set_style(tree, line, Style{.width = px(500), .height = px(10)});
        set_visuals(tree, line, Visuals{.background = {1, 0, 0, 1}});
        lay_out(tree);
    }
};

TEST(DrawList, panel_paints_box_text_with_shadow_image_and_clipped_child_in_tree_order) {
    Panel p;
    DrawData data;
    build_draw_data(p.tree, &test_font(), data);
    ASSERT_EQ(data.layers.size(), 1u);
    const DrawList& list = data.layers[0];
    // Box, 2 shadow glyphs, 2 glyphs, image, clipped box: 7 quads.
    EXPECT_EQ(list.vertices.size(), 7u * 4u);
    EXPECT_EQ(list.indices.size(), 7u * 6u);
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[0].texture_kind, TextureKind::None);
    EXPECT_EQ(list.commands[1].texture_kind, TextureKind::Glyphs);
    EXPECT_EQ(list.commands[1].index_count, 4u * 6u);
    EXPECT_EQ(list.commands[2].texture_kind, TextureKind::Image);
    EXPECT_EQ(list.commands[2].texture, 7u);
    EXPECT_EQ(list.commands[3].clip, node(p.tree, p.line).result.clip);
    const Rect line_clip = node(p.tree, p.line).result.clip;
    EXPECT_EQ(line_clip.max.x, 190.0f);  // the list's right edge, not the line's 510

    const UiVertex& box = list.vertices[0];
    EXPECT_EQ(box.kind, static_cast<float>(PrimitiveKind::Box));
    EXPECT_EQ(box.position, glm::vec2(0, 0));
    EXPECT_EQ(box.half_size, glm::vec2(100, 60));
    EXPECT_EQ(box.radii, glm::vec4(6.0f));
    EXPECT_EQ(box.border, glm::vec4(2.0f));
    EXPECT_EQ(box.border_color.a, 1.0f);
    EXPECT_FLOAT_EQ(box.color.a, 0.92f);
    // The shadow's first glyph sits one pixel right of and below the text's first glyph, in its own colour.
    const UiVertex& shadow = list.vertices[4];
    const UiVertex& glyph = list.vertices[12];
    EXPECT_EQ(shadow.position - glyph.position, glm::vec2(1, 1));
    EXPECT_FLOAT_EQ(shadow.color.a, 0.5f);
    EXPECT_EQ(glyph.kind, static_cast<float>(PrimitiveKind::Glyph));
}

TEST(DrawList, invisible_and_hidden_nodes_paint_nothing_and_z_index_opens_layers) {
    Panel p;
    set_visuals(p.tree, p.root, Visuals{});  // transparent, no border colour
    Style hidden = node(p.tree, p.icon).style;
    hidden.display = Display::None;
    set_style(p.tree, p.icon, hidden);
    set_z_index(p.tree, p.list, 50);
    lay_out(p.tree);
    DrawData data;
    build_draw_data(p.tree, &test_font(), data);
    ASSERT_EQ(data.layers.size(), 2u);
    EXPECT_EQ(data.layers[0].vertices.size(), 4u * 4u);  // only the text and its shadow
    EXPECT_EQ(data.layers[1].vertices.size(), 4u);       // the red line, above
}

}  // namespace
}  // namespace engine::ui
