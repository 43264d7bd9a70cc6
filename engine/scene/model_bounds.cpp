/*
 * Walks the tree below an entity and merges the world boxes of the meshes it meets into one.
 */
#include "engine/scene/model_bounds.h"

#include <vector>

namespace engine {

std::optional<Aabb> model_world_bounds(Entity root, const Query<const Children&>& children,
                                       const Query<const MeshBounds&, const GlobalTransform&>& meshes) {
    std::optional<Aabb> out;
    // An explicit stack: a model's tree may be deeper than the call stack allows.
    std::vector<Entity> stack;
    // Starting from the children keeps the root's own mesh out; without children the stack stays
    // empty and the result is nullopt.
    if (const Children* top = children.get(root)) stack.assign(top->begin(), top->end());
    while (!stack.empty()) {
        const Entity e = stack.back();
        stack.pop_back();
        if (auto mesh = meshes.get(e)) {
            const auto& [bounds, global] = *mesh;
            const Aabb box = world_bounds(bounds, global);
            out = out ? Aabb{glm::min(out->min, box.min), glm::max(out->max, box.max)} : box;
        }
        // Runs for entities without a mesh too, since meshes may hang below plain nodes.
        if (const Children* kids = children.get(e)) stack.insert(stack.end(), kids->begin(), kids->end());
    }
    return out;
}

}  // namespace engine
