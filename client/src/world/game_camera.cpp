#include "world/game_camera.h"

#include "engine/render/camera.h"
#include "engine/transform/transform.h"

namespace client {

void setup_camera(engine::Commands& commands) {
    engine::Transform at = engine::Transform::from_xyz(169.9f, 22.0f, 509.9f);
    at.look_at({160.0f, 0.0f, 500.0f}, {0.0f, 1.0f, 0.0f});
    commands.spawn(GameCamera{}, engine::Camera{}, at);
}

}  // namespace client
