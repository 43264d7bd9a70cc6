#pragma once

#include <optional>

#include "engine/ecs/entity.h"

namespace client {

// The text field that has the keyboard focus, if any.
struct TextFocus {
    std::optional<engine::Entity> entity;
};

}  // namespace client
