#pragma once
// Scene spawning: an entity with a SceneRoot gets its scene's node tree as descendants, in one step,
// in the first frame its scene is loaded. Every node becomes an entity with its Transform, Name and
// Visibility; each mesh primitive of a node becomes a child of it with Mesh3d, MeshMaterial3d
// (primitives without a material get the default standard material) and MeshBounds. Primitives of
// skinned nodes carry a SkinnedMesh naming their joint entities. Each scene root below which a clip of
// the file animates a node gets an (idle) AnimationPlayer, to which the game adds the graph it plays.
// The root then carries a SceneInstance.
#include <vector>

#include "engine/asset_data/assets.h"
#include "engine/asset_data/gltf.h"
#include "engine/ecs/system_param.h"

namespace engine {

class App;

struct SceneRoot {
    Handle<Scene> handle;
};

// The spawned nodes, by scene node index; placeholder entities for nodes the scene does not reach.
struct SceneInstance {
    std::vector<Entity> nodes;
};

void spawn_scenes(Commands& commands, Res<Assets<Scene>> scenes, ResMut<Assets<StandardMaterial>> materials,
                  Local<Handle<StandardMaterial>> default_material,
                  Query<Entity, const SceneRoot&, Without<SceneInstance>> roots);

// Registers spawn_scenes in Update (so the new entities get their global transforms in PostUpdate).
void scene_plugin(App& app);

}  // namespace engine
