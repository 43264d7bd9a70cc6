#pragma once

#include "engine/app/app.h"

namespace client {

// The world scene, actors, camera and input.
void world_plugin(engine::App& app);

}  // namespace client
