/*
 * Folds the pointer states of all click-blocking nodes into one shared flag, which is false
 * without such nodes.
 */
#include "ui/hud/ui_hover.h"

namespace client {

void ui_hover_system(engine::Query<const engine::ui::Interaction&, engine::With<BlocksClicks>> nodes,
                     engine::ResMut<UiHovered> hovered) {
    bool any = false;
    for (const engine::ui::Interaction state : nodes) any |= state != engine::ui::Interaction::None;
    hovered->value = any;
}

}  // namespace client
