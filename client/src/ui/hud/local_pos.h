#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ecs/query.h"
#include "state/session.h"
#include "world/entity_id.h"

namespace client {

struct LocalPosition {
    std::string key;      // the local character's key
    glm::vec2 ground{0};  // its server position on the ground plane (world x, world z)
};

using ActorQuery = engine::Query<const EntityId&, const RenderTarget&>;

// Where the local player's actor stands: the first actor, in query order, that is the player of
// Session::char_key. Nothing while that actor does not exist.
std::optional<LocalPosition> local_pos(const Session& session, const ActorQuery& actors);

}  // namespace client
