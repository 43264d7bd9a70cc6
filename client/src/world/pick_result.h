#pragma once

#include <optional>
#include <utility>

#include <glm/vec2.hpp>

#include "world/entity_id.h"

namespace client {

// What this frame's click in the world hit; rewritten every frame by the picking.
struct PickResult {
    // The thing selected with its anchor on the ground (world x, world z).
    std::optional<std::pair<EntityId, glm::vec2>> hit;
    bool missed = false;  // a click in this frame hit nothing
    bool operator==(const PickResult&) const = default;
};

}  // namespace client
