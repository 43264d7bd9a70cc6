#include "engine/transform/transform.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/app.h"
#include "engine/transform/visibility.h"

namespace engine {

Transform& Transform::look_at(glm::vec3 target, glm::vec3 up_dir) {
    const glm::vec3 dir = target - translation;
    if (glm::dot(dir, dir) < 1e-12f) return *this;
    const glm::vec3 forward_dir = glm::normalize(dir);
    glm::vec3 right_dir = glm::cross(forward_dir, up_dir);
    if (glm::dot(right_dir, right_dir) < 1e-12f) right_dir = glm::cross(forward_dir, glm::vec3(1, 0, 0));
    right_dir = glm::normalize(right_dir);
    const glm::vec3 true_up = glm::cross(right_dir, forward_dir);
    glm::mat3 basis;
    basis[0] = right_dir;
    basis[1] = true_up;
    basis[2] = -forward_dir;
    rotation = glm::normalize(glm::quat_cast(basis));
    return *this;
}

glm::mat4 Transform::compute_matrix() const {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

namespace {

// Entities whose T was written or added inside the window, appended to `out`.
template <class T>
void append_changed(const World& world, SystemTicks ticks, std::vector<Entity>& out) {
    const ComponentStorage<T>* store = world.storage_if<T>();
    if (store == nullptr) return;
    for (std::uint32_t d = 0; d < store->size(); ++d) {
        if (tick_is_newer(store->tick_at(d), ticks.last_run, ticks.this_run))
            out.push_back(store->entities()[d]);
    }
}

// The window since the last run, or nothing when this run must walk everything: the first run, or one after
// a `Removed` left some entity. Moves the stamp on; the world's tick is advanced first, so that a write
// between two direct calls is never missed.
template <class... Removed>
std::optional<SystemTicks> window_since(World& world, std::optional<Tick>& at) {
    const Tick now = world.increment_change_tick();
    const std::optional<Tick> last = std::exchange(at, now);
    if (!last) return std::nullopt;
    const SystemTicks ticks{*last, now};
    if ((world.any_removed<Removed>(ticks) || ...)) return std::nullopt;
    return ticks;
}

bool culled(const ComponentStorage<SubtreeCulling>& culling, Entity e) {
    const std::uint32_t i = culling.index_of(e);
    return i != NO_INDEX && culling.at(i).culled;
}

struct TransformWalk {
    World& world;
    std::vector<std::pair<Entity, glm::mat4>>& stack;
    const ComponentStorage<Transform>& transforms = world.storage<Transform>();
    ComponentStorage<GlobalTransform>& globals = world.storage<GlobalTransform>();
    const ComponentStorage<Children>& children = world.storage<Children>();
    const ComponentStorage<SubtreeCulling>& culling = world.storage<SubtreeCulling>();

    // Depth-first with an explicit stack, so deep trees cannot overflow the call stack.
    void subtree(Entity top, const glm::mat4& top_global) {
        stack.emplace_back(top, top_global);
        while (!stack.empty()) {
            const auto [node, global] = stack.back();
            stack.pop_back();
            // Written only when the value differs, so change detection on it means it really changed.
            if (const std::uint32_t g = globals.index_of(node);
                g != NO_INDEX && globals.at(g).matrix != global) {
                globals.at(g).matrix = global;
                globals.tick_at(g) = world.change_tick();
            }
            const std::uint32_t c = children.index_of(node);
            if (c == NO_INDEX || culled(culling, node)) continue;
            const std::vector<Entity>& kids = children.at(c).list;
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                if (const std::uint32_t t = transforms.index_of(*it); t != NO_INDEX)
                    stack.emplace_back(*it, global * transforms.at(t).compute_matrix());
            }
        }
    }
};

// Entities whose components of these kinds were written or added inside the window, into `out`.
template <class... Components>
void collect_changed(const World& world, SystemTicks window, std::vector<Entity>& out) {
    out.clear();
    (append_changed<Components>(world, window, out), ...);
}

// Calls `visit(e)` once for each entity of `changed`, in order. Meanwhile every listed entity is marked in
// `marks` (1 before its visit, 2 after), so that `visit` can tell whether an ancestor changed too.
template <class Visit>
void visit_changed_once(std::vector<std::uint8_t>& marks, const World& world,
                        const std::vector<Entity>& changed, Visit&& visit) {
    marks.resize(std::max(marks.size(), world.entities().slot_count()), 0);
    for (Entity e : changed) marks[e.index] = 1;
    for (Entity e : changed) {
        if (marks[e.index] != 1) continue;  // listed twice
        marks[e.index] = 2;
        visit(e);
    }
    for (Entity e : changed) marks[e.index] = 0;
}

}  // namespace

void propagate_transforms(World& world) {
    std::vector<Entity> missing;
    for (Entity e : world.query<Entity, With<Transform>, Without<GlobalTransform>>()) missing.push_back(e);

    PropagationState* state = world.get_resource_mut<PropagationState>();
    std::vector<std::pair<Entity, glm::mat4>> own_stack;
    TransformWalk walk{world, state ? state->transform_stack : own_stack};
    const std::optional<SystemTicks> window =
        state ? window_since<Parent, SubtreeCulling>(world, state->transforms_at) : std::nullopt;
    for (Entity e : missing) world.insert(e, GlobalTransform{});

    if (!window) {
        for (auto [e, local] : world.query<Entity, const Transform&, Without<Parent>>())
            walk.subtree(e, local.compute_matrix());
        return;
    }
    collect_changed<Transform, GlobalTransform, Parent, SubtreeCulling>(world, *window, state->changed);
    const std::vector<std::uint8_t>& marks = state->marks;
    visit_changed_once(state->marks, world, state->changed, [&](Entity e) {
        const std::uint32_t t = walk.transforms.index_of(e);
        if (t == NO_INDEX) return;
        // Below a changed ancestor the walk from there covers it; below one without Transform no walk
        // reaches it; below a culled one it waits for the tree to catch up.
        const Parent* parent = world.get<Parent>(e);
        bool covered = false;
        for (const Parent* up = parent; up != nullptr && !covered; up = world.get<Parent>(up->entity))
            covered = marks[up->entity.index] != 0 || !walk.transforms.contains(up->entity) ||
                      culled(walk.culling, up->entity);
        if (covered) return;
        const glm::mat4 local = walk.transforms.at(t).compute_matrix();
        walk.subtree(e, parent ? world.get<GlobalTransform>(parent->entity)->matrix * local : local);
    });
}

void propagate_visibility(World& world) {
    std::vector<Entity> missing;
    for (Entity e : world.query<Entity, With<Visibility>, Without<InheritedVisibility>>())
        missing.push_back(e);

    PropagationState* state = world.get_resource_mut<PropagationState>();
    const std::optional<SystemTicks> window =
        state ? window_since<Parent, Visibility, SubtreeCulling>(world, state->visibility_at) : std::nullopt;
    for (Entity e : missing) world.insert(e, InheritedVisibility{});

    const ComponentStorage<Visibility>& visibilities = world.storage<Visibility>();
    ComponentStorage<InheritedVisibility>& inherited = world.storage<InheritedVisibility>();
    const ComponentStorage<Children>& children = world.storage<Children>();
    const ComponentStorage<SubtreeCulling>& culling = world.storage<SubtreeCulling>();
    auto resolve = [&](Entity e, bool parent_visible) {
        const std::uint32_t d = visibilities.index_of(e);
        if (d == NO_INDEX || visibilities.at(d) == Visibility::Inherited) return parent_visible;
        return visibilities.at(d) == Visibility::Visible;
    };
    std::vector<PropagationState::VisibilityStep> own_stack;
    std::vector<PropagationState::VisibilityStep>& stack = state ? state->visibility_stack : own_stack;
    auto subtree = [&](Entity top, bool top_visible, bool top_culled_above) {
        stack.push_back({top, top_visible, top_culled_above});
        while (!stack.empty()) {
            const auto [node, visible, culled_above] = stack.back();
            stack.pop_back();
            if (const std::uint32_t d = inherited.index_of(node);
                d != NO_INDEX && inherited.at(d).visible != visible) {
                inherited.at(d).visible = visible;
                inherited.tick_at(d) = world.change_tick();
            }
            if (const std::uint32_t c = children.index_of(node); c != NO_INDEX) {
                const bool hides = culled_above || culled(culling, node);
                for (Entity kid : children.at(c).list)
                    stack.push_back({kid, !hides && resolve(kid, visible), hides});
            }
        }
    };

    if (!window) {
        for (auto [root, has_visibility, has_children] :
             world.query<Entity, Has<Visibility>, Has<Children>, Without<Parent>>()) {
            if (has_visibility || has_children) subtree(root, resolve(root, true), false);
        }
        return;
    }
    collect_changed<Visibility, InheritedVisibility, Parent, SubtreeCulling>(world, *window, state->changed);
    const std::vector<std::uint8_t>& marks = state->marks;
    visit_changed_once(state->marks, world, state->changed, [&](Entity e) {
        // Below a changed ancestor the walk from there covers it. Otherwise the nearest ancestor with a
        // Visibility holds what reaches it (a culled one hides it); a root passes on "visible".
        bool covered = false;
        bool hidden_by_culling = false;
        std::optional<bool> from_above;
        for (const Parent* up = world.get<Parent>(e); up != nullptr && !covered;
             up = world.get<Parent>(up->entity)) {
            covered = marks[up->entity.index] != 0;
            hidden_by_culling = hidden_by_culling || culled(culling, up->entity);
            // One that lost its Visibility keeps a stale InheritedVisibility: it only passes values through.
            if (const std::uint32_t d = inherited.index_of(up->entity);
                d != NO_INDEX && !from_above && visibilities.contains(up->entity))
                from_above = inherited.at(d).visible;
        }
        if (!covered)
            subtree(e, !hidden_by_culling && resolve(e, from_above.value_or(true)), hidden_by_culling);
    });
}

void transform_plugin(App& app) {
    app.init_resource<PropagationState>();
    app.add_systems(Schedule::PostUpdate, system<propagate_transforms>(), system<propagate_visibility>());
}

}  // namespace engine
