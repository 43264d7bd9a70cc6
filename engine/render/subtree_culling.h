#pragma once
// Which SubtreeCulling trees no camera sees.
#include "engine/render/renderer.h"

namespace engine {

class World;

// Sets SubtreeCulling::culled for the frames to come: true when the sphere of `radius` (times the entity's
// largest scale) around the entity's global origin, swept `shadow_reach` along the rays of a view's shadowed
// sun, reaches into none of the plan's views; false when the plan has no view. Writes only flags that
// change. render_system calls it after drawing, so a tree coming into view is drawn from the frame after;
// a radius with some room to spare hides that.
void cull_subtrees(World& world, const FramePlan& plan);

}  // namespace engine
