#pragma once

#include "engine/app/app.h"

namespace client {

// The 3-D world: its assets, its life cycle on entering and leaving Game, and the per-frame systems of the
// terrain, props, actors, camera, movement keys and character animation. Needs the engine's asset stores
// (AssetPlugin), input and scene spawning and, to draw and animate, the renderer and the animation.
void world_plugin(engine::App& app);

}  // namespace client
