/*
 * Turns loaded scenes into entity trees below the entities that ask for them. For each waiting
 * root, the node tree is spawned first and its entities are recorded by node index; skins and
 * animation players are then attached by looking up those indices. The record finally moves onto
 * the root as its SceneInstance, which also marks it as done. All changes go through Commands.
 */
#include "engine/scene/scene_spawner.h"

#include <memory>
#include <vector>

#include "engine/anim/animation_player.h"
#include "engine/app/app.h"
#include "engine/ecs/name.h"
#include "engine/render/render_plugin.h"
#include "engine/scene/model_bounds.h"
#include "engine/transform/transform.h"
#include "engine/transform/visibility.h"

namespace engine {

namespace {

// Filled by spawn_subtree and read by bind_skins. Both vectors must be sized to the scene's node
// count beforehand, because spawn_subtree writes to them by index.
struct SpawnedScene {
    SceneInstance instance;
    std::vector<std::vector<Entity>> primitive_entities;  // by node index
};

// Depth first with an explicit stack, in the order a recursive walk would take: a file's tree may be
// deeper than the call stack allows.
void spawn_subtree(Commands& commands, const Scene& scene, std::uint32_t top, Entity parent_of_top,
                   const Handle<StandardMaterial>& default_material, SpawnedScene& out) {
    std::vector<std::pair<std::uint32_t, Entity>> stack{{top, parent_of_top}};
    while (!stack.empty()) {
        const auto [index, parent] = stack.back();
        stack.pop_back();
        // A node reached twice would be a cycle or a shared child in a corrupt file: spawn it once.
        if (index >= scene.nodes.size() || !out.instance.nodes[index].is_placeholder()) continue;
        const SceneNode& node = scene.nodes[index];
        Transform transform;
        transform.translation = node.translation;
        transform.rotation = node.rotation;
        transform.scale = node.scale;
        const Entity e =
            commands.entity(parent).spawn_child(transform, Name{node.name}, Visibility::Inherited).id();
        // Recorded before the children are pushed, so a child link leading back to this node finds
        // the slot taken and is skipped.
        out.instance.nodes[index] = e;
        for (const GltfPrimitive& primitive : node.primitives) {
            const Handle<StandardMaterial>& material =
                primitive.material.is_valid() ? primitive.material : default_material;
            // The primitive's own transform is the identity, so it sits exactly where its node
            // does. A node with three primitives gets three such children.
            out.primitive_entities[index].push_back(
                commands.entity(e)
                    .spawn_child(Transform{}, Visibility::Inherited, Mesh3d{primitive.mesh},
                                 MeshMaterial3d{material}, MeshBounds{primitive.bounds})
                    .id());
        }
        // Pushed in reverse because the stack hands back the last entry first: children 4, 5, 6 go
        // on as 6, 5, 4 and are spawned as 4, 5, 6.
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            stack.emplace_back(*child, e);
    }
}

// Needs the trees of all scene roots to be spawned, since a skin may name joints that come later
// than the skinned node or lie under another root.
void bind_skins(Commands& commands, const Scene& scene, const SpawnedScene& spawned) {
    for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
        const std::optional<std::uint32_t> skin_index = scene.nodes[i].skin;
        if (!skin_index || *skin_index >= scene.skins.size()) continue;
        const Skin& skin = scene.skins[*skin_index];
        SkinnedMesh skinned;
        // One copy of the matrices per skinned node, shared by its primitives through the pointer.
        skinned.inverse_bind_matrices =
            std::make_shared<const std::vector<glm::mat4>>(skin.inverse_bind_matrices);
        for (const std::uint32_t joint : skin.joints) {
            // A joint index out of range still adds a placeholder, so that the joints keep their
            // positions relative to the inverse bind matrices.
            skinned.joints.push_back(joint < spawned.instance.nodes.size() ? spawned.instance.nodes[joint]
                                                                           : Entity{});
        }
        for (const Entity e : spawned.primitive_entities[i]) commands.entity(e).insert(skinned);
    }
}

}  // namespace

void spawn_scenes(Commands& commands, Res<Assets<Scene>> scenes, ResMut<Assets<StandardMaterial>> materials,
                  Local<Handle<StandardMaterial>> default_material,
                  Query<Entity, const SceneRoot&, Without<SceneInstance>> roots) {
    for (auto [root, scene_root] : roots) {
        const Scene* scene = scenes->get(scene_root.handle);
        if (!scene) continue;  // not loaded yet: looked at again next frame
        // Made once, when the first loaded scene needs it, and kept in the Local for later scenes
        // and frames.
        if (!default_material->is_valid()) *default_material = materials->add(StandardMaterial{});
        SpawnedScene spawned;
        spawned.instance.nodes.assign(scene->nodes.size(), Entity{});
        spawned.primitive_entities.resize(scene->nodes.size());
        for (const std::uint32_t r : scene->roots)
            spawn_subtree(commands, *scene, r, root, *default_material, spawned);
        bind_skins(commands, *scene, spawned);
        for (const std::uint32_t r : scene->animation_roots) {
            if (r < spawned.instance.nodes.size() && !spawned.instance.nodes[r].is_placeholder())
                commands.entity(spawned.instance.nodes[r]).insert(AnimationPlayer{});
        }
        // Takes the root out of the Without<SceneInstance> query, so it is not spawned again. The
        // move comes last because the steps above still read the node list.
        commands.entity(root).insert(std::move(spawned.instance));
    }
}

void scene_plugin(App& app) {
    app.init_resource<Assets<Scene>>();
    app.init_resource<Assets<StandardMaterial>>();
    app.add_systems(Schedule::Update, system<spawn_scenes>());
}

}  // namespace engine
