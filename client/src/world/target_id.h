#pragma once
// The id texts of targets: what a selected actor or resource node is called in CurrentTarget and SetTarget,
// and the resource node's tile read back from its text.
#include <cstdint>
#include <optional>
#include <string_view>

#include "state/client_state.h"
#include "world/entity_id.h"

namespace client {

// The target a click on `id` selects; nothing for a house or the shared chest, which are never targets.
std::optional<CurrentTarget> target_of(const EntityId& id);

// The tile of a resource node's id text "tx,ty": two signed 32-bit decimal numbers, each an optional sign
// and digits, around the first comma. Anything else (an overflow, a second comma, a space) gives nothing.
std::optional<Tile> parse_node_id(std::string_view text);

// The number of a mob's or corpse's id text: an unsigned 32-bit decimal, digits with an optional leading
// plus sign.
std::optional<uint32_t> parse_actor_number(std::string_view text);

}  // namespace client
