#pragma once
// The movement keys walk the character by asking the server: the held keys become a direction on the
// ground relative to the camera's view, sent whenever it changes. The client never moves its own
// character; the next snapshots do.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ecs/system_param.h"
#include "engine/input/button_input.h"
#include "engine/input/key_code.h"
#include "net/net_client.h"
#include "world/keyboard_captured.h"
#include "world/move_input.h"

namespace client {

// W/Up walks up the screen, S/Down down, D/Right right, A/Left left; opposite keys cancel out. The
// result has length 1 (diagonals are no faster), or is zero.
glm::vec2 move_direction(const engine::ButtonInput<engine::KeyCode>& keys, glm::vec3 camera_offset);

// Sends Move with the direction whenever it differs from the last one sent. While the keyboard is
// captured nothing is sent, except one stop when the capture begins while walking.
void movement_input(engine::Res<engine::ButtonInput<engine::KeyCode>> keys,
                    engine::Res<KeyboardCaptured> captured, engine::ResMut<MoveInput> move,
                    engine::ResMut<NetClient> net);

}  // namespace client
