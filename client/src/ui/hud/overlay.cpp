/*
 * Spawns the overlay as a single root node, taken out of the normal layout by absolute placement
 * and stretched to 100 percent both ways; the caller hangs its content on the returned commands.
 */
#include "ui/hud/overlay.h"

#include "engine/ui/components.h"
#include "world/game_entity.h"

namespace client {

using namespace engine::ui;

engine::EntityCommands spawn_overlay_root(engine::Commands& commands, float darkness) {
    return commands.spawn(GameEntity{}, Interaction::None,
                          Node{.position_type = PositionType::Absolute,
                               .flex_direction = FlexDirection::Column,
                               .justify_content = JustifyContent::Center,
                               .align_items = AlignItems::Center,
                               .width = percent(100),
                               .height = percent(100),
                               .row_gap = px(10)},
                          BackgroundColor{{0.0f, 0.0f, 0.0f, darkness}});
}

}  // namespace client
