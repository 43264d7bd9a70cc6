#pragma once

#include <map>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/ecs/entity.h"

namespace engine {

// Playback of one clip node.
struct ActiveAnimation {
    bool repeat = false;     // true: loops forever; false: plays once and holds its last pose
    float seek_time = 0.0f;  // seconds into the clip
    bool finished = false;   // a once-clip that reached its end
};

// The entity each curve of one clip animates (a placeholder where none matched), found once: the first
// time the clip poses through this player.
struct BoundClip {
    AssetId clip;
    std::vector<Entity> targets;  // one per curve of the clip, in curve order
};

// Component: the clip nodes of its entity's AnimationGraphHandle that are playing. Only hard cuts
// exist, so normally one node is active; with several, later nodes overwrite what earlier ones wrote.
struct AnimationPlayer {
    std::map<AnimationNodeIndex, ActiveAnimation> active;
    std::vector<BoundClip> bound;  // kept by animate_targets
};

void stop_all(AnimationPlayer& player);

// Starts `node` once from its beginning and answers its playback, e.g. to make it repeat. A node that
// is already active keeps playing where it is; stop_all first for a restart.
ActiveAnimation& play(AnimationPlayer& player, AnimationNodeIndex node);

// Moves the playback on by `delta` seconds of a clip lasting `duration` seconds.
void advance_animation(ActiveAnimation& animation, float delta, float duration);

}  // namespace engine
