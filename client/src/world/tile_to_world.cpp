#include "world/tile_to_world.h"

#include "map/island_map.h"

namespace client {

// Only the height is looked up; x and z pass through.
glm::vec3 tile_to_world(float x, float z) {
    return {x, game::ground_height(x, z), z};
}

}  // namespace client
