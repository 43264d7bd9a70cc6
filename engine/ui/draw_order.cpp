/*
 * Flattens the UI tree into a painting order: collect walks each root and distributes nodes over
 * layers, draw_order sorts the layers by z and joins them, and the result stays cached while
 * layout_pass is unchanged.
 */
#include "engine/ui/draw_order.h"

#include <algorithm>

namespace engine::ui {
namespace {

struct Layer {
    int z = 0;
    std::vector<NodeId> nodes;
};

void collect(const UiTree& tree, NodeId id, std::size_t layer, std::vector<Layer>& layers) {
    const UiNode& n = tree.nodes[id.index];
    // Returning here drops the whole subtree, including descendants with a z-index of their own.
    if (!n.result.displayed) return;
    layers[layer].nodes.push_back(id);
    for (NodeId child : n.children) {
        const UiNode& c = tree.nodes[child.index];
        if (c.z_index) {
            // push_back may move the layers in memory, which is why collect takes an index and not
            // a reference.
            layers.push_back({*c.z_index, {}});
            collect(tree, child, layers.size() - 1, layers);
        } else {
            collect(tree, child, layer, layers);
        }
    }
}

}  // namespace

const std::vector<NodeId>& draw_order(UiTree& tree) {
    DrawOrderCache& cache = tree.draw_order;
    if (cache.valid && cache.layout_pass == tree.layout_pass) return cache.nodes;
    thread_local std::vector<Layer> layers;
    layers.clear();
    for (NodeId root : tree.roots) {
        layers.push_back({tree.nodes[root.index].z_index.value_or(0), {}});
        collect(tree, root, layers.size() - 1, layers);
    }
    // With roots A and B at 0 and a child of A at 5, the result is A, B, child.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.z < b.z; });
    cache.nodes.clear();
    for (const Layer& layer : layers)
        cache.nodes.insert(cache.nodes.end(), layer.nodes.begin(), layer.nodes.end());
    cache.valid = true;
    cache.layout_pass = tree.layout_pass;
    return cache.nodes;
}

}  // namespace engine::ui
