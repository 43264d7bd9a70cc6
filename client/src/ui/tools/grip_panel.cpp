/*
 * Builds the grip controls that the tools' windows share and applies a nudge to a grip. The spawn
 * functions know nothing of the windows' roles: spawn_grip_rows hands each new button and value
 * text to the caller's callbacks, and the other builders return their buttons. The step chosen
 * while spawning travels in the button's role and comes back later as the delta of nudge_grip.
 */
#include "ui/tools/grip_panel.h"

#include <cmath>

#include "engine/ui/components.h"
#include "ui/hud/ui_hover.h"
#include "ui/tools/grip_text.h"
#include "ui/tools/tool_widgets.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;

// Axes 0 to 2 are the translation; the rotations and the scale share the coarser step.
float grip_step(uint8_t axis) {
    return axis < 3 ? 0.01f : 0.05f;
}

// Uses the same axis lookup as nudge_grip, so the number shown is the one a nudge changes.
float grip_component(const Grip& grip, uint8_t axis) {
    return grip_axis_field(grip, axis);
}

void nudge_grip(Grip& grip, uint8_t axis, float delta) {
    // A reference into the grip, so the assignment below edits the caller's value directly.
    float& value = grip_axis_field(grip, axis);
    // A scale of 0.08 nudged by -0.05 gives 0.03 and is stored as 0.05. Translations and rotations
    // have no limits, and angles are not wrapped.
    const float moved = value + delta;
    // max() with the floor first also turns a non-number into the floor.
    value = axis == GRIP_SCALE_AXIS ? std::fmax(GRIP_MIN_SCALE, moved) : moved;
}

std::string grip_readout(const Grip& grip) {
    return transform_readout(grip.t, grip.r, grip.s);
}

// Both callbacks run during this call, so they may use the caller's locals by reference. For each
// row, nudge runs twice, with -step and then +step, and label once.
void spawn_grip_rows(engine::EntityCommands& content, const Grip& grip, const NudgeRole& nudge,
                     const LabelRole& label) {
    for (uint8_t axis = 0; axis < GRIP_AXIS_COUNT; ++axis) {
        const float step = grip_step(axis);
        engine::EntityCommands row = content.spawn_child(
            Node{.align_items = AlignItems::Center, .width = percent(100), .column_gap = px(6)});
        row.spawn_child(Node{.width = px(58)}, Text{.text = std::string(GRIP_AXIS_CAPTIONS[axis]),
                                                    .font_size = 13,
                                                    .color = theme::text(0.65f)});
        engine::EntityCommands minus = spawn_nudge_button(row, "-");
        // spawn_nudge_button leaves this marker out, so each row adds it to both buttons.
        minus.insert(BlocksClicks{});
        nudge(minus, axis, -step);
        // The fixed width keeps the "+" button in place when the value's text changes length.
        engine::EntityCommands value =
            row.spawn_child(Node{.justify_content = JustifyContent::Center, .width = px(56)});
        engine::EntityCommands text = value.spawn_child(
            Node{},
            Text{.text = signed_value(grip_component(grip, axis)), .font_size = 13, .color = theme::text()});
        // The role goes on the text node, not on the box around it, because the label systems look
        // for the role and Text on one entity.
        label(text, axis);
        engine::EntityCommands plus = spawn_nudge_button(row, "+");
        plus.insert(BlocksClicks{});
        nudge(plus, axis, step);
    }
}

// Returns the button itself, not its caption, so that the caller's role sits beside the
// Interaction that press queries read.
engine::EntityCommands spawn_window_button(engine::EntityCommands& parent, std::string_view caption,
                                           bool accent, bool small) {
    const Val across = px(small ? 10.0f : 12.0f);
    const Val down = px(small ? 4.0f : 5.0f);
    engine::EntityCommands button = parent.spawn_child(
        Node{.align_items = AlignItems::Center, .padding = {across, across, down, down}, .column_gap = px(6)},
        Interaction::None, BlocksClicks{}, BorderRadius{CornerRadii::all(4)},
        BackgroundColor{accent ? theme::ACCENT : theme::BUTTON});
    button.spawn_child(
        Node{},
        Text{.text = std::string(caption), .font_size = small ? 12.0f : 13.0f, .color = theme::text()});
    return button;
}

ResetCopy spawn_reset_copy_row(engine::EntityCommands& content) {
    engine::EntityCommands row =
        content.spawn_child(Node{.align_self = AlignSelf::Start, .column_gap = px(6)});
    engine::EntityCommands reset = spawn_window_button(row, "Reset", false, false);
    // Built by hand because spawn_window_button adds its caption at once, and here the icon has to
    // come before the text. The padding repeats that function's normal size, so change both
    // together.
    engine::EntityCommands copy = row.spawn_child(
        Node{.align_items = AlignItems::Center,
             .padding = {px(12), px(12), px(5), px(5)},
             .column_gap = px(6)},
        Interaction::None, BlocksClicks{}, BorderRadius{CornerRadii::all(4)}, BackgroundColor{theme::BUTTON});
    spawn_copy_icon(copy);
    copy.spawn_child(Node{}, Text{.text = "Copy", .font_size = 13, .color = theme::text()});
    return {reset, copy};
}

}  // namespace client
