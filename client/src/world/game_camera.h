#pragma once

#include "engine/ecs/commands.h"

namespace client {

// On the world's one 3-D camera, which picking, placement and labels project through.
struct GameCamera {};

// Spawns the camera once for the whole run, looking down at the town from the south-east. It stands still
// until a follow camera moves it.
void setup_camera(engine::Commands& commands);

}  // namespace client
