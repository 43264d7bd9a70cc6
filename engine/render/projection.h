#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/camera.h"

namespace engine {

// What mapping between the world and a camera's viewport needs.
struct ViewportCamera {
    glm::mat4 world_from_camera{1.0f};  // the camera's global transform; it looks along its -Z
    glm::mat4 clip_from_camera{1.0f};   // its projection matrix, perspective or orthographic
    glm::vec2 viewport_size{0.0f};      // logical pixels
};

struct Ray3d {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  // unit length
};

ViewportCamera perspective_viewport_camera(const glm::mat4& world_from_camera, const PerspectiveProjection& p,
                                           glm::vec2 viewport_size);

// Logical pixels from the viewport's top-left corner. None for a point behind the camera, in front of
// its near plane or beyond its far plane, and for an empty viewport. Points beside the viewport still
// project (to coordinates outside it).
std::optional<glm::vec2> world_to_viewport(const ViewportCamera& camera, glm::vec3 world_point);

// A camera's world-to-viewport mapping worked out once, for projecting many points in one frame (world
// labels): the same answers as world_to_viewport without inverting the camera's transform per point.
struct ViewportProjector {
    glm::mat4 clip_from_world{1.0f};
    glm::vec2 viewport_size{0.0f};

    explicit ViewportProjector(const ViewportCamera& camera);
    std::optional<glm::vec2> project(glm::vec3 world_point) const;
};

// The ray from the near plane through a viewport point (logical pixels, top-left origin). None for an
// empty viewport or a projection that cannot be inverted.
std::optional<Ray3d> viewport_to_world(const ViewportCamera& camera, glm::vec2 viewport_point);

}  // namespace engine
