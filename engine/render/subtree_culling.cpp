/*
 * Compares a box around each entity that has a SubtreeCulling with the frustum of every planned
 * view, and flips the flags that no longer fit. The query loop merely collects entities; a second
 * loop does the writing.
 */
#include "engine/render/subtree_culling.h"

#include <algorithm>
#include <vector>

#include "engine/ecs/world.h"
#include "engine/render/frustum.h"
#include "engine/transform/transform.h"

namespace engine {

void cull_subtrees(World& world, const FramePlan& plan) {
    std::vector<Frustum> views;
    bool shadowed = false;
    for (const PlannedView& view : plan.views) {
        views.push_back(frustum_of(view.view_proj));
        shadowed = shadowed || view.shadow.has_value();
    }
    const glm::vec3 rays = plan.lights.directional_direction;
    std::vector<Entity> flips;
    for (auto [e, culling, global] : world.query<Entity, const SubtreeCulling&, const GlobalTransform&>()) {
        const glm::mat4& m = global.matrix;
        const float scale = std::max(
            {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
        const glm::vec3 centre = global.translation();
        const glm::vec3 reach(culling.radius * scale);
        Aabb box{centre - reach, centre + reach};
        if (shadowed && culling.shadow_reach > 0.0f) {
            // The box over the sphere's start and its shadowed end also holds the path between
            // them. With radius 2, shadow_reach 10 and scale 1.5, a box of half size 3 is
            // stretched by 15 times the ray direction.
            const glm::vec3 shadow_end = centre + rays * (culling.shadow_reach * scale);
            box.min = glm::min(box.min, shadow_end - reach);
            box.max = glm::max(box.max, shadow_end + reach);
        }
        const bool seen = views.empty() || std::any_of(views.begin(), views.end(),
                                                       [&](const Frustum& f) { return intersects(f, box); });
        // culled should be the opposite of seen, so equal values mark a stale flag.
        if (culling.culled == seen) flips.push_back(e);
    }
    for (Entity e : flips)
        if (SubtreeCulling* culling = world.get_mut<SubtreeCulling>(e)) culling->culled = !culling->culled;
}

}  // namespace engine
