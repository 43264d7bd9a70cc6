#pragma once
// The Corpse window's content: the coins that went to the purse, the corpse's items in rows of five and
// a hint, or "Empty.".

#include "engine/assets/asset_server.h"
#include "engine/ecs/commands.h"
#include "ui/hud/hud_state.h"

namespace client {

// Fills the empty content node; nothing before a corpse was opened.
void build_corpse_content(engine::Commands& commands, engine::Entity content, const CorpseLootState& loot,
                          engine::AssetServer& server);

}  // namespace client
