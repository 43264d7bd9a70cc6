#pragma once
// Actors glide from where they are drawn towards where the server says they are, and turn towards the
// server's facing the short way round.
#include <glm/vec3.hpp>

#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "world/actor_components.h"
#include "world/entity_id.h"

namespace client {

// Farther than this from its target an actor jumps there instead of gliding.
inline constexpr float SNAP_DISTANCE = 2.5f;
inline constexpr float MOB_SPEED = 1.0f;    // units per second
inline constexpr float ACTOR_SPEED = 6.0f;  // every other actor
inline constexpr float TURN_RATE = 12.0f;   // of the remaining turn, per second (exponential)

// Units per second for an actor `distance` behind its target: the base speed up to half a unit, then
// faster with the distance, up to 2.5 times the base.
float glide_speed(float base_speed, float distance);

// The translation one frame of `dt` seconds later.
glm::vec3 glide(glm::vec3 from, glm::vec3 to, float base_speed, float dt);

// The share of the remaining turn made in a frame of `dt` seconds: 1 - exp(-12 dt).
float turn_share(float dt);

// The yaw one frame later: the remaining turn, wrapped into -pi to pi, shrinks by `share`. A target that
// is not a finite number leaves the yaw as it is.
float turn(float yaw, float target, float share);

// Every actor but corpses, whose transform belongs to the corpse systems.
void lerp_to_target(
    engine::Res<engine::Time> time,
    engine::Query<engine::Transform&, const RenderTarget&, const YawTarget&, const EntityId&> actors);

}  // namespace client
