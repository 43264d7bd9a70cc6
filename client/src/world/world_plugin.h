#pragma once

#include "engine/app/app.h"

namespace client {

// The 3-D world: its assets, its life cycle on entering and leaving Game, and the per-frame systems of the
// terrain and props. Needs the engine's asset stores (AssetPlugin) and, to draw, the renderer.
void world_plugin(engine::App& app);

}  // namespace client
