/*
 * Advances the playing clips and writes their sampled values into the Transforms of a model's
 * nodes. Both systems go from the player's node index through its graph to a clip, and quietly
 * skip whatever is not loaded. The first advances seek_time; the second reads it, finds the target
 * entities by name on first use and keeps them in the player. The two must run in that order, or
 * poses would lag a frame behind their clocks.
 */
#include "engine/anim/animation_system.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/sample.h"
#include "engine/app/app.h"

namespace engine {

namespace {

// Null at either step, an absent graph or a node without a loaded clip, means there is no duration
// to advance against, so the caller leaves the playback's time untouched.
const AnimationClip* clip_of(const Assets<AnimationGraph>& graphs, const Assets<AnimationClip>& clips,
                             const AnimationGraphHandle& graph_handle, AnimationNodeIndex node) {
    const AnimationGraph* graph = graphs.get(graph_handle.handle);
    if (graph == nullptr) return nullptr;
    const Handle<AnimationClip>* clip = node_clip(*graph, node);
    return clip == nullptr ? nullptr : clips.get(*clip);
}

// Views into the Name components, which stay put while the system runs.
using TargetsByName = std::unordered_map<std::string_view, Entity>;

// Depth first in child order; the first entity with a name keeps it.
TargetsByName find_targets(Entity player, const Query<const Children&>& children,
                           const Query<const Name&>& names, const Query<Has<AnimationPlayer>>& nested) {
    TargetsByName targets;
    std::vector<Entity> stack{player};
    while (!stack.empty()) {
        const Entity e = stack.back();
        stack.pop_back();
        if (const Name* name = names.get(e); name != nullptr && !name->value.empty()) {
            targets.try_emplace(name->value, e);
        }
        const Children* kids = children.get(e);
        if (kids == nullptr) continue;
        // Pushed in reverse because the stack pops the last entry first: for children A and B, A
        // comes off first and its whole subtree is walked before B.
        for (auto it = kids->list.rbegin(); it != kids->list.rend(); ++it) {
            // Only children are tested, never the starting entity, which has a player itself and
            // would otherwise end the walk at once.
            const std::optional<bool> has_player = nested.get(*it);
            if (!has_player.value_or(false)) stack.push_back(*it);
        }
    }
    return targets;
}

// The player's targets of `clip`, walked for and kept on first use.
const std::vector<Entity>& bound_targets(AnimationPlayer& player, Entity player_entity, AssetId clip_id,
                                         const AnimationClip& clip, const Query<const Children&>& children,
                                         const Query<const Name&>& names,
                                         const Query<Has<AnimationPlayer>>& nested) {
    for (const BoundClip& bound : player.bound) {
        // A clip edited in place may have gained or lost curves since: bind it again then.
        if (bound.clip == clip_id && bound.targets.size() == clip.curves.size()) return bound.targets;
    }
    // Drops the outdated entry, for example one with 3 targets for a clip that now has 4 curves,
    // so that a clip id has at most one entry.
    std::erase_if(player.bound, [&](const BoundClip& b) { return b.clip == clip_id; });
    const TargetsByName by_name = find_targets(player_entity, children, names, nested);
    BoundClip& bound = player.bound.emplace_back(BoundClip{clip_id, {}});
    bound.targets.reserve(clip.curves.size());
    for (const AnimationCurve& curve : clip.curves) {
        const auto target = by_name.find(curve.target_name);
        // An unmatched curve still takes a slot, which keeps targets[i] belonging to curves[i].
        bound.targets.push_back(target == by_name.end() ? Entity{} : target->second);
    }
    return bound.targets;
}

void apply_curve(const AnimationCurve& curve, float time, Transform& target) {
    // A malformed curve yields no value and leaves the target's Transform as it was.
    const std::optional<glm::vec4> value = sample_curve(curve, time);
    if (!value) return;
    switch (curve.property) {
        case AnimatedProperty::Translation:
            target.translation = glm::vec3(*value);
            break;
        case AnimatedProperty::Rotation:
            // The quaternion constructor takes w first, while the sampled vector stores it last.
            target.rotation = glm::quat(value->w, value->x, value->y, value->z);
            break;
        case AnimatedProperty::Scale:
            target.scale = glm::vec3(*value);
            break;
    }
}

}  // namespace

void advance_animations(Res<Time> time, Res<Assets<AnimationGraph>> graphs, Res<Assets<AnimationClip>> clips,
                        Query<AnimationPlayer&, const AnimationGraphHandle&> players) {
    for (auto [player, graph] : players) {
        for (auto& [node, animation] : player.active) {
            const AnimationClip* clip = clip_of(*graphs, *clips, graph, node);
            if (clip != nullptr) advance_animation(animation, time->delta, clip->duration);
        }
    }
}

void animate_targets(Res<Assets<AnimationGraph>> graphs, Res<Assets<AnimationClip>> clips,
                     Query<Entity, AnimationPlayer&, const AnimationGraphHandle&> players,
                     Query<const Children&> children, Query<const Name&> names,
                     Query<Has<AnimationPlayer>> nested, Query<Transform&> transforms,
                     Query<const Parent&> parents, Query<const SubtreeCulling&> culling) {
    // A model nobody sees keeps its pose; its clock runs on, so it shows the right one when it comes back.
    const auto in_culled_subtree = [&](Entity e) {
        // The climb starts at the player's own entity, so a culled marker there counts as well as
        // one on an ancestor, and it ends at the entity without a parent.
        for (std::optional<Entity> at = e; at;) {
            if (const SubtreeCulling* c = culling.get(*at); c && c->culled) return true;
            const Parent* parent = parents.get(*at);
            at = parent ? std::optional(parent->entity) : std::nullopt;
        }
        return false;
    };
    for (auto [entity, player, graph_handle] : players) {
        // The cheap test for active clips comes first, sparing idle players the climb through
        // their ancestors.
        if (player.active.empty() || in_culled_subtree(entity)) continue;
        const AnimationGraph* graph = graphs->get(graph_handle.handle);
        if (graph == nullptr) continue;
        // The map runs in ascending node order: if nodes 1 and 2 both move the same bone, the
        // value from node 2 remains.
        for (const auto& [node, animation] : player.active) {
            const Handle<AnimationClip>* clip_handle = node_clip(*graph, node);
            const AnimationClip* clip = clip_handle == nullptr ? nullptr : clips->get(*clip_handle);
            if (clip == nullptr) continue;
            // The reference points into player.bound, which binding another clip may reallocate,
            // so it is fetched anew for each clip. Its size equals the curve count, which makes
            // targets[i] below valid for every curve.
            const std::vector<Entity>& targets =
                bound_targets(player, entity, clip_handle->id(), *clip, children, names, nested);
            for (std::size_t i = 0; i < clip->curves.size(); ++i) {
                if (targets[i].is_placeholder()) continue;
                if (Transform* transform = transforms.get(targets[i])) {
                    apply_curve(clip->curves[i], animation.seek_time, *transform);
                }
            }
        }
    }
}

void release_unused_graphs(ResMut<Assets<AnimationGraph>> graphs) {
    graphs.bypass_change_detection().release_unused();
}

void animation_plugin(App& app) {
    app.init_resource<Time>();
    app.init_resource<Assets<AnimationGraph>>();
    app.init_resource<Assets<AnimationClip>>();
    // Sampling follows the clock within the same frame, and propagation follows sampling, so
    // global transforms already contain the new pose.
    app.add_systems(
        Schedule::PostUpdate,
        chain(system<advance_animations>(), system<animate_targets>()).before(propagate_transforms));
    // Last runs after PostUpdate, so graphs are dropped only once this frame's posing is over.
    app.add_systems(Schedule::Last, system<release_unused_graphs>());
}

}  // namespace engine
