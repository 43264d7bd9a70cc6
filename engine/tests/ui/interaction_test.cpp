/*
 * Moves a pointer over small trees and checks which nodes end up hovered or pressed. Scene holds a
 * fixed tree and plays one frame per call: it computes the layout, derives the draw order and
 * passes both to update_interaction along with the pointer input. The latch is kept in Scene
 * between calls, so a press can outlast the frame it began in, and a test has to play its frames
 * in order on the same Scene. The last two tests do without Scene and check the draw order with
 * hit_test, and the cursor helpers on a hand-made rectangle.
 */
#include "engine/ui/interaction.h"

#include <gtest/gtest.h>

#include "engine/ui/draw_order.h"
#include "engine/ui/layout.h"

namespace engine::ui {
namespace {

// The position counts from the parent's corner, as no node here has a border. In Scene the window
// button therefore lands at 150 + 0 + 10 = 160 across and 20 + 28 + 10 = 58 down.
Style at(float x, float y, float w, float h) {
    return Style{.position_type = PositionType::Absolute,
                 .width = px(w),
                 .height = px(h),
                 .inset = {.left = px(x), .top = px(y)}};
}

// A row of two buttons, and a later window that overlaps the second button. The window has an
// interactive title bar and a plain (non-interactive) content node.
struct Scene {
    UiTree tree;
    NodeId row, row_button, covered_button, window, title, content, window_button;
    // Carries the press from one frame to the next; a fresh latch per frame would lose a button
    // that is still held.
    PointerLatch latch;

    Scene() {
        row = add(NodeId{}, at(0, 0, 400, 40), true);
        row_button = add(row, at(0, 0, 100, 40), true);
        covered_button = add(row, at(200, 0, 100, 40), true);
        // Added after the row and without a z-index, so it is drawn later and wins where they
        // overlap, from x 150 to 350 and y 20 to 40.
        window = add(NodeId{}, at(150, 20, 200, 200), true);
        title = add(window, at(0, 0, 200, 28), true);
        content = add(window, at(0, 28, 200, 172), false);
        window_button = add(content, at(10, 10, 50, 20), true);
    }

    NodeId add(NodeId parent, const Style& style, bool interactive) {
        NodeId id = add_node(tree, parent);
        set_style(tree, id, style);
        node(tree, id).interactive = interactive;
        return id;
    }

    // `pressed` and `released` mark the frame in which the button goes down or up, while `held`
    // says it is down now. The result lists the nodes whose state changed in this frame.
    std::vector<InteractionChange> frame(std::optional<glm::vec2> cursor, bool pressed = false,
                                         bool released = false, bool held = false) {
        // Has to come first, because the hit test works on the rectangles and clips it writes.
        // There is no text in these trees, so no measurer is given.
        compute_layout(tree, {{800, 600}, 1.0f, {}});
        return update_interaction(tree, draw_order(tree), {cursor, pressed, released, held}, latch);
    }

    Interaction state(NodeId id) const { return node(tree, id).interaction; }
};

TEST(Interaction, topmost_button_gets_pressed_not_the_row_under_an_overlay) {
    Scene s;
    // (170, 60) lies on the window's button and on nothing else interactive except the window.
    s.frame(glm::vec2(170, 60), true, false, true);
    EXPECT_EQ(s.state(s.window_button), Interaction::Pressed);
    // The press also reaches interactive ancestors; the plain content node between button and
    // window doesn't stop it.
    EXPECT_EQ(s.state(s.window), Interaction::Pressed);
    EXPECT_EQ(s.state(s.row), Interaction::None);

    // (250, 30) lies on the covered button and on the window's title bar: the window wins.
    Scene t;
    t.frame(glm::vec2(250, 30), true, false, true);
    EXPECT_EQ(t.state(t.covered_button), Interaction::None);
    EXPECT_EQ(t.state(t.row), Interaction::None);
    EXPECT_EQ(t.state(t.title), Interaction::Pressed);
    EXPECT_EQ(t.state(t.window), Interaction::Pressed);
}

TEST(Interaction, window_root_stays_hovered_while_the_pointer_is_over_a_child) {
    Scene s;
    s.frame(glm::vec2(300, 30));  // the title bar
    EXPECT_EQ(s.state(s.title), Interaction::Hovered);
    EXPECT_EQ(s.state(s.window), Interaction::Hovered);
    s.frame(glm::vec2(300, 150));  // plain content
    EXPECT_EQ(s.state(s.title), Interaction::None);
    EXPECT_EQ(s.state(s.window), Interaction::Hovered);
    s.frame(glm::vec2(50, 20));  // the row's first button, outside the window
    EXPECT_EQ(s.state(s.window), Interaction::None);
    EXPECT_EQ(s.state(s.row_button), Interaction::Hovered);
    EXPECT_EQ(s.state(s.row), Interaction::Hovered);
}

TEST(Interaction, pressed_persists_off_the_node_and_resolves_in_the_release_frame) {
    // Releasing over the button leaves it hovered, and releasing elsewhere leaves it with no
    // state.
    struct Case {
        glm::vec2 release_at;
        Interaction after_release;
    };
    for (const Case& c : {Case{{50, 20}, Interaction::Hovered}, Case{{700, 500}, Interaction::None}}) {
        Scene s;
        s.frame(glm::vec2(50, 20), true, false, true);
        EXPECT_EQ(s.state(s.row_button), Interaction::Pressed);
        // No change is reported although the pointer has left: button and row both stay pressed
        // while the button is held.
        EXPECT_TRUE(s.frame(glm::vec2(700, 500), false, false, true).empty());  // held far away
        EXPECT_EQ(s.state(s.row_button), Interaction::Pressed);
        s.frame(c.release_at, false, true, false);
        EXPECT_EQ(s.state(s.row_button), c.after_release);
    }
}

TEST(Interaction, press_and_release_in_one_frame_give_one_pressed_frame) {
    Scene s;
    s.frame(glm::vec2(50, 20));
    // A click shorter than a frame: down and up arrive together and nothing is held. It must still
    // show as pressed once, or code that polls the state would miss it.
    const auto press = s.frame(glm::vec2(50, 20), true, true, false);
    EXPECT_EQ(s.state(s.row_button), Interaction::Pressed);
    EXPECT_EQ(press.size(), 2u);  // the button and the row
    const auto next = s.frame(glm::vec2(50, 20));
    EXPECT_EQ(s.state(s.row_button), Interaction::Hovered);
    // The button and the row both fall back from pressed to hovered.
    EXPECT_EQ(next.size(), 2u);
    EXPECT_TRUE(s.frame(glm::vec2(50, 20)).empty());
}

TEST(Interaction, pointer_ignored_nodes_never_hover_or_block) {
    Scene s;
    // A tooltip above everything, ignored by the pointer, with an interactive child.
    NodeId tooltip = s.add(NodeId{}, at(0, 0, 800, 600), true);
    set_z_index(s.tree, tooltip, 50);
    node(s.tree, tooltip).pointer_ignored = true;
    // The child is interactive and not marked itself, so it is left out only because its parent is
    // ignored.
    NodeId inner = s.add(tooltip, at(0, 0, 800, 600), true);
    s.frame(glm::vec2(50, 20), true, false, true);
    EXPECT_EQ(s.state(s.row_button), Interaction::Pressed);
    EXPECT_EQ(s.state(tooltip), Interaction::None);
    EXPECT_EQ(s.state(inner), Interaction::None);
}

TEST(Interaction, no_cursor_hovers_nothing_and_hidden_or_clipped_nodes_are_not_hit) {
    Scene s;
    s.frame(glm::vec2(50, 20));
    s.frame(std::nullopt);
    EXPECT_EQ(s.state(s.row_button), Interaction::None);
    EXPECT_EQ(s.state(s.row), Interaction::None);

    Style hidden = at(0, 0, 100, 40);
    hidden.display = Display::None;
    set_style(s.tree, s.row_button, hidden);
    s.frame(glm::vec2(50, 20));
    EXPECT_EQ(s.state(s.row_button), Interaction::None);
    // The row lies under the same point and takes the hover once its button is gone.
    EXPECT_EQ(s.state(s.row), Interaction::Hovered);

    // A button placed outside its clipping parent cannot be reached where it is cut off.
    NodeId clip = s.add(NodeId{}, at(500, 300, 100, 100), false);
    Style clipped = at(500, 300, 100, 100);
    clipped.overflow = Overflow::Clip;
    set_style(s.tree, clip, clipped);
    // Spans x 580 to 680 on screen, but its parent ends at 600. So 650 is inside the node yet cut
    // off, and 590 is inside both.
    NodeId outside = s.add(clip, at(80, 0, 100, 20), true);
    s.frame(glm::vec2(650, 310));
    EXPECT_EQ(s.state(outside), Interaction::None);
    s.frame(glm::vec2(590, 310));
    EXPECT_EQ(s.state(outside), Interaction::Hovered);
}

TEST(Interaction, global_z_index_orders_roots_above_tree_order) {
    UiTree tree;
    auto root = [&](std::optional<int> z) {
        NodeId id = add_node(tree);
        // All roots share one rectangle, so nothing but the order decides which one is hit.
        set_style(tree, id, at(0, 0, 100, 100));
        set_z_index(tree, id, z);
        tree.nodes[id.index].interactive = true;
        return id;
    };
    NodeId high = root(50);
    NodeId first = root(std::nullopt);
    NodeId second = root(std::nullopt);
    NodeId low = root(-10);
    compute_layout(tree, {{800, 600}, 1.0f, {}});
    const std::vector<NodeId> order = draw_order(tree);
    // The order runs from back to front. Roots without a z-index sit between -10 and 50 and keep
    // the order they were added in.
    EXPECT_EQ(order, (std::vector<NodeId>{low, first, second, high}));
    // All four contain the point, and the last one drawn is returned.
    EXPECT_EQ(hit_test(tree, order, {10, 10}), high);
}

TEST(Interaction, relative_cursor_is_normalised_to_the_node) {
    LayoutResult r;
    r.displayed = true;
    r.position = {100, 50};
    r.size = {200, 100};
    r.clip = {{0, 0}, {800, 600}};
    // Offset from the corner divided by the size: (200 - 100) / 200 = 0.5 and (75 - 50) / 100 =
    // 0.25.
    EXPECT_EQ(relative_cursor(r, glm::vec2(200, 75)), glm::vec2(0.5f, 0.25f));
    EXPECT_TRUE(cursor_over(r, glm::vec2(200, 75)));
    EXPECT_FALSE(cursor_over(r, glm::vec2(50, 75)));
    EXPECT_FALSE(relative_cursor(r, std::nullopt).has_value());
}

}  // namespace
}  // namespace engine::ui
