#pragma once
// What the player sees of combat: a pale-gold swing arc on the ground plane at the attacker, sweeping
// across the direction of its target and fading, and floating numbers for damage, heals and experience
// that rise and fade over a second.
#include <optional>

#include <glm/vec3.hpp>

#include "effects/fx_event.h"
#include "engine/asset_data/assets.h"
#include "engine/asset_data/material.h"
#include "engine/asset_data/mesh.h"
#include "engine/ecs/commands.h"
#include "engine/ecs/message.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/render/render_plugin.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "engine/ui/components.h"
#include "engine/ui/ui_context.h"
#include "world/screen_view.h"

namespace client {

inline constexpr float SWING_SECONDS = 0.3f;
inline constexpr float SWING_ALPHA = 0.55f;
inline constexpr float NUMBER_SECONDS = 1.0f;
inline constexpr float NUMBER_RISE = 1.2f;             // units over a number's life
inline constexpr float NUMBER_OFF_SCREEN = -10000.0f;  // left offset of a number that cannot be projected

// The swing arc's mesh, built once at start-up and shared by every swing.
struct SwingMesh {
    engine::Handle<engine::Mesh> handle;
};

struct SwordSwing {
    float remaining = SWING_SECONDS;  // seconds left
    float yaw = 0.0f;                 // the attack direction on the map, radians
};

struct FloatingNumber {
    glm::vec3 world_pos{0.0f};  // where it starts
    float life = NUMBER_SECONDS;
};

// A flat ring sector from -60 to +60 degrees around +x, 0.7 to 1.6 units from the centre, facing up.
engine::Mesh swing_arc_mesh();

// The swing's turn about the vertical axis, from 60 degrees on one side of the attack direction to 60 on
// the other, and its alpha, fading from 0.55 to 0, for the seconds it has left.
float swing_sweep(float remaining);
float swing_alpha(float remaining);

void init_effects(engine::Commands& commands, engine::ResMut<engine::Assets<engine::Mesh>> meshes);

// Every frame in the world: a swing and maybe a number per attack, a number per heal and experience gain.
void spawn_fx(engine::Commands& commands, engine::MessageReader<FxEvent> events,
              std::optional<engine::Res<SwingMesh>> swing_mesh,
              engine::ResMut<engine::Assets<engine::StandardMaterial>> materials);

using Swings = engine::Query<engine::Entity, SwordSwing&, engine::Transform&, const engine::MeshMaterial3d&>;
using FloatingNumbers = engine::Query<engine::Entity, FloatingNumber&, engine::ui::Node&, engine::ui::Text&>;

// Every frame in the world: turns and fades the swings, raises and fades the numbers, removes the spent.
void update_fx(engine::Commands& commands, engine::Res<engine::Time> time, Swings swings,
               engine::ResMut<engine::Assets<engine::StandardMaterial>> materials, FloatingNumbers numbers,
               GameCameras cameras, std::optional<engine::Res<engine::ui::UiContext>> ui);

}  // namespace client
