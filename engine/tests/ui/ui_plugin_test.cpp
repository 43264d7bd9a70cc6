/*
 * Runs the UI plugin inside an App and checks what comes back to the entities: computed layout,
 * pointer states, cursor positions and draw lists. UiApp builds a root, a button and a label, and
 * its frame method sets the mouse and cursor resources by hand before one update. Pointer tests
 * first run a frame without a cursor, so a layout exists before the pointer is placed on it.
 * ChangeCount is filled by a system during these updates and shows how often an Interaction was
 * reported changed.
 */
#include "engine/ui/ui_plugin.h"

#include <gtest/gtest.h>

#include "ecs/test_helpers.h"
#include "engine/app/app.h"
#include "engine/ecs/hierarchy.h"
#include "engine/input/input_events.h"
#include "engine/ui/components.h"
#include "engine/ui/ui_context.h"
#include "engine/window/window_plugin.h"
#include "ui/test_font.h"

namespace engine::ui {
namespace {

// Counts the frames in which a button's Interaction was reported changed.
struct ChangeCount {
    // Adds up over the life of the app, so tests compare differences, not the total.
    int changes = 0;
};

void count_changes(ResMut<ChangeCount> count, Query<Entity, Changed<Interaction>> changed) {
    count->changes += static_cast<int>(changed.count());
}

struct UiApp {
    App app;
    Entity root, button, label;

    UiApp() {
        app.add_plugins(input_plugin, UiPlugin{testing::kTestFontPath});
        // The resource has to exist before the first update, because count_changes asks for it in
        // each run.
        app.init_resource<ChangeCount>();
        app.add_systems(Schedule::Update, system<count_changes>());
        World& w = app.world();
        // Set here directly, so that layout has a known area of 800 by 600 to work in.
        w.resource_mut<UiContext>().viewport = {800, 600};
        root = w.spawn(Node{.flex_direction = FlexDirection::Column, .padding = Edges::all(px(10))});
        button = w.spawn(Node{.width = px(240), .height = px(64)}, Interaction::None,
                         BackgroundColor{{0.25f, 0.28f, 0.3f, 1}});
        label = w.spawn(Node{}, Text{.text = "Play", .font_size = 22.0f});
        w.add_child(root, button);
        w.add_child(button, label);
    }

    // One frame with the given pointer; the left button goes down and/or up during it.
    void frame(std::optional<glm::vec2> cursor, bool press = false, bool release = false) {
        World& w = app.world();
        auto& buttons = w.resource_mut<ButtonInput<MouseButton>>();
        // Drops the press and release events of the previous frame but not the held state: a later
        // frame without arguments still counts as holding the button.
        buttons.clear();
        if (press) buttons.press(MouseButton::Left);
        if (release) buttons.release(MouseButton::Left);
        // Without a cursor both positions are empty and the flag is false, which is how a frame
        // with no pointer is expressed.
        w.resource_mut<CursorState>() = CursorState{cursor, cursor, cursor.has_value()};
        app.update();
    }

    Interaction state() const { return testing::component<Interaction>(app.world(), button); }
    template <class T>
    T get(Entity e) const {
        return testing::component<T>(app.world(), e);
    }
};

TEST(UiPlugin, lays_out_entities_and_writes_computed_nodes) {
    UiApp ui;
    ui.frame(std::nullopt);
    const ComputedNode b = ui.get<ComputedNode>(ui.button);
    // The root's padding of 10 on all sides moves its first child to (10, 10).
    EXPECT_EQ(b.position, glm::vec2(10, 10));
    EXPECT_EQ(b.size, glm::vec2(240, 64));
    const ComputedNode label = ui.get<ComputedNode>(ui.label);
    // The label has no size of its own, so its width comes from measuring the text.
    EXPECT_GT(label.size.x, 20.0f);
    EXPECT_EQ(label.size.y, 64.0f);  // stretched across the button's row

    // A longer text widens the label on the next frame.
    Text longer = ui.get<Text>(ui.label);
    // Works on a copy and inserts it again, so this covers replacing a Text as a whole.
    longer.text = "Play the game";
    ui.app.world().insert(ui.label, longer);
    ui.frame(std::nullopt);
    EXPECT_GT(ui.get<ComputedNode>(ui.label).size.x, label.size.x);
}

TEST(UiPlugin, pointer_states_follow_the_policy_and_change_only_when_they_change) {
    UiApp ui;
    ui.frame(std::nullopt);                                              // first layout
    const int initial = ui.app.world().resource<ChangeCount>().changes;  // the first run sees everything
    ui.frame(glm::vec2(100, 40));
    EXPECT_EQ(ui.state(), Interaction::Hovered);
    // Repeats the same position on purpose: staying hovered must not be reported as another
    // change.
    ui.frame(glm::vec2(100, 40));
    ui.frame(glm::vec2(100, 40), true);
    EXPECT_EQ(ui.state(), Interaction::Pressed);
    ui.frame(glm::vec2(500, 500));  // held, off the button
    // A press that began on the button keeps it pressed while the mouse button is held, wherever
    // the cursor goes.
    EXPECT_EQ(ui.state(), Interaction::Pressed);
    ui.frame(glm::vec2(500, 500), false, true);
    EXPECT_EQ(ui.state(), Interaction::None);
    // Five frames since the baseline, but the repeated hover and the held frame add nothing.
    EXPECT_EQ(ui.app.world().resource<ChangeCount>().changes - initial, 3);  // hovered, pressed, none
}

TEST(UiPlugin, despawned_nodes_leave_the_tree_and_draw_lists) {
    UiApp ui;
    ui.frame(std::nullopt);
    const UiContext& before = ui.app.world().resource<UiContext>();
    EXPECT_EQ(before.node_of.size(), 3u);
    EXPECT_FALSE(before.draw.quads.empty());
    ui.app.world().despawn(ui.button);
    ui.frame(std::nullopt);
    const UiContext& after = ui.app.world().resource<UiContext>();
    // Despawning the button takes its label along, so of three nodes only the root remains.
    EXPECT_EQ(after.node_of.size(), 1u);
    EXPECT_TRUE(after.draw.quads.empty());  // the bare root paints nothing
}

TEST(UiPlugin, draw_lists_are_rebuilt_only_when_something_painted_changed) {
    UiApp ui;
    ui.frame(std::nullopt);
    // Copied, since the revision in the resource moves on when the lists are rebuilt.
    const std::uint64_t built = ui.app.world().resource<UiContext>().draw.paint_revision;
    ui.frame(glm::vec2(100, 40));  // hovering changes no look by itself
    // The Interaction does change in this frame, but no painted component does, so the lists must
    // stay as they were.
    EXPECT_EQ(ui.app.world().resource<UiContext>().draw.paint_revision, built);

    ui.app.world().insert(ui.button, BackgroundColor{{0.2f, 0.6f, 0.7f, 1}});
    ui.frame(glm::vec2(100, 40));
    const DrawData& draw = ui.app.world().resource<UiContext>().draw;
    EXPECT_NE(draw.paint_revision, built);
    ASSERT_FALSE(draw.quads.empty());
    // The root has no background, so the first quad belongs to the button. Quads hold packed
    // colours, hence the expected value is packed too.
    EXPECT_EQ(draw.quads[0].color, pack_color({0.2f, 0.6f, 0.7f, 1}));
}

TEST(UiPlugin, relative_cursor_position_answers_for_plain_nodes) {
    UiApp ui;
    // The root has no Interaction, which shows that the position is worked out for nodes that
    // don't react to the pointer.
    ui.app.world().insert(ui.root, RelativeCursorPosition{});
    ui.frame(std::nullopt);
    ui.frame(glm::vec2(130, 42));
    const RelativeCursorPosition r = ui.get<RelativeCursorPosition>(ui.root);
    EXPECT_TRUE(r.mouse_over());
    // The root wraps its content: 240 + 2 * 10 = 260 wide and 64 + 2 * 10 = 84 high, starting at
    // (0, 0). The cursor at (130, 42) is therefore its centre, (0.5, 0.5).
    EXPECT_EQ(r.normalized, glm::vec2(130.0f / 260.0f, 42.0f / 84.0f));
    ui.frame(std::nullopt);
    // Losing the cursor must clear the earlier hit instead of leaving the last answer in place.
    EXPECT_FALSE(ui.get<RelativeCursorPosition>(ui.root).mouse_over());
}

}  // namespace
}  // namespace engine::ui
