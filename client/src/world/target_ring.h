#pragma once
// The flat ring on the ground under the current target, coloured by the target's kind. It follows the
// target's server position, hides while there is no target or it cannot be found, and drops a resource
// node target as soon as that node is reported depleted.
#include <optional>

#include "engine/app/app.h"
#include "engine/asset_data/assets.h"
#include "engine/asset_data/color.h"
#include "engine/asset_data/material.h"
#include "engine/asset_data/mesh.h"
#include "engine/ecs/commands.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/transform/transform.h"
#include "engine/transform/visibility.h"
#include "state/client_state.h"
#include "ui/hud/local_pos.h"

namespace client {

inline constexpr float RING_INNER_RADIUS = 0.91f;
inline constexpr float RING_OUTER_RADIUS = 1.05f;
inline constexpr int RING_SEGMENTS = 48;
inline constexpr float RING_LIFT = 0.12f;  // above the ground at the target
inline constexpr float RING_BAND_ALPHA = 1.0f;
inline constexpr float RING_DISC_ALPHA = 0.4f;

// On the ring's root entity.
struct TargetRing {};

// The ring's two materials: the solid rim and the translucent disc inside it.
struct RingMats {
    engine::Handle<engine::StandardMaterial> band;
    engine::Handle<engine::StandardMaterial> disc;
};

// The disc inside the rim and the rim itself, flat on the ground plane, facing up.
engine::Mesh ring_disc_mesh();
engine::Mesh ring_band_mesh();

// The ring's colour for a target of this type (sRGB, opaque); None has the mob's.
engine::Color ring_color(game::TargetType type);

// Registers the ring's systems.
void target_ring_plugin(engine::App& app);

// On entering the world: the materials, the meshes and the ring, hidden.
void spawn_target_ring(engine::Commands& commands, engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                       engine::ResMut<engine::Assets<engine::StandardMaterial>> materials);

// Every frame in the world: shows the ring at the target's ground position in its colour, or hides it.
void update_target_ring(
    engine::ResMut<CurrentTarget> target, engine::Res<DepletedNodes> depleted, ActorQuery actors,
    std::optional<engine::Res<RingMats>> mats,
    engine::ResMut<engine::Assets<engine::StandardMaterial>> materials,
    engine::Query<engine::Transform&, engine::Visibility&, engine::With<TargetRing>> rings);

}  // namespace client
