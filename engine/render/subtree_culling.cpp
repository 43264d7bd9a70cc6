#include "engine/render/subtree_culling.h"

#include <algorithm>
#include <vector>

#include "engine/ecs/world.h"
#include "engine/render/frustum.h"
#include "engine/transform/transform.h"

namespace engine {

void cull_subtrees(World& world, const FramePlan& plan) {
    std::vector<Frustum> volumes;
    for (const PlannedView& view : plan.views) {
        volumes.push_back(frustum_of(view.view_proj));
        if (view.shadow) volumes.push_back(frustum_of(view.shadow->view_proj));
    }
    std::vector<Entity> flips;
    for (auto [e, culling, global] : world.query<Entity, const SubtreeCulling&, const GlobalTransform&>()) {
        const glm::mat4& m = global.matrix;
        const float scale = std::max(
            {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        const glm::vec3 centre = global.translation();
        const glm::vec3 reach(culling.radius * scale);
        const Aabb sphere_box{centre - reach, centre + reach};
        const bool seen =
            volumes.empty() || std::any_of(volumes.begin(), volumes.end(),
                                           [&](const Frustum& f) { return intersects(f, sphere_box); });
        if (culling.culled == seen) flips.push_back(e);
    }
    for (Entity e : flips)
        if (SubtreeCulling* culling = world.get_mut<SubtreeCulling>(e)) culling->culled = !culling->culled;
}

}  // namespace engine
