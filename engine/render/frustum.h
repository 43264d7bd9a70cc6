#pragma once
// View culling: a camera draws only what may reach into its view.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/asset_data/mesh.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_resources.h"

namespace engine {

// The six planes bounding a view-projection's clip volume (left, right, bottom, top, near, far), each as
// (normal, offset) with the inside where dot(normal, p) + offset >= 0. Not normalised.
struct Frustum {
    std::array<glm::vec4, 6> planes{};
};

Frustum frustum_of(const glm::mat4& view_proj);

// False only when the box lies wholly outside one of the planes; a box near a corner of the volume may
// count as inside, never the other way round.
bool intersects(const Frustum& frustum, const Aabb& box);

// One flag per item: 1 when its mesh's bounds, placed by the item, reach into the frustum. Skinned items
// always count (their bind-pose bounds say little about the pose); items whose mesh is gone never do.
std::vector<std::uint8_t> items_in_view(std::span<const DrawItem> items, const GpuMeshes& meshes,
                                        const Frustum& frustum);

}  // namespace engine
