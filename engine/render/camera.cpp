/*
 * Builds the perspective matrix, treating a zero, negative or NaN aspect as square.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 projection_matrix(const PerspectiveProjection& p, float aspect) {
    return glm::perspective(p.fov_y, aspect > 0.0f ? aspect : 1.0f, p.z_near, p.z_far);
}

}  // namespace engine
