#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/asset_data/animation_clip.h"
#include "engine/asset_data/handle.h"

namespace engine {

using AnimationNodeIndex = std::uint32_t;

inline constexpr AnimationNodeIndex ANIMATION_GRAPH_ROOT = 0;

// Node 0 is the root and holds no clip; every other node is a clip node directly under it. Switching
// between clips is always a hard cut, so the graph carries no blend weights or deeper structure.
struct AnimationGraph {
    std::vector<Handle<AnimationClip>> clips_by_node{Handle<AnimationClip>{}};
};

// Put next to an AnimationPlayer: the graph whose nodes that player plays.
struct AnimationGraphHandle {
    Handle<AnimationGraph> handle;
};

struct AnimationGraphFromClips {
    AnimationGraph graph;
    std::vector<AnimationNodeIndex> nodes;  // the node of each clip, in the order given
};

// One clip node per clip, in order. A clip whose asset is not (yet) loaded still gets its node.
AnimationGraphFromClips animation_graph_from_clips(std::span<const Handle<AnimationClip>> clips);

// The clip of a node; null for the root or an index outside the graph.
const Handle<AnimationClip>* node_clip(const AnimationGraph& graph, AnimationNodeIndex node);

}  // namespace engine
