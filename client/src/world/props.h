#pragma once
// The island's trees and boulders, baked: for every region of 32 x 32 tiles the prop models are merged into
// one mesh per glTF material, in world coordinates. A prop is left out while its node is depleted or its tile
// lies on a house plot; a region is baked again when one of those two tile sets changes inside it.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/asset_data/assets.h"
#include "engine/asset_data/gltf.h"
#include "engine/asset_data/material.h"
#include "engine/asset_data/mesh.h"
#include "engine/assets/asset_server.h"
#include "engine/ecs/query.h"
#include "engine/ecs/system_param.h"
#include "map/house_plots.h"
#include "state/client_state.h"
#include "world/mesh_parts.h"
#include "world/tile_set.h"

namespace client {

struct WorldAssets;

inline constexpr int32_t REGION_SIZE = 32;
inline constexpr int32_t REGION_COLUMNS = 10;  // 320 tiles
inline constexpr int32_t REGION_ROWS = 18;     // 576 tiles

// The merged geometry of one region, per glTF material (an invalid handle: primitives without one).
using PartsMap = std::unordered_map<engine::Handle<engine::StandardMaterial>, MeshParts>;

// On every baked prop mesh entity.
struct MergedProps {
    int32_t region_x = 0;
    int32_t region_z = 0;
};

// What the spawned prop meshes were baked from; kept across stays in the world.
struct PropBake {
    // The material made for each glTF material (the invalid id: none), reused on every bake.
    std::unordered_map<engine::AssetId, engine::Handle<engine::StandardMaterial>> materials;
    std::set<Tile> baked_depleted;
    std::set<Tile> baked_houses;
    bool baked = false;
};

// The matrix of the prop on tile (x, z): standing on the ground at the tile's centre, turned like the
// tile's ground texture.
glm::mat4 prop_matrix(int32_t x, int32_t z);

// A prop model merged per material in each of the four quarter turns a prop stands in, around its foot;
// placing it on a tile then only moves it there.
struct PropModel {
    std::unordered_map<engine::Handle<engine::StandardMaterial>, std::array<MeshParts, 4>> turns;
    bool complete = true;  // every node, glTF mesh and mesh of the file was in its store
};

// Nothing to place for a missing model (nullptr).
PropModel prepare_prop_model(const engine::Gltf* model, const engine::Assets<engine::GltfNode>& nodes,
                             const engine::Assets<engine::GltfMesh>& gltf_meshes,
                             const engine::Assets<engine::Mesh>& meshes);

// Adds every prop of region (rx, rz) to `parts`; false when a model it placed was incomplete.
bool bake_region(int32_t rx, int32_t rz, const PropModel& tree, const PropModel& rock,
                 const TileSet& depleted, const TileSet& house_plots, PartsMap& parts);

// Spawns one mesh entity per non-empty entry of `parts`, with the material made for its glTF material.
void spawn_region_parts(
    engine::Commands& commands, int32_t rx, int32_t rz, PartsMap&& parts,
    std::unordered_map<engine::AssetId, engine::Handle<engine::StandardMaterial>>& material_cache,
    engine::Assets<engine::StandardMaterial>& materials, engine::Assets<engine::Mesh>& meshes);

// What merge_props keeps between frames besides PropBake: the footprints the stored house tiles were made
// from, so an unchanged frame costs one comparison, and the prepared models once complete.
struct PropBakeCache {
    std::vector<game::Footprint> footprints;
    bool footprints_valid = false;
    engine::AssetId tree_id, rock_id;
    std::optional<PropModel> tree, rock;
};

// Per frame in the world: bakes every region once both models are loaded, then re-bakes the regions whose
// depleted or house-plot tiles changed.
void merge_props(engine::Commands& commands, engine::ResMut<PropBake> bake,
                 engine::Query<engine::Entity, const MergedProps&> merged,
                 engine::Res<DepletedNodes> depleted, engine::Res<WorldState> world,
                 engine::Res<WorldAssets> assets, engine::Res<engine::Assets<engine::Gltf>> gltfs,
                 engine::Res<engine::Assets<engine::GltfNode>> nodes,
                 engine::Res<engine::Assets<engine::GltfMesh>> gltf_meshes,
                 engine::ResMut<engine::Assets<engine::StandardMaterial>> materials,
                 engine::ResMut<engine::Assets<engine::Mesh>> meshes,
                 std::optional<engine::Res<engine::AssetServer>> server, engine::Local<PropBakeCache> cache);

}  // namespace client
