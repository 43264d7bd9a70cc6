#pragma once

#include "engine/app/app.h"

namespace client {

// Combat effects: swings and floating numbers from FxEvent requests.
void effects_plugin(engine::App& app);

}  // namespace client
