#pragma once

#include <optional>

#include "engine/ecs/entity.h"
#include "proto/types.h"

namespace client {

// The state of placing a house from a deed; the default is no placement.
struct PlacingDeed {
    std::optional<engine::Entity> ghost;  // the footprint slab shown while placing
    std::optional<engine::Entity> hint;   // the on-screen hint text node
    game::HouseKind kind = game::HouseKind::House;
    bool active = false;
    bool just_started = false;  // the right click that used the deed must not cancel it at once
    bool rotated = false;       // false: door to the south, true: door to the east
};

}  // namespace client
