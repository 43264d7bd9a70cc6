#pragma once
// Playing animation clips on entities.
//
// An AnimationPlayer with an AnimationGraphHandle sits on the root of a spawned model. Each frame in
// PostUpdate, before transforms propagate, advance_animations moves every active clip on by the frame
// delta and animate_targets writes the sampled values into the Transforms of the clip's targets.
//
// Targets are found by name: a curve animates the first entity, in a depth-first walk of the player's
// entity and its descendants in child order, whose Name equals the curve's target name. The walk does not
// enter a descendant that carries its own AnimationPlayer (another model attached underneath, such as
// gear on a bone), so two models never drive each other's nodes. This needs nothing from the spawner
// beyond the names glTF nodes already carry; curves of unnamed nodes and of targets without a Transform
// animate nothing. A clip whose asset is not loaded neither advances nor poses.
//
// The walk happens once per player and clip, the first time the clip poses, which is after the model has
// spawned: the targets are kept in the player (AnimationPlayer::bound) and every later frame goes
// straight to them. Nodes added to the model afterwards are not looked for.
//
// A player inside a culled SubtreeCulling poses nothing: its model keeps the pose it had, while its clips
// advance as usual.
#include "engine/anim/animation_graph.h"
#include "engine/anim/animation_player.h"
#include "engine/asset_data/animation_clip.h"
#include "engine/asset_data/assets.h"
#include "engine/ecs/hierarchy.h"
#include "engine/ecs/name.h"
#include "engine/ecs/system_param.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"

namespace engine {

class App;

void advance_animations(Res<Time> time, Res<Assets<AnimationGraph>> graphs, Res<Assets<AnimationClip>> clips,
                        Query<AnimationPlayer&, const AnimationGraphHandle&> players);

void animate_targets(Res<Assets<AnimationGraph>> graphs, Res<Assets<AnimationClip>> clips,
                     Query<Entity, AnimationPlayer&, const AnimationGraphHandle&> players,
                     Query<const Children&> children, Query<const Name&> names,
                     Query<Has<AnimationPlayer>> nested, Query<Transform&> transforms,
                     Query<const Parent&> parents, Query<const SubtreeCulling&> culling);

// Drops the graphs no handle holds any more (those of despawned models), with their hold on the clips.
void release_unused_graphs(ResMut<Assets<AnimationGraph>> graphs);

// Adds the graph and clip stores (when absent) and both systems to PostUpdate, ahead of the transform
// propagation, and the release of unused graphs to Last.
void animation_plugin(App& app);

}  // namespace engine
