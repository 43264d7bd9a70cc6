#pragma once

#include <glm/vec2.hpp>

namespace client {

// The last movement direction sent, on the ground plane (x world x, y world z): unit length, or zero for
// standing still.
struct MoveInput {
    glm::vec2 direction{0.0f};
};

}  // namespace client
