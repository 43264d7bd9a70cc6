#pragma once

#include <glm/vec3.hpp>

namespace client {

// The point on the island's ground at map position (x, z): one world unit per tile, y the ground height
// (the map's height outside the grid).
glm::vec3 tile_to_world(float x, float z);

}  // namespace client
