/*
 * Eases a fresh corpse from upright to lying through a timer component that is removed at the end,
 * and separately shifts corpses that have a model vertically until their bounds meet the ground.
 */
#include "world/corpses.h"

#include <algorithm>
#include <numbers>

#include "world/yaw.h"

namespace client {

glm::quat corpse_rotation(float yaw, float fallen) {
    const float back = -std::numbers::pi_v<float> * 0.5f * fallen;
    // The tilt applies first, in model space, then the yaw; swapped, corpses would tip about the
    // world's x axis.
    return yaw_rotation(yaw) * glm::angleAxis(back, glm::vec3(1.0f, 0.0f, 0.0f));
}

void corpse_tumble_system(
    engine::Commands& commands, engine::Res<engine::Time> time,
    engine::Query<engine::Entity, CorpseTumble&, const YawTarget&, engine::Transform&> corpses) {
    for (auto [entity, tumble, yaw, transform] : corpses) {
        tumble.t = std::min(tumble.t + time->delta / CORPSE_FALL_SECONDS, 1.0f);
        const float rest = 1.0f - tumble.t;
        // Cubic ease-out: at t 0.5 the cubed rest is 0.125, so the fall is already 0.875 done.
        transform.rotation = corpse_rotation(yaw.value, 1.0f - rest * rest * rest);
        if (tumble.t >= 1.0f) commands.entity(entity).remove<CorpseTumble>();
    }
}

void corpse_ground_system(
    engine::Query<engine::Entity, const CorpseGround&, engine::With<engine::Children>> corpses,
    engine::Query<engine::Transform&> transforms, engine::Query<const engine::Children&> children,
    engine::Query<const engine::MeshBounds&, const engine::GlobalTransform&> meshes) {
    for (auto [entity, ground] : corpses) {
        const std::optional<engine::Aabb> bounds = engine::model_world_bounds(entity, children, meshes);
        // Skipping an exact match avoids a needless write to the transform; without bounds there
        // is nothing to measure.
        if (!bounds || bounds->min.y == ground.ground_y) continue;
        if (engine::Transform* transform = transforms.get(entity))
            transform->translation.y += ground.ground_y - bounds->min.y;
    }
}

}  // namespace client
