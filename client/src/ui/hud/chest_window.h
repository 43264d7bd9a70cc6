#pragma once
// The Trade Chest window's content: the shared chest as the last world snapshot shows it, with its pot,
// the coin buttons and the 3 x 5 grid inside its drop pane. The house chest's window is built of the same
// rows.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/assets/asset_server.h"
#include "engine/ecs/commands.h"
#include "engine/ui/components.h"
#include "state/client_state.h"
#include "ui/hud/item_slots.h"

namespace client {

// Fills the empty content node from the snapshot's chest; nothing when the snapshot has none.
void build_chest_content(engine::Commands& commands, engine::Entity content, const WorldState& world,
                         engine::AssetServer& server);

// --- the rows both chest windows share ---

// The drop target holding the chest's slot rows.
template <class PaneRole>
engine::EntityCommands spawn_drop_pane(engine::EntityCommands& body) {
    using namespace engine::ui;
    return body.spawn_child(PaneRole{}, Interaction::None,
                            Node{.flex_direction = FlexDirection::Column,
                                 .margin = {px(0), px(0), px(8), px(0)},
                                 .row_gap = px(3)});
}

// "Pot:" and the gold, silver and copper in the chest; returns the row for more.
engine::EntityCommands spawn_pot_row(engine::EntityCommands& body, int64_t coins, float after_copper,
                                     engine::AssetServer& server);

// The "Put" and "Take" rows of coin buttons.
void spawn_coin_rows(engine::EntityCommands& body, bool house);

}  // namespace client
