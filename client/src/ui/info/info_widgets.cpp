/*
 * Spawns the content's buttons and its view row as child nodes. A button carries its role as a
 * component holding its parameters, such as an angle or an axis and step, and pressing it runs
 * nothing here: info_model_buttons finds the nudge and copy buttons by those components.
 */
#include "ui/info/info_widgets.h"

#include <string>

#include "engine/ui/components.h"
#include "ui/info/info_components.h"
#include "ui/tools/tool_widgets.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;

void spawn_rotate_button(engine::EntityCommands& parent, float angle, std::string_view caption) {
    // A corner radius of half the 30 px side turns the square into a circle.
    parent
        .spawn_child(Node{.justify_content = JustifyContent::Center,
                          .align_items = AlignItems::Center,
                          .width = px(30),
                          .height = px(30)},
                     Interaction::None, BackgroundColor{theme::BUTTON}, BorderRadius{CornerRadii::all(15)},
                     InfoRotateButton{angle})
        .spawn_child(Node{}, Text{.text = std::string(caption), .font_size = 16, .color = theme::text()});
}

void spawn_model_nudge_button(engine::EntityCommands& parent, uint8_t axis, float step, std::string_view caption) {
    spawn_nudge_button(parent, caption).insert(ModelNudge{step, axis});
}

void spawn_model_copy_button(engine::EntityCommands& parent, uint8_t kind, std::string_view caption) {
    engine::EntityCommands button = parent.spawn_child(
        Node{.align_items = AlignItems::Center,
             .padding = {px(10), px(10), px(4), px(4)},
             .column_gap = px(5)},
        Interaction::None, BackgroundColor{theme::BUTTON}, BorderRadius{CornerRadii::all(4)}, ModelCopy{kind});
    // Spawned before the caption because children are laid out in spawn order.
    spawn_copy_icon(button);
    button.spawn_child(Node{}, Text{.text = std::string(caption), .font_size = 12, .color = theme::text()});
}

engine::Handle<engine::Image> stage_image(const InfoStage& stage) {
    return stage.image ? *stage.image : engine::Handle<engine::Image>{};
}

engine::EntityCommands spawn_view_row(engine::EntityCommands& parent, const InfoStage& stage) {
    engine::EntityCommands row =
        parent.spawn_child(Node{.align_items = AlignItems::Center, .column_gap = px(8)});
    // The left button turns by the positive step, the right by the negative; eight presses make a
    // full turn.
    spawn_rotate_button(row, INFO_TURN_STEP, "<");
    // The handle is read once, at spawn. A row built before the stage has its image keeps the
    // empty one until a changed stage_ready rebuilds the panel.
    engine::EntityCommands view =
        row.spawn_child(Node{.width = px(240), .height = px(240)}, UiImage{stage_image(stage)});
    spawn_rotate_button(row, -INFO_TURN_STEP, ">");
    return view;
}

}  // namespace client
