#pragma once
// Where the follow camera hangs relative to the player at zoom 1, and the ground direction that is "up the
// screen" from there (the forward of the movement keys).
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace client {

inline constexpr glm::vec3 DEFAULT_CAM_OFFSET{9.9f, 20.0f, 9.9f};

// A QUORVIK_CAM_OFF value: exactly three numbers among its comma-separated pieces (blanks around a piece
// allowed, pieces that are no finite number dropped) are x, y and z; anything else, or no value, gives
// the default.
glm::vec3 parse_cam_offset(const std::optional<std::string>& value);

// The offset from QUORVIK_CAM_OFF, read on the first call and the same for the rest of the run.
const glm::vec3& cam_offset();

// The unit direction on the ground (x world x, y world z) from the camera towards the player. Straight
// above the player it has none of its own; then it is -z, and the camera turns its picture to match.
glm::vec2 ground_forward(glm::vec3 offset);

}  // namespace client
