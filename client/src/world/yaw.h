#pragma once
// Facings about the vertical axis: how actors turn, whatever number the server sends.
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace client {

inline glm::quat yaw_rotation(float yaw) {
    return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

// The yaw of a rotation: the first angle of its Y, X, Z Euler decomposition.
inline float yaw_of(const glm::quat& rotation) {
    const glm::vec3 z = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return std::atan2(z.x, z.z);
}

// The same angle within -pi to pi. A remainder, not a loop of whole turns, so it ends for every value
// (1e30 included); a value that is not finite stays so.
inline float wrap_angle(float angle) {
    return static_cast<float>(std::remainder(static_cast<double>(angle), 2.0 * std::numbers::pi));
}

}  // namespace client
