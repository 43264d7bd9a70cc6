/*
 * Culls draw items by testing world-space boxes against six planes read straight from a
 * view-projection matrix. items_in_view places each mesh's local box with the item's matrix and
 * lets intersects look for a plane that has the whole box outside.
 */
#include "engine/render/frustum.h"

#include <glm/geometric.hpp>

namespace engine {

Frustum frustum_of(const glm::mat4& m) {
    // glm indexes columns first, so a row gathers element i of each column. Clip space keeps -w <=
    // x <= w, which gives the planes w + x >= 0 and w - x >= 0.
    const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    return Frustum{{w + x, w - x, w + y, w - y, w + z, w - z}};
}

bool intersects(const Frustum& frustum, const Aabb& box) {
    const glm::vec3 centre = box.center();
    const glm::vec3 half = box.half_extents();
    for (const glm::vec4& plane : frustum.planes) {
        const glm::vec3 normal(plane);
        // The box's farthest reach towards the inside of the plane.
        if (glm::dot(normal, centre) + plane.w + glm::dot(glm::abs(normal), half) < 0.0f) return false;
    }
    return true;
}

std::vector<std::uint8_t> items_in_view(std::span<const DrawItem> items, const GpuMeshes& meshes,
                                        const Frustum& frustum) {
    std::vector<std::uint8_t> in_view(items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const GpuMesh* mesh = meshes.get(item.mesh);
        if (!mesh) continue;
        in_view[i] = item.joints.count > 0 || intersects(frustum, transform_aabb(mesh->aabb, item.world));
    }
    return in_view;
}

}  // namespace engine
