#pragma once
// The town's campfire: the model, two procedural flames drawn with the pack's flame shaders, a flickering
// orange light and six rising embers.
#include "engine/app/app.h"
#include "engine/asset_data/assets.h"
#include "engine/asset_data/custom_material.h"
#include "engine/asset_data/material.h"
#include "engine/asset_data/mesh.h"
#include "engine/assets/asset_server.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/render/light.h"
#include "engine/render/render_plugin.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"

namespace client {

struct WorldAssets;

inline constexpr float CAMPFIRE_X = 160.0f;
inline constexpr float CAMPFIRE_Z = 498.0f;
inline constexpr float CAMPFIRE_LUMENS = 28000.0f;

// On the campfire's point light.
struct FireLight {};

// One spark: `life` runs from 0 to 1 while it rises, then starts over; `phase` offsets its drift.
struct Ember {
    float life = 0.0f;
    float phase = 0.0f;
};

// A closed cone of 7 rings of 12 vertices narrowing to a point at height `height`; uv.y runs from 0 at the
// foot to 1 at the tip, uv.x is i / 12 around the ring.
engine::Mesh flame_mesh(float radius, float height);

// The flame material: the pack's flame shaders, blended and drawn from both sides.
engine::CustomMaterial fire_material(engine::AssetServer& server);

// The light's intensity at elapsed time `t`: between 0.76 and 1 of the full 28000 lumens.
float campfire_flicker(double t);

void spawn_campfire(engine::Commands& commands, engine::ResMut<engine::AssetServer> server,
                    engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                    engine::ResMut<engine::Assets<engine::CustomMaterial>> fire_materials,
                    engine::ResMut<engine::Assets<engine::StandardMaterial>> materials,
                    engine::Res<WorldAssets> assets);

void animate_campfire(engine::Res<engine::Time> time,
                      engine::Query<engine::PointLight&, engine::With<FireLight>> lights,
                      engine::Query<Ember&, engine::Transform&, const engine::MeshMaterial3d&> embers,
                      engine::ResMut<engine::Assets<engine::StandardMaterial>> materials);

// Builds the fire on entering the world and animates it while there.
void campfire_plugin(engine::App& app);

}  // namespace client
