#pragma once

#include <glm/vec3.hpp>

#include "engine/ecs/commands.h"

namespace client {

// Where the camera starts, and the point in town it looks at from there.
inline constexpr glm::vec3 CAMERA_START{169.9f, 22.0f, 509.9f};
inline constexpr glm::vec3 CAMERA_START_TARGET{160.0f, 0.0f, 500.0f};

// On the world's one 3-D camera, which picking, placement and labels project through.
struct GameCamera {};

// Spawns the camera once for the whole run, looking down at the town from the south-east. Nothing moves it
// yet: until the follow camera hangs it behind the local player, this fixed view of the town is the world's
// stand-in camera.
void setup_camera(engine::Commands& commands);

}  // namespace client
