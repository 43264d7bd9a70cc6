/*
 * Spawns one camera, then places it from the player's position, a shared offset and the zoom value
 * whenever the follow step runs. The wheel step only edits that zoom value, so a scroll reaches
 * the picture when the follow step next runs. Non-finite player positions and wheel steps are
 * filtered out so that they cannot lodge in the camera's position or the zoom.
 */
#include "world/game_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "world/camera_offset.h"

namespace client {

namespace {

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void setup_camera(engine::Commands& commands) {
    engine::Transform at = engine::Transform::from_translation(CAMERA_START);
    at.look_at(CAMERA_START_TARGET, {0.0f, 1.0f, 0.0f});
    commands.spawn(GameCamera{}, engine::Camera{}, at);
}

engine::Transform follow_transform(glm::vec3 focus, glm::vec3 offset, float zoom) {
    const glm::vec3 from_focus = offset * zoom;
    engine::Transform out;
    // Straight above the player, the picture's top is the way the forward key walks.
    const glm::vec2 forward = ground_forward(offset);
    const bool vertical = offset.x == 0.0f && offset.z == 0.0f;
    const glm::vec3 up = vertical ? glm::vec3(forward.x, 0.0f, forward.y) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Aimed from the origin while the translation is still zero, so large world coordinates cost
    // the direction no precision; the real position must be set afterwards.
    out.look_at(glm::vec3(0.0f, CAMERA_AIM_HEIGHT, 0.0f) - from_focus, up);
    out.translation = focus + from_focus;
    return out;
}

void camera_follow(engine::Res<CameraZoom> zoom,
                   engine::Query<const engine::Transform&, engine::With<LocalPlayer>> players,
                   engine::Query<engine::Transform&, engine::With<GameCamera>> cameras) {
    engine::Transform* camera = cameras.get_single();
    if (camera == nullptr) return;
    glm::vec3 focus = CAMERA_START_TARGET;
    if (const engine::Transform* player = players.get_single(); player && finite(player->translation))
        focus = player->translation;
    const engine::Transform placed = follow_transform(focus, cam_offset(), zoom->value);
    // An overflowing position leaves the old one in place; the rotation does not depend on the
    // focus and is written regardless.
    if (finite(placed.translation)) camera->translation = placed.translation;
    camera->rotation = placed.rotation;
}

void camera_zoom(engine::MessageReader<engine::MouseWheel> wheel, engine::ResMut<CameraZoom> zoom) {
    for (const engine::MouseWheel& step : wheel.read()) {
        if (!std::isfinite(step.y)) continue;
        // One unit up takes zoom 1.0 to 0.92. Clamping at each step means that scrolling past a
        // limit stores nothing to undo.
        zoom->value = std::clamp(zoom->value - ZOOM_STEP * step.y, WHEEL_MIN_ZOOM, WHEEL_MAX_ZOOM);
    }
}

}  // namespace client
