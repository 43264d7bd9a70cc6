/*
 * Builds flat graphs from clip lists and looks clips up by node index, which is the position in
 * clips_by_node.
 */
#include "engine/anim/animation_graph.h"

namespace engine {

AnimationGraphFromClips animation_graph_from_clips(std::span<const Handle<AnimationClip>> clips) {
    AnimationGraphFromClips out;
    out.nodes.reserve(clips.size());
    for (const Handle<AnimationClip>& clip : clips) {
        // The size before the push is the new node's index; the root already fills slot 0, so the
        // first clip gets node 1.
        out.nodes.push_back(static_cast<AnimationNodeIndex>(out.graph.clips_by_node.size()));
        out.graph.clips_by_node.push_back(clip);
    }
    return out;
}

const Handle<AnimationClip>* node_clip(const AnimationGraph& graph, AnimationNodeIndex node) {
    if (node == ANIMATION_GRAPH_ROOT || node >= graph.clips_by_node.size()) return nullptr;
    return &graph.clips_by_node[node];
}

}  // namespace engine
