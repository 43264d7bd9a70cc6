#pragma once

#include "engine/app/app.h"

namespace client {

// The in-game HUD, the item windows and the tool windows.
void hud_plugin(engine::App& app);

}  // namespace client
