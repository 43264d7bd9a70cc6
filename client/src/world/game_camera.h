#pragma once
// The world's one 3-D camera: it hangs at a fixed offset (scaled by the zoom) above and behind the local
// player and looks down at a point just above the player's feet. It follows without smoothing of its own:
// it is as smooth as the player's glide.
#include <glm/vec3.hpp>

#include "engine/ecs/commands.h"
#include "engine/ecs/message.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "engine/input/input_events.h"
#include "engine/transform/transform.h"
#include "world/actor_components.h"
#include "world/camera_zoom.h"

namespace client {

// Where the camera starts, and the point in town it looks at while there is no local player.
inline constexpr glm::vec3 CAMERA_START{169.9f, 22.0f, 509.9f};
inline constexpr glm::vec3 CAMERA_START_TARGET{160.0f, 0.0f, 500.0f};
// The camera aims this far above the player's feet.
inline constexpr float CAMERA_AIM_HEIGHT = 0.6f;

inline constexpr float ZOOM_STEP = 0.08f;  // per unit of wheel
inline constexpr float WHEEL_MIN_ZOOM = 0.6f;
inline constexpr float WHEEL_MAX_ZOOM = 1.8f;

// On the world's one 3-D camera, which picking, placement and labels project through.
struct GameCamera {};

// Spawns the camera once for the whole run, looking down at the town; it survives leaving the world.
void setup_camera(engine::Commands& commands);

// The camera's transform for a player standing at `focus`, with the offset at zoom 1 and the zoom. The
// look direction comes from the offset alone, so a player far out in the world turns it no differently.
engine::Transform follow_transform(glm::vec3 focus, glm::vec3 offset, float zoom);

// Places the camera behind the one local player, or behind the town while there is none (or several).
void camera_follow(engine::Res<CameraZoom> zoom,
                   engine::Query<const engine::Transform&, engine::With<LocalPlayer>> players,
                   engine::Query<engine::Transform&, engine::With<GameCamera>> cameras);

// Each wheel step moves the zoom (up brings the camera closer), kept within 0.6 to 1.8.
void camera_zoom(engine::MessageReader<engine::MouseWheel> wheel, engine::ResMut<CameraZoom> zoom);

}  // namespace client
