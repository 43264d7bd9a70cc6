#include "engine/transform/transform.h"

#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/app.h"
#include "engine/transform/visibility.h"

namespace engine {

namespace {

// Written only when the value differs, so change detection on the component means it really changed.
template <class T, class V>
void write_if_different(World& world, Entity e, V T::*field, const V& value) {
    const T* current = world.get<T>(e);
    if (current == nullptr || current->*field == value) return;
    if (T* writable = world.get_mut<T>(e)) writable->*field = value;
}

}  // namespace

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

void propagate_transforms(World& world) {
    std::vector<Entity> missing;
    for (Entity e : world.query<Entity, With<Transform>, Without<GlobalTransform>>()) missing.push_back(e);
    for (Entity e : missing) world.insert(e, GlobalTransform{});

    // Depth-first with an explicit stack, so deep trees cannot overflow the call stack.
    std::vector<std::pair<Entity, glm::mat4>> stack;
    for (auto [e, local] : world.query<Entity, const Transform&, Without<Parent>>()) {
        stack.emplace_back(e, local.compute_matrix());
        while (!stack.empty()) {
            const auto [node, global] = stack.back();
            stack.pop_back();
            write_if_different(world, node, &GlobalTransform::matrix, global);
            if (const Children* kids = world.get<Children>(node)) {
                for (auto it = kids->list.rbegin(); it != kids->list.rend(); ++it) {
                    if (const Transform* t = world.get<Transform>(*it))
                        stack.emplace_back(*it, global * t->compute_matrix());
                }
            }
        }
    }
}

void propagate_visibility(World& world) {
    std::vector<Entity> missing;
    for (Entity e : world.query<Entity, With<Visibility>, Without<InheritedVisibility>>())
        missing.push_back(e);
    for (Entity e : missing) world.insert(e, InheritedVisibility{});

    auto resolve = [&](Entity e, bool parent_visible) {
        const Visibility* v = world.get<Visibility>(e);
        if (v == nullptr || *v == Visibility::Inherited) return parent_visible;
        return *v == Visibility::Visible;
    };
    std::vector<std::pair<Entity, bool>> stack;
    for (auto [root, has_visibility, has_children] :
         world.query<Entity, Has<Visibility>, Has<Children>, Without<Parent>>()) {
        if (!has_visibility && !has_children) continue;
        stack.emplace_back(root, resolve(root, true));
        while (!stack.empty()) {
            const auto [node, visible] = stack.back();
            stack.pop_back();
            write_if_different(world, node, &InheritedVisibility::visible, visible);
            if (const Children* kids = world.get<Children>(node)) {
                for (Entity c : kids->list) stack.emplace_back(c, resolve(c, visible));
            }
        }
    }
}

void transform_plugin(App& app) {
    app.add_systems(Schedule::PostUpdate, system<propagate_transforms>(), system<propagate_visibility>());
}

}  // namespace engine
