/*
 * Turns the held keys into a unit direction on the ground and sends it only when it differs from
 * the one remembered in MoveInput. send_move updates that memory together with each send, so a
 * steady direction costs one message.
 */
#include "world/movement_input.h"

#include <glm/geometric.hpp>

#include "world/camera_offset.h"

namespace client {

namespace {

using engine::KeyCode;

bool held(const engine::ButtonInput<KeyCode>& keys, KeyCode key, KeyCode other) {
    return keys.pressed(key) || keys.pressed(other);
}

void send_move(MoveInput& move, NetClient& net, glm::vec2 direction) {
    move.direction = direction;
    // A send without a connection is lost; the direction stays remembered as sent.
    net.send(game::ClientMessage::Move{game::Vec2{direction.x, direction.y}});
}

}  // namespace

glm::vec2 move_direction(const engine::ButtonInput<KeyCode>& keys, glm::vec3 camera_offset) {
    float sideways = 0.0f;
    if (held(keys, KeyCode::KeyA, KeyCode::ArrowLeft)) sideways -= 1.0f;
    if (held(keys, KeyCode::KeyD, KeyCode::ArrowRight)) sideways += 1.0f;
    float back = 0.0f;
    if (held(keys, KeyCode::KeyW, KeyCode::ArrowUp)) back -= 1.0f;
    if (held(keys, KeyCode::KeyS, KeyCode::ArrowDown)) back += 1.0f;
    const glm::vec2 forward = ground_forward(camera_offset);
    // Forward turned a quarter on the ground: forward (0, -1) gives right (1, 0).
    const glm::vec2 right(-forward.y, forward.x);
    const glm::vec2 d = sideways * right - back * forward;
    // With that forward, W and D give d = (1, -1) of length 1.41, scaled to about (0.71, -0.71).
    // Cancelling keys give length 0, which must not be divided by.
    const float length = glm::length(d);
    return length > 0.0f ? d / length : glm::vec2(0.0f);
}

void movement_input(engine::Res<engine::ButtonInput<KeyCode>> keys, engine::Res<KeyboardCaptured> captured,
                    engine::ResMut<MoveInput> move, engine::ResMut<NetClient> net) {
    if (captured->value) {
        // The stop also sets the remembered direction to zero, so later captured frames send
        // nothing, and keys still held when the capture ends count as a change and resume the
        // walk.
        if (move.get().direction != glm::vec2(0.0f)) send_move(*move, *net, glm::vec2(0.0f));
        return;
    }
    const glm::vec2 wanted = move_direction(*keys, cam_offset());
    if (wanted != move.get().direction) send_move(*move, *net, wanted);
}

}  // namespace client
