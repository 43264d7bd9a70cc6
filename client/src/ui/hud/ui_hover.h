#pragma once

#include "engine/app/app.h"
#include "engine/ui/components.h"

namespace client {

// Marks the HUD nodes that swallow clicks; each also carries a pointer state.
struct BlocksClicks {};

// The pointer is over a node that swallows clicks: the world's picking and placement ignore clicks.
struct UiHovered {
    bool value = false;
};

// Every frame: UiHovered holds whether any click-swallowing node is hovered or pressed.
void ui_hover_system(engine::Query<const engine::ui::Interaction&, engine::With<BlocksClicks>> nodes,
                     engine::ResMut<UiHovered> hovered);

}  // namespace client
