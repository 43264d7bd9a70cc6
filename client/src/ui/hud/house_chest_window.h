#pragma once
// The House Chest window's content: the player's own chest, laid out as the shared chest's window with
// its own intro and hint, the purse beside the pot and a grid of 2 x 5 slots.

#include "engine/assets/asset_server.h"
#include "engine/ecs/commands.h"
#include "state/client_state.h"
#include "ui/hud/hud_state.h"

namespace client {

// Fills the empty content node; nothing before the chest's first contents arrived.
void build_house_chest_content(engine::Commands& commands, engine::Entity content,
                               const HouseChestState& chest, const PlayerData& player,
                               engine::AssetServer& server);

}  // namespace client
