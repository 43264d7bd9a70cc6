#pragma once

#include "engine/app/app.h"

namespace client {

// The front-end screens and the game-info screen.
void screens_plugin(engine::App& app);

}  // namespace client
