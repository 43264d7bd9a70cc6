/*
 * Lays out small UI trees and checks the quads and draw commands built from them. Quads come in
 * paint order, and a command covers a run of them that can be drawn with one texture and one clip.
 * The painting step reads positions and clips from the last layout, so a tree has to be laid out
 * again after an edit and before build_draw_data.
 */
#include "engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include "common/ui_trees.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_layout.h"
#include "ui/test_font.h"

namespace engine::ui {
namespace {

using testing::test_font;

// Measures with the same font that the tests paint with, so the glyphs fit the boxes made for
// them.
void lay_out(UiTree& tree) {
    compute_layout(tree, {{800, 600}, 1.0f, font_measurer(test_font())});
}

// A column with one child for each kind of content, already laid out when the constructor returns.
// Tests that change it must call lay_out again.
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
        // With no width of its own the list fills the column: 200 - 2 * (8 + 2) = 180, from x = 10
        // to 190. The 500 wide line inside it is there to be clipped.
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
    // Box, 2 shadow glyphs, 2 glyphs, image, clipped box: 7 quads.
    ASSERT_EQ(data.quads.size(), 7u);
    // The box and the text share one command: boxes sample no texture.
    ASSERT_EQ(data.commands.size(), 3u);
    EXPECT_EQ(data.commands[0].texture_kind, TextureKind::Glyphs);
    EXPECT_EQ(data.commands[0].count, 5u);
    EXPECT_EQ(data.commands[1].texture_kind, TextureKind::Image);
    EXPECT_EQ(data.commands[1].texture, 7u);
    // A box could join the image's command, as it needs no texture, but its clip differs, and that
    // forces a third command.
    EXPECT_EQ(data.commands[2].clip, node(p.tree, p.line).result.clip);
    const Rect line_clip = node(p.tree, p.line).result.clip;
    EXPECT_EQ(line_clip.max.x, 190.0f);  // the list's right edge, not the line's 510

    const UiQuad& box = data.quads[0];
    EXPECT_EQ(box.kind, static_cast<float>(PrimitiveKind::Box));
    EXPECT_EQ(box.rect, glm::vec4(0, 0, 200, 120));
    EXPECT_EQ(box.radii, glm::vec4(6.0f));
    EXPECT_EQ(box.border, glm::vec4(2.0f));
    EXPECT_EQ(unpack_color(box.border_color).a, 1.0f);
    // Colours are packed, so the alpha may be off by one step of an 8-bit channel: 0.92 * 255 =
    // 234.6 is not a whole number. An alpha of 1 survives exactly.
    EXPECT_NEAR(unpack_color(box.color).a, 0.92f, 1.0f / 255.0f);
    // The shadow's first glyph sits one pixel right of and below the text's first glyph, in its own colour.
    const UiQuad& shadow = data.quads[1];
    // Quads 1 and 2 are the shadow's glyphs and 3 and 4 the text's, so the whole shadow lies under
    // the text.
    const UiQuad& glyph = data.quads[3];
    EXPECT_EQ(glm::vec2(shadow.rect) - glm::vec2(glyph.rect), glm::vec2(1, 1));
    EXPECT_NEAR(unpack_color(shadow.color).a, 0.5f, 1.0f / 255.0f);
    EXPECT_EQ(glyph.kind, static_cast<float>(PrimitiveKind::Glyph));
}

TEST(DrawList, invisible_and_hidden_nodes_paint_nothing_and_z_index_paints_above) {
    Panel p;
    // The border keeps its width of 2 from the style, yet without a colour it gives no quad.
    set_visuals(p.tree, p.root, Visuals{});  // transparent, no border colour
    // Starts from the icon's present style, so display is the one setting that changes.
    Style hidden = node(p.tree, p.icon).style;
    hidden.display = Display::None;
    set_style(p.tree, p.icon, hidden);
    set_z_index(p.tree, p.list, 50);
    Visuals red_box{.background = {1, 0, 0, 1}};
    set_visuals(p.tree, p.list, red_box);  // under its line, above the text
    // Hiding the icon moves the list up, so the positions from the constructor are out of date.
    // The last check reads the list's place from the tree for the same reason.
    lay_out(p.tree);
    DrawData data;
    build_draw_data(p.tree, &test_font(), data);
    ASSERT_EQ(data.quads.size(), 4u + 2u);  // the text and its shadow, then the list and its line
    EXPECT_EQ(data.quads[4].rect,
              glm::vec4(node(p.tree, p.list).result.position,
                        node(p.tree, p.list).result.position + node(p.tree, p.list).result.size));
}

// Batching may move a part into an earlier command only where nothing painted in between overlaps it.
TEST(DrawList, batches_by_texture_without_changing_what_overlaps) {
    struct Case {
        const char* name;
        float second_icon_x;  // the label lies between 20 and 120
        std::size_t commands;
        TextureKind last;
    };
    // The first icon covers x 0 to 16. A second one at 200 touches nothing painted in between and
    // can join it, leaving the label's command last. At 20 to 36 it lies over the label, and
    // drawing it earlier would put it underneath, so it needs a third command.
    const Case cases[] = {
        {"icons apart from the label share one command", 200.0f, 2u, TextureKind::Glyphs},
        {"an icon over the label keeps its place above it", 20.0f, 3u, TextureKind::Image},
    };
    for (const Case& c : cases) {
        UiTree tree;
        // Absolute nodes without a parent sit exactly at the given x, so whether two of them
        // overlap depends on the case's numbers and not on the flow.
        auto absolute = [&](float x, float w) {
            const NodeId id = add_node(tree);
            set_style(tree, id,
                      Style{.position_type = PositionType::Absolute,
                            .width = px(w),
                            .height = px(16),
                            .inset = {.left = px(x), .top = px(0)}});
            return id;
        };
        set_visuals(tree, absolute(0, 16), Visuals{.image = ImageContent{3, {1, 1, 1, 1}}});
        set_text(tree, absolute(20, 100), TextContent{.text = "label", .font_size = 14.0f});
        // Uses the same image as the first icon; with another one the two could not share a
        // command even when they are apart.
        set_visuals(tree, absolute(c.second_icon_x, 16), Visuals{.image = ImageContent{3, {1, 1, 1, 1}}});
        lay_out(tree);
        DrawData data;
        build_draw_data(tree, &test_font(), data);
        EXPECT_EQ(data.commands.size(), c.commands) << c.name;
        EXPECT_EQ(data.commands.back().texture_kind, c.last) << c.name;
    }
}

TEST(DrawList, hud_needs_few_commands) {
    UiTree hud = fixtures::build_hud();
    lay_out(hud);
    DrawData data;
    build_draw_data(hud, &test_font(), data);
    // An upper limit instead of an exact count lets the shared HUD tree change a little, while a
    // loss of batching would still fail.
    EXPECT_LT(data.commands.size(), 10u);
}

}  // namespace
}  // namespace engine::ui
