#pragma once
// Local and global transforms. Transform is relative to the parent (or the world for a root);
// GlobalTransform is written once per frame in PostUpdate by the propagation of transform_plugin.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/ecs/entity.h"
#include "engine/ecs/tick.h"

namespace engine {

class App;
class World;

struct Transform {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static Transform from_xyz(float x, float y, float z) { return from_translation(glm::vec3(x, y, z)); }
    static Transform from_translation(glm::vec3 t) {
        Transform out;
        out.translation = t;
        return out;
    }
    static Transform from_rotation(glm::quat r) {
        Transform out;
        out.rotation = r;
        return out;
    }
    static Transform from_scale(glm::vec3 s) {
        Transform out;
        out.scale = s;
        return out;
    }

    // Turns so that -Z points at `target` and +Y leans towards `up`.
    Transform& look_at(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));
    glm::mat4 compute_matrix() const;
    glm::vec3 forward() const { return rotation * glm::vec3(0, 0, -1); }
    glm::vec3 right() const { return rotation * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation * glm::vec3(0, 1, 0); }

    bool operator==(const Transform&) const = default;
};

struct GlobalTransform {
    glm::mat4 matrix{1.0f};

    glm::vec3 translation() const { return glm::vec3(matrix[3]); }
    glm::vec3 transform_point(glm::vec3 p) const { return glm::vec3(matrix * glm::vec4(p, 1.0f)); }
    bool operator==(const GlobalTransform&) const = default;
};

// A tree that need not be kept up to date while nothing sees it: everything in it lies within `radius` of
// its entity's origin, and its shadow falls at most `shadow_reach` further along a shadowed sun's rays.
// While `culled` (the renderer sets it, see cull_subtrees), the propagations stop at the entity: its own
// GlobalTransform is kept up to date, the tree below keeps its old GlobalTransforms and is not visible
// (InheritedVisibility false; so give what it draws a Visibility, as spawned scenes have), and animation
// players in it pose nothing. The frame the flag clears, the whole tree catches up.
struct SubtreeCulling {
    float radius = 1.0f;
    float shadow_reach = 0.0f;
    bool culled = false;
};

// What the propagations remember between runs, so that a frame walks only the subtrees below a change: a
// Transform, Visibility or SubtreeCulling changed or added, a GlobalTransform or InheritedVisibility written
// by someone else or missing, an entity given a new parent. A Parent, Visibility or SubtreeCulling taken
// away from any entity (remove_parent, a despawn) sends that propagation over the whole tree once.
// transform_plugin inserts it; without it every call walks the whole tree.
struct PropagationState {
    std::optional<Tick> transforms_at;
    std::optional<Tick> visibility_at;
    // Scratch kept for its allocations.
    std::vector<std::uint8_t> marks;  // by entity index
    std::vector<Entity> changed;
    std::vector<std::pair<Entity, glm::mat4>> transform_stack;
    struct VisibilityStep {
        Entity entity;
        bool visible = true;
        bool culled_above = false;  // hidden by a culled ancestor, whatever its own Visibility
    };
    std::vector<VisibilityStep> visibility_stack;
};

// Writes GlobalTransform for every entity with a Transform: roots take their own, children their parent's
// global times their own. Entities missing GlobalTransform get one. A child without Transform stops the walk.
// With a PropagationState, only below what changed since the last run (the result is the same).
void propagate_transforms(World& world);

// Adds transform and visibility propagation to PostUpdate.
void transform_plugin(App& app);

}  // namespace engine
