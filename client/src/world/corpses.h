#pragma once
// Corpses lie on their backs: a fresh one falls over, and every corpse keeps the lowest point of its model
// on the ground while it turns.
#include <glm/gtc/quaternion.hpp>

#include "engine/ecs/hierarchy.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/scene/model_bounds.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "world/actor_components.h"

namespace client {

inline constexpr float CORPSE_FALL_SECONDS = 0.45f;

// Facing `yaw`, turned back about the model's own x axis by `fallen` (0 upright, 1 on its back) of a
// quarter turn.
glm::quat corpse_rotation(float yaw, float fallen);

// Advances each fall, fast at first and slowing at the end, and ends it once the corpse lies.
void corpse_tumble_system(
    engine::Commands& commands, engine::Res<engine::Time> time,
    engine::Query<engine::Entity, CorpseTumble&, const YawTarget&, engine::Transform&> corpses);

// Shifts each corpse up or down so that the lowest corner of its meshes' world bounds rests at its ground
// height; the bounds are last frame's, so a turning corpse is corrected a frame late.
void corpse_ground_system(
    engine::Query<engine::Entity, const CorpseGround&, engine::With<engine::Children>> corpses,
    engine::Query<engine::Transform&> transforms, engine::Query<const engine::Children&> children,
    engine::Query<const engine::MeshBounds&, const engine::GlobalTransform&> meshes);

}  // namespace client
