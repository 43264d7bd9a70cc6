#pragma once

#include <unordered_map>

#include "engine/ecs/entity.h"
#include "world/entity_id.h"

namespace client {

// The floating name label of each actor.
struct WorldLabels {
    std::unordered_map<EntityId, engine::Entity> labels;
};

}  // namespace client
