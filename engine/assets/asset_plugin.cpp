/*
 * Connects the asset server and the typed stores to the app's schedule. In PreUpdate the server
 * moves its work into the stores through stores_of; in Last, entries without a strong handle are
 * dropped. An asset whose last handle goes away during a frame thus stays readable until Last.
 */
#include "engine/assets/asset_plugin.h"

#include "engine/app/app.h"
#include "engine/asset_data/custom_material.h"
#include "engine/asset_data/extended_material.h"

namespace engine {

namespace {

// Filled by position, so the order must match AssetStores. Extended and custom materials are not
// passed to the server.
AssetStores stores_of(World& world) {
    return AssetStores{world.resource_mut<Assets<Image>>(),
                       world.resource_mut<Assets<Mesh>>(),
                       world.resource_mut<Assets<StandardMaterial>>(),
                       world.resource_mut<Assets<Scene>>(),
                       world.resource_mut<Assets<AnimationClip>>(),
                       world.resource_mut<Assets<Gltf>>(),
                       world.resource_mut<Assets<GltfNode>>(),
                       world.resource_mut<Assets<GltfMesh>>(),
                       world.resource_mut<Assets<Shader>>()};
}

}  // namespace

void update_assets(World& world) {
    // Only mark the stores changed when something arrived.
    AssetServer* server = world.get_resource_mut<AssetServer>();
    if (server && server->busy()) server->update(stores_of(world));
}

void release_unused_assets(World& world) {
    // Holders first, so what they held goes in the same pass.
    world.resource_mut<Assets<Gltf>>().release_unused();
    world.resource_mut<Assets<GltfNode>>().release_unused();
    world.resource_mut<Assets<Scene>>().release_unused();
    world.resource_mut<Assets<GltfMesh>>().release_unused();
    // Erasing a material drops its texture and shader handles, so the material stores must come
    // before images and shaders. Likewise GltfMesh precedes the standard materials and meshes its
    // primitives hold.
    world.resource_mut<Assets<ExtendedMaterial>>().release_unused();
    world.resource_mut<Assets<CustomMaterial>>().release_unused();
    world.resource_mut<Assets<StandardMaterial>>().release_unused();
    world.resource_mut<Assets<Mesh>>().release_unused();
    world.resource_mut<Assets<Image>>().release_unused();
    world.resource_mut<Assets<AnimationClip>>().release_unused();
    world.resource_mut<Assets<Shader>>().release_unused();
}

// A new asset type needs its store created here and released in release_unused_assets, and an
// entry in stores_of if the server is to fill it.
void AssetPlugin::build(App& app) const {
    app.insert_resource(AssetServer(root));
    app.init_resource<Assets<Image>>();
    app.init_resource<Assets<Mesh>>();
    app.init_resource<Assets<StandardMaterial>>();
    app.init_resource<Assets<Scene>>();
    app.init_resource<Assets<AnimationClip>>();
    app.init_resource<Assets<Gltf>>();
    app.init_resource<Assets<GltfNode>>();
    app.init_resource<Assets<GltfMesh>>();
    app.init_resource<Assets<Shader>>();
    app.init_resource<Assets<ExtendedMaterial>>();
    app.init_resource<Assets<CustomMaterial>>();
    app.add_systems(Schedule::PreUpdate, system<update_assets>());
    app.add_systems(Schedule::Last, system<release_unused_assets>());
}

}  // namespace engine
