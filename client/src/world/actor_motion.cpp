/*
 * Moves each drawn actor one frame closer to its server state. lerp_to_target computes one turn
 * share per frame, then gives each actor except corpses a distance-dependent step and a partial
 * turn. No state is kept here, so the transform itself carries the progress from frame to frame.
 */
#include "world/actor_motion.h"

#include <algorithm>
#include <cmath>

#include "world/yaw.h"

namespace client {

namespace {

// Closer than this the actor has arrived.
constexpr float ARRIVED_DISTANCE = 0.0001f;
// Beyond half a unit the speed grows by this many units per second per unit of distance.
constexpr float CATCH_UP_RATE = 8.0f;

}  // namespace

float glide_speed(float base_speed, float distance) {
    // With base 6, a distance of 1 gives 6 + 0.5 * 8 = 10, and the cap of 15 is reached at 1.625.
    if (distance <= 0.5f) return base_speed;
    return std::min(2.5f * base_speed, base_speed + (distance - 0.5f) * CATCH_UP_RATE);
}

glm::vec3 glide(glm::vec3 from, glm::vec3 to, float base_speed, float dt) {
    const float d = glm::distance(from, to);
    if (d > SNAP_DISTANCE) return to;
    // The negated test also returns on a NaN distance, and past it the division by d is defined.
    if (!(d > ARRIVED_DISTANCE)) return from;
    const float fraction = std::min(glide_speed(base_speed, d) * dt / d, 1.0f);
    return from + (to - from) * fraction;
}

float turn_share(float dt) {
    // Two half frames leave the same remainder as one whole frame, so turning does not depend on
    // the frame rate.
    return 1.0f - std::exp(-TURN_RATE * dt);
}

float turn(float yaw, float target, float share) {
    const float difference = wrap_angle(target - yaw);
    if (!std::isfinite(difference)) return yaw;
    return yaw + difference * share;
}

void lerp_to_target(
    engine::Res<engine::Time> time,
    engine::Query<engine::Transform&, const RenderTarget&, const YawTarget&, const EntityId&> actors) {
    const float dt = time->delta;
    const float share = turn_share(dt);
    for (auto [transform, target, yaw, id] : actors) {
        if (std::holds_alternative<EntityId::Corpse>(id.value)) continue;
        const float base = std::holds_alternative<EntityId::Mob>(id.value) ? MOB_SPEED : ACTOR_SPEED;
        transform.translation = glide(transform.translation, target.position, base, dt);
        transform.rotation = yaw_rotation(turn(yaw_of(transform.rotation), yaw.value, share));
    }
}

}  // namespace client
