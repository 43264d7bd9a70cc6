#pragma once
// The Inventory window's content: the 15 inventory slots in three rows of five, and the purse.

#include "engine/assets/asset_server.h"
#include "engine/ecs/commands.h"
#include "state/client_state.h"

namespace client {

inline constexpr size_t INVENTORY_SLOTS = 15;

// Fills the empty content node from the player's goods; 15 empty slots before the first goods arrive.
void build_inventory_content(engine::Commands& commands, engine::Entity content, const PlayerData& player,
                             engine::AssetServer& server);

}  // namespace client
