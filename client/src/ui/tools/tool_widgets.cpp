/*
 * Supplies the small building blocks of the tool windows: a nudge button, a copy icon and a
 * clipboard write that logs its outcome. The widgets are only nodes; what a press does depends on
 * the roles callers insert.
 */
#include "ui/tools/tool_widgets.h"

#include "engine/input/clipboard.h"
#include "engine/log/log.h"
#include "ui/widgets/theme.h"

namespace client {

using namespace engine::ui;

// Returns the button node, which holds the Interaction; the caption is a child of it.
engine::EntityCommands spawn_nudge_button(engine::EntityCommands& parent, std::string_view caption) {
    engine::EntityCommands button =
        parent.spawn_child(Node{.justify_content = JustifyContent::Center,
                                .align_items = AlignItems::Center,
                                .width = px(26),
                                .height = px(24)},
                           Interaction::None, BackgroundColor{theme::BUTTON}, BorderRadius{CornerRadii::all(4)});
    button.spawn_child(Node{}, Text{.text = std::string(caption), .font_size = 15, .color = theme::text()});
    return button;
}

void spawn_copy_icon(engine::EntityCommands& parent) {
    engine::EntityCommands icon = parent.spawn_child(Node{.width = px(14), .height = px(14)});
    // Each sheet is 9 wide, so the second one spans 4 to 13 and stays inside the 14 x 14 icon.
    for (float at : {0.0f, 4.0f})
        icon.spawn_child(Node{.position_type = PositionType::Absolute,
                              .width = px(9),
                              .height = px(9),
                              .inset = {.left = px(at), .top = px(at)},
                              .border = Edges::all(px(1))},
                         BorderColor{theme::text()});
}

void copy_to_clipboard(std::string_view text, std::string_view done) {
    std::string error;
    // The message is passed as an argument, not as the format string, so braces in it are printed
    // as they are.
    if (engine::write_clipboard(text, error))
        engine::log::info("client::tools", "{}", done);
    else
        engine::log::warn("client::tools", "clipboard copy failed: {}", error);
}

}  // namespace client
