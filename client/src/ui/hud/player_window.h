#pragma once
// The Player window's content: the twelve equipment tiles around the paper-doll image, and a line of
// the character's stats as the server sent them.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/asset_server.h"
#include "engine/ecs/commands.h"
#include "equipment/stats.h"
#include "state/client_state.h"

namespace client {

// The Player window's image node, which shows the paper doll's render.
struct PaperdollImage {};

// Fills the empty content node; `health` is the local character's health from the world snapshot, when
// it is there.
void build_player_content(engine::Commands& commands, engine::Entity content, const PlayerData& player,
                          engine::AssetServer& server, std::optional<int32_t> health);

// "HP: 45 / 50   Attack: 3 + 1d4   DPS: 2.3   Armor: 0"; without a health the maximum stands for it.
std::string stats_line(const game::Stats& stats, std::optional<int32_t> health);

}  // namespace client
