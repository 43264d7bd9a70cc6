#include "engine/ui/draw_order.h"

#include <algorithm>

namespace engine::ui {
namespace {

void collect(const UiTree& tree, NodeId id, std::size_t layer, std::vector<DrawLayer>& layers) {
    const UiNode& n = tree.nodes[id.index];
    if (!n.result.displayed) return;
    layers[layer].nodes.push_back(id);
    for (NodeId child : n.children) {
        const UiNode& c = tree.nodes[child.index];
        if (c.z_index) {
            layers.push_back({*c.z_index, {}});
            collect(tree, child, layers.size() - 1, layers);
        } else {
            collect(tree, child, layer, layers);
        }
    }
}

}  // namespace

std::vector<DrawLayer> draw_order(const UiTree& tree) {
    std::vector<DrawLayer> layers;
    for (NodeId root : tree.roots) {
        layers.push_back({tree.nodes[root.index].z_index.value_or(0), {}});
        collect(tree, root, layers.size() - 1, layers);
    }
    std::erase_if(layers, [](const DrawLayer& l) { return l.nodes.empty(); });
    std::stable_sort(layers.begin(), layers.end(),
                     [](const DrawLayer& a, const DrawLayer& b) { return a.z < b.z; });
    return layers;
}

}  // namespace engine::ui
