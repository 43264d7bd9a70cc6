#pragma once
// The shared chest in town: a small wooden chest with metal straps, eleven boxes each with a black outline,
// pickable like an actor through its EntityId.
#include <glm/vec3.hpp>

#include "engine/asset_data/assets.h"
#include "engine/asset_data/color.h"
#include "engine/asset_data/material.h"
#include "engine/asset_data/mesh.h"
#include "engine/ecs/commands.h"
#include "engine/ecs/system_param.h"

namespace client {

inline constexpr float CHEST_X = 162.5f;
inline constexpr float CHEST_Z = 502.5f;
inline constexpr float CHEST_OUTLINE_GROWTH = 1.07f;

void spawn_chest(engine::Commands& commands, engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                 engine::ResMut<engine::Assets<engine::StandardMaterial>> materials);

namespace chest {

// One part: a box of `size` with its own material, and a box 7 % larger with the shared outline material,
// both children of `root` at `offset`.
void part(engine::Commands& commands, engine::Entity root, engine::Assets<engine::Mesh>& meshes,
          engine::Assets<engine::StandardMaterial>& materials,
          const engine::Handle<engine::StandardMaterial>& outline, glm::vec3 offset, glm::vec3 size,
          engine::Color color);

}  // namespace chest

}  // namespace client
