#pragma once
// The sea: one translucent surface at height 0 over every 2 x 2-tile square that dips below it, and an
// opaque floor 0.85 below covering the same extent.
#include "engine/asset_data/assets.h"
#include "engine/asset_data/custom_material.h"
#include "engine/asset_data/mesh.h"
#include "engine/assets/asset_server.h"
#include "engine/ecs/commands.h"

namespace client {

struct WorldAssets;

// On the water-surface entity.
struct WaterSurface {};

inline constexpr float WATER_UV_PERIOD = 7.0f;  // world units per texture repeat
inline constexpr float SEA_FLOOR_HEIGHT = -0.85f;

// The water surface's material: the pack's water shaders over the repeating texture, blended.
engine::CustomMaterial water_material(engine::AssetServer& server, engine::Handle<engine::Image> texture);

engine::Mesh build_water_mesh();
engine::Mesh build_sea_floor_mesh();

// Spawns the surface, which neither casts nor receives shadows, then the floor.
void spawn_water(engine::Commands& commands, engine::Assets<engine::Mesh>& meshes, const WorldAssets& assets);

}  // namespace client
