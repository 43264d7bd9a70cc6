/*
 * Turns an optional text setting into the camera offset, and any offset into a ground direction.
 * The parsed offset sits in a function-local static, so changing the variable later in the run has
 * no effect.
 */
#include "world/camera_offset.h"

#include <cmath>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "app/env.h"
#include "dev/dev_switches.h"

namespace client {

namespace {

std::string_view trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace

glm::vec3 parse_cam_offset(const std::optional<std::string>& value) {
    if (!value) return DEFAULT_CAM_OFFSET;
    std::vector<float> numbers;
    std::string_view rest = *value;
    while (true) {
        // Without a comma, substr takes the whole rest, so the last piece is read before the loop
        // ends.
        const std::size_t comma = rest.find(',');
        // An infinite or NaN offset would leave the camera nowhere.
        if (const auto number = parse_f32(trim(rest.substr(0, comma))); number && std::isfinite(*number))
            numbers.push_back(*number);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Counted after dropping: "1,x,2,3" gives (1, 2, 3), while "1,2" gives the default.
    if (numbers.size() != 3) return DEFAULT_CAM_OFFSET;
    return {numbers[0], numbers[1], numbers[2]};
}

const glm::vec3& cam_offset() {
    static const glm::vec3 offset = parse_cam_offset(env_var("QUORVIK_CAM_OFF"));
    return offset;
}

glm::vec2 ground_forward(glm::vec3 offset) {
    const glm::vec2 towards_player(-offset.x, -offset.z);
    const float length = glm::length(towards_player);
    // The negated test also catches NaN. The default offset yields about (-0.71, -0.71).
    if (!(length > 0.0f) || !std::isfinite(length)) return {0.0f, -1.0f};
    return towards_player / length;
}

}  // namespace client
