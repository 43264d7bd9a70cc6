/*
 * Draws laid-out trees through the real GL pass and checks both the pixels that come out and the
 * counters the pass keeps. The data runs one way: a tree gets its rectangles from compute_layout,
 * build_draw_data turns the tree into quads, and draw_ui sends those to the framebuffer. Each step
 * reads what the one before it left behind, so the order can't change. The first test reads
 * colours back from the screen, while the second keeps one DrawData and one pass alive over
 * several frames to see what is uploaded again.
 */
#include "engine/ui/gl_pass.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "common/ui_trees.h"
#include "engine/render/gpu_resources.h"
#include "engine/ui/layout.h"
#include "engine/ui/text_layout.h"
#include "engine/window/framebuffer_readback.h"
#include "render/gl_test_context.h"
#include "ui/test_font.h"

namespace engine::ui {
namespace {

using Rgb = std::array<int, 3>;

class UiGlPassTest : public engine::testing::GlTest {
  protected:
    // Four bytes per pixel, with row 0 at the top of the picture: the panel's top border is looked
    // up at y 21, just below its inset of 20.
    std::vector<std::uint8_t> pixels;
    glm::uvec2 size{320, 240};

    Rgb at(int x, int y) const {
        // The byte offset of the pixel's red channel; alpha is dropped. For (5, 5) it is (5 * 320
        // + 5) * 4 = 6420.
        const std::size_t i = (static_cast<std::size_t>(y) * size.x + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// Compares channel by channel, so a single channel that is off by more than the tolerance fails
// the match. The default of 3 leaves room for rounding.
bool near(const Rgb& a, const Rgb& b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]) > tolerance)
            return false;
    }
    return true;
}

TEST_F(UiGlPassTest, panel_with_rounded_border_text_and_image) {
    Font font = load_font(testing::kTestFontPath);
    const GpuTextureHandle green =
        upload_image(renderer_.textures, make_filled_image(2, 2, 0, 255, 0, 255, ImageFormat::Rgba8Unorm));
    ASSERT_TRUE(renderer_.textures.get(green));
    // The pass works with the raw GL name, which the resolver lambda below captures by value.
    const std::uint32_t green_name = renderer_.textures.get(green)->texture;

    UiTree tree;
    const NodeId panel = add_node(tree);
    set_style(tree, panel,
              Style{.position_type = PositionType::Absolute,
                    .flex_direction = FlexDirection::Column,
                    .width = px(200),
                    .height = px(120),
                    .inset = {.left = px(20), .top = px(20)},
                    .padding = Edges::all(px(10)),
                    .border = Edges::all(px(4)),
                    .row_gap = px(4)});
    set_visuals(tree, panel,
                Visuals{.background = {0.2f, 0.4f, 0.6f, 1},
                        .border_color = {1, 1, 0, 1},
                        .radius = CornerRadii::all(16)});
    const NodeId label = add_node(tree, panel);
    set_text(tree, label, TextContent{.text = "H\u00e9\u2605", .font_size = 24.0f, .color = {1, 1, 1, 1}});
    const NodeId icon = add_node(tree, panel);
    set_style(tree, icon, Style{.width = px(32), .height = px(32)});
    // 42 is an arbitrary id that means something only to the resolver handed to draw_ui, which
    // maps it to the green texture.
    set_visuals(tree, icon, Visuals{.image = ImageContent{42, {1, 1, 1, 1}}});
    compute_layout(tree, {glm::vec2(size), 1.0f, font_measurer(font)});
    DrawData data;
    build_draw_data(tree, &font, data);

    UiGlPass pass;
    std::string error;
    ASSERT_TRUE(init_ui_gl_pass(pass, error)) << error;
    glViewport(0, 0, 320, 240);
    // Black is what the checks outside the panel and in its cut corner expect to find.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    draw_ui(pass, data, &font.atlas, 0, size, [green_name](std::uint64_t id) -> std::optional<UiTexture> {
        if (id != 42) return std::nullopt;
        return UiTexture{green_name, false};
    });
    pixels = read_framebuffer(0, size);
    // The texture may go only now: the draw call samples it, and the pixels have been read back.
    destroy_texture(renderer_.textures, green);
    ASSERT_EQ(pixels.size(), 320u * 240u * 4u);

    // The background scaled to bytes: 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153.
    EXPECT_TRUE(near(at(150, 120), {51, 102, 153}));  // background
    EXPECT_TRUE(near(at(120, 21), {255, 255, 0}));    // top border
    EXPECT_TRUE(near(at(21, 120), {255, 255, 0}));    // left border
    // The corner's arc is centred at (36, 36) with radius 16, and this pixel lies about 20.5 away
    // from that centre.
    EXPECT_TRUE(near(at(21, 21), {0, 0, 0}));         // cut off by the rounded corner
    EXPECT_TRUE(near(at(5, 5), {0, 0, 0}));           // outside the panel

    const LayoutResult& image = node(tree, icon).result;
    // Half of the 32 px icon is added to its corner, so its centre is sampled.
    EXPECT_TRUE(near(at(static_cast<int>(image.position.x) + 16, static_cast<int>(image.position.y) + 16),
                     {0, 255, 0}));

    const LayoutResult& text = node(tree, label).result;
    // Glyph shapes depend on the font, so the test counts nearly white pixels in the label's box
    // instead of checking fixed positions.
    int white = 0;
    for (int y = static_cast<int>(text.position.y); y < static_cast<int>(text.position.y + text.size.y);
         ++y) {
        for (int x = static_cast<int>(text.position.x); x < static_cast<int>(text.position.x + text.size.x);
             ++x) {
            white += near(at(x, y), {255, 255, 255}, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 40);
}

// The HUD goes up once; an unchanged frame uploads nothing, and a changed colour only its own quads.
TEST_F(UiGlPassTest, unchanged_frames_upload_nothing_and_the_hud_draws_in_few_calls) {
    Font font = load_font(testing::kTestFontPath);
    UiTree hud = fixtures::build_hud();
    DrawData data;
    auto frame = [&](UiGlPass& pass) {
        // The layout runs first on every frame. A colour change doesn't make it return true, so
        // the paint revision is what gets the quads rebuilt in that case.
        if (compute_layout(hud, {{1920, 1080}, 1.0f, font_measurer(font)}) ||
            data.paint_revision != hud.paint_revision)
            build_draw_data(hud, &font, data);
        draw_ui(pass, data, &font.atlas, 0, size, {});
        return pass.stats;
    };
    UiGlPass pass;
    std::string error;
    ASSERT_TRUE(init_ui_gl_pass(pass, error)) << error;
    const UiDrawStats first = frame(pass);
    EXPECT_EQ(first.uploads, 1u);
    EXPECT_EQ(first.upload_bytes, data.quads.size() * sizeof(UiQuad));
    EXPECT_LT(first.draw_calls, 10u);

    const UiDrawStats unchanged = frame(pass);
    EXPECT_EQ(unchanged.uploads, 0u);
    EXPECT_EQ(unchanged.upload_bytes, 0u);
    EXPECT_EQ(unchanged.draw_calls, first.draw_calls);

    const NodeId bar = hud.roots.empty() ? NodeId{} : node(hud, hud.roots[0]).children.back();
    // The new colour leaves the layout alone, and this node accounts for a single quad, hence the
    // upload of one UiQuad below.
    set_visuals(hud, bar, Visuals{.background = {0.2f, 0.75f, 0.2f, 1}});
    const UiDrawStats recoloured = frame(pass);
    EXPECT_EQ(recoloured.uploads, 1u);
    EXPECT_EQ(recoloured.upload_bytes, sizeof(UiQuad));
}

}  // namespace
}  // namespace engine::ui
