/*
 * Maps world points to viewport pixels and pixels back to world rays. Both ways pass through
 * normalised device coordinates, which run from -1 to 1 with y up, while pixels count y down from
 * the top. world_to_viewport builds a ViewportProjector for a single point, so the two agree.
 */
#include "engine/render/projection.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

bool has_area(glm::vec2 size) {
    return size.x > 0.0f && size.y > 0.0f;
}

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

ViewportCamera perspective_viewport_camera(const glm::mat4& world_from_camera, const PerspectiveProjection& p,
                                           glm::vec2 viewport_size) {
    // An empty viewport gets aspect 1 to avoid dividing by zero; its size is still stored, so both
    // mappings return none for it.
    const float aspect = has_area(viewport_size) ? viewport_size.x / viewport_size.y : 1.0f;
    return ViewportCamera{world_from_camera, projection_matrix(p, aspect), viewport_size};
}

ViewportProjector::ViewportProjector(const ViewportCamera& camera)
    : clip_from_world(camera.clip_from_camera * glm::inverse(camera.world_from_camera)),
      viewport_size(camera.viewport_size) {}

std::optional<glm::vec2> ViewportProjector::project(glm::vec3 world_point) const {
    if (!has_area(viewport_size)) return std::nullopt;
    const glm::vec4 clip = clip_from_world * glm::vec4(world_point, 1.0f);
    // Written so that NaN fails too; w <= 0 is at or behind the eye.
    if (!(clip.w > 0.0f)) return std::nullopt;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    if (!(ndc.z >= -1.0f && ndc.z <= 1.0f) || !finite(ndc)) return std::nullopt;
    // In an 800 x 600 viewport, ndc (0, 0) lands on (400, 300) and ndc (-1, 1) on (0, 0).
    return glm::vec2((ndc.x + 1.0f) * 0.5f * viewport_size.x, (1.0f - ndc.y) * 0.5f * viewport_size.y);
}

std::optional<glm::vec2> world_to_viewport(const ViewportCamera& camera, glm::vec3 world_point) {
    return ViewportProjector(camera).project(world_point);
}

std::optional<Ray3d> viewport_to_world(const ViewportCamera& camera, glm::vec2 viewport_point) {
    if (!has_area(camera.viewport_size)) return std::nullopt;
    const glm::vec2 ndc(viewport_point.x / camera.viewport_size.x * 2.0f - 1.0f,
                        1.0f - viewport_point.y / camera.viewport_size.y * 2.0f);
    const glm::mat4 world_from_clip = camera.world_from_camera * glm::inverse(camera.clip_from_camera);
    const auto unproject = [&](float depth) -> std::optional<glm::vec3> {
        const glm::vec4 p = world_from_clip * glm::vec4(ndc, depth, 1.0f);
        // A w of 0 is a point at infinity, which has no position to build the ray from.
        if (p.w == 0.0f) return std::nullopt;
        return glm::vec3(p) / p.w;
    };
    // Depth -1 is the near plane and 1 the far plane in GL clip space.
    const std::optional<glm::vec3> near_point = unproject(-1.0f);
    const std::optional<glm::vec3> far_point = unproject(1.0f);
    if (!near_point || !far_point) return std::nullopt;
    const glm::vec3 along = *far_point - *near_point;
    // Catches projections whose inverse is not finite, and a zero length, which normalize would
    // turn into NaN.
    if (!finite(*near_point) || !finite(along) || glm::length(along) == 0.0f) return std::nullopt;
    return Ray3d{*near_point, glm::normalize(along)};
}

}  // namespace engine
