#include "world/game_camera.h"

#include "engine/render/camera.h"
#include "engine/transform/transform.h"

namespace client {

void setup_camera(engine::Commands& commands) {
    engine::Transform at = engine::Transform::from_translation(CAMERA_START);
    at.look_at(CAMERA_START_TARGET, {0.0f, 1.0f, 0.0f});
    commands.spawn(GameCamera{}, engine::Camera{}, at);
}

}  // namespace client
