/*
 * Checks how a list of clips becomes an animation graph: the node list follows the clip list by
 * position, and looking a node up gives back its clip. The root and an unknown index have no clip
 * and give null.
 */
#include "engine/anim/animation_graph.h"

#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationGraph, OneClipNodePerClipUnderTheRootInOrder) {
    const std::vector<Handle<AnimationClip>> clips = {Handle<AnimationClip>::make_new(),
                                                      Handle<AnimationClip>::make_new(),
                                                      Handle<AnimationClip>::make_new()};
    const AnimationGraphFromClips built = animation_graph_from_clips(clips);

    ASSERT_EQ(built.nodes.size(), clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        EXPECT_NE(built.nodes[i], ANIMATION_GRAPH_ROOT);
        const Handle<AnimationClip>* clip = node_clip(built.graph, built.nodes[i]);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(*clip, clips[i]);
    }
    EXPECT_EQ(node_clip(built.graph, ANIMATION_GRAPH_ROOT), nullptr);
    // With three clips this asks for index 4, beyond the nodes that were built.
    EXPECT_EQ(node_clip(built.graph, static_cast<AnimationNodeIndex>(clips.size() + 1)), nullptr);
}

// Both entries hold an equal handle, so nodes must be made per list position and not per distinct
// clip.
TEST(AnimationGraph, TheSameClipTwiceGetsTwoNodes) {
    const Handle<AnimationClip> clip = Handle<AnimationClip>::make_new();
    const std::vector<Handle<AnimationClip>> clips = {clip, clip};
    const AnimationGraphFromClips built = animation_graph_from_clips(clips);
    ASSERT_EQ(built.nodes.size(), 2u);
    EXPECT_NE(built.nodes[0], built.nodes[1]);
}

}  // namespace
}  // namespace engine
