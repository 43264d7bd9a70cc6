/*
 * Walks down from each RenderLayers entity with an explicit stack and gives every node it reaches
 * the root's mask. Masks that already match are left alone, and entities without
 * InheritedRenderLayers are gathered in a list served after the walk.
 */
#include "engine/render/render_layers.h"

#include <utility>
#include <vector>

#include "engine/ecs/hierarchy.h"
#include "engine/ecs/query.h"
#include "engine/ecs/world.h"

namespace engine {

void propagate_render_layers(World& world) {
    std::vector<std::pair<Entity, std::uint32_t>> missing;
    std::vector<std::pair<Entity, std::uint32_t>> stack;
    for (auto [root, layers] : world.query<Entity, const RenderLayers&>()) {
        stack.emplace_back(root, layers.mask);
        while (!stack.empty()) {
            const auto [node, mask] = stack.back();
            stack.pop_back();
            const InheritedRenderLayers* now = world.get<InheritedRenderLayers>(node);
            if (!now) {
                missing.emplace_back(node, mask);
            } else if (now->mask != mask) {
                // Write access is asked for only when the mask differs, so an unchanged tree is
                // merely read.
                if (InheritedRenderLayers* writable = world.get_mut<InheritedRenderLayers>(node))
                    writable->mask = mask;
            }
            if (const Children* kids = world.get<Children>(node)) {
                // A descendant with layers of its own is walked from its own entry.
                for (Entity c : kids->list)
                    if (!world.has<RenderLayers>(c)) stack.emplace_back(c, mask);
            }
        }
    }
    // Adding a component changes an entity's make-up, so it waits until the query loop has ended.
    for (const auto& [e, mask] : missing) world.insert(e, InheritedRenderLayers{mask});
}

}  // namespace engine
