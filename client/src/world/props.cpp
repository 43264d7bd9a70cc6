/*
 * Turns the map's trees and boulders into a few large static meshes and keeps them in step with
 * depleted nodes and house plots. merge_props waits for both models to load or fail, leaves early
 * when nothing has changed, and otherwise has the models flattened by walk_model in four quarter
 * turns. bake_region then copies the fitting turn to the foot of each prop, and spawn_region_parts
 * makes entities of the result. The first bake covers the whole map or nothing; later ones replace
 * just the regions where a tile changed. PropBake records which tiles the standing meshes were
 * made from, so it is updated after the spawning.
 */
#include "world/props.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/render_plugin.h"
#include "engine/transform/transform.h"
#include "map/island_map.h"
#include "world/game_entity.h"
#include "world/house_plots.h"
#include "world/terrain.h"
#include "world/world_assets.h"

namespace client {

namespace {

using engine::Assets;
using engine::Gltf;
using engine::GltfNode;
using engine::Handle;

constexpr float QUARTER_TURN = 1.5707964f;

// Scales first, then rotates, then moves, the order glTF defines for a node.
glm::mat4 local_matrix(const GltfNode& node) {
    return glm::translate(glm::mat4(1.0f), node.translation) * glm::mat4_cast(node.rotation) *
           glm::scale(glm::mat4(1.0f), node.scale);
}

// Calls `on_primitive(material, mesh, world, normal_matrix)` for every primitive of a placed model, from
// its roots down; false when a node, glTF mesh or mesh of it is not in its store yet.
template <class OnPrimitive>
bool walk_model(const Gltf& model, const glm::mat4& placement, const Assets<GltfNode>& nodes,
                const Assets<engine::GltfMesh>& gltf_meshes, const Assets<engine::Mesh>& meshes,
                OnPrimitive&& on_primitive) {
    bool complete = true;
    // The model lists its nodes flat, roots and children alike. The ids of all children are
    // gathered first, so that whatever is not among them can be taken as a root; starting from a
    // child as well would add its geometry twice, once without its parent's transform.
    std::vector<engine::AssetId> children;
    for (const Handle<GltfNode>& handle : model.nodes) {
        const GltfNode* node = nodes.get(handle);
        if (!node) {
            // The children of a missing node are unknown and may pass for roots below. The result
            // is marked incomplete, so merge_props prepares the model again on its next bake
            // attempt.
            complete = false;
            continue;
        }
        for (const Handle<GltfNode>& child : node->children) children.push_back(child.id());
    }
    // An explicit stack replaces recursion; an entry pairs a node with the world matrix of its
    // parent. The pointers refer to handles inside the stores, which stay unchanged during the
    // walk.
    std::vector<std::pair<const Handle<GltfNode>*, glm::mat4>> stack;
    for (const Handle<GltfNode>& handle : model.nodes) {
        if (std::find(children.begin(), children.end(), handle.id()) == children.end())
            stack.emplace_back(&handle, placement);
    }
    while (!stack.empty()) {
        const auto [handle, parent] = stack.back();
        stack.pop_back();
        const GltfNode* node = nodes.get(*handle);
        if (!node) {
            complete = false;
            continue;
        }
        const glm::mat4 world = parent * local_matrix(*node);
        if (node->mesh.is_valid()) {
            const engine::GltfMesh* gltf_mesh = gltf_meshes.get(node->mesh);
            if (!gltf_mesh) {
                complete = false;
                continue;
            }
            // Under uneven scaling the plain matrix would tilt normals off their surface; the
            // inverse transpose keeps them perpendicular. The cut to 3 x 3 drops the translation,
            // which must not affect directions.
            const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(world));
            for (const engine::GltfPrimitive& primitive : gltf_mesh->primitives) {
                const engine::Mesh* mesh = meshes.get(primitive.mesh);
                complete &= mesh != nullptr;
                // Called even when the mesh is null, so the callback has to check for that.
                on_primitive(primitive.material, mesh, world, normal_matrix);
            }
        }
        for (const Handle<GltfNode>& child : node->children) stack.emplace_back(&child, world);
    }
    return complete;
}

// Appends a prepared part moved by `offset`.
void append_moved(MeshParts& to, const MeshParts& from, glm::vec3 offset) {
    // Taken before the positions grow, because the copied indices count from the part's own first
    // vertex: with 24 vertices already there, index 5 becomes 29. Moving a part changes neither
    // normals nor texture coordinates, so those are copied as they are.
    const auto base = static_cast<uint32_t>(to.positions.size());
    for (const glm::vec3& p : from.positions) to.positions.push_back(p + offset);
    to.normals.insert(to.normals.end(), from.normals.begin(), from.normals.end());
    to.uvs.insert(to.uvs.end(), from.uvs.begin(), from.uvs.end());
    for (const uint32_t i : from.indices) to.indices.push_back(base + i);
}

// Turns about +y by r quarter turns. The vectors are columns: for r = 1 the first sends +x to -z
// and the third sends +z to +x.
glm::mat4 quarter_turns(int32_t r) {
    const float a = static_cast<float>(r) * QUARTER_TURN;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return glm::mat4(glm::vec4(c, 0, -s, 0), glm::vec4(0, 1, 0, 0), glm::vec4(s, 0, c, 0),
                     glm::vec4(0, 0, 0, 1));
}

// A model that failed to load places nothing; one still loading holds the bake back.
const Gltf* loaded_model(const Handle<Gltf>& handle, const Assets<Gltf>& gltfs,
                         const engine::AssetServer* server, bool& waiting) {
    // An empty model stands for a failed load, so the caller can tell it from nullptr, which means
    // still loading. The flag is set here but not cleared, so one flag can gather the answer for
    // several models. Without a server a missing model counts as loading.
    static const Gltf nothing;
    if (const Gltf* gltf = gltfs.get(handle)) return gltf;
    if (server && server->load_state(handle.id()) == engine::LoadState::Failed) return &nothing;
    waiting = true;
    return nullptr;
}

// The ordered sets serve the comparison in add_changed_regions; this form is what bake_region
// looks tiles up in.
TileSet to_tile_set(const std::set<Tile>& tiles) {
    return TileSet(tiles.begin(), tiles.end());
}

// A tile shared by two plots is kept once.
std::set<Tile> house_plot_tiles(const std::vector<game::Footprint>& footprints) {
    std::set<Tile> tiles;
    for_each_plot_tile(footprints, [&](Tile t) { tiles.insert(t); });
    return tiles;
}

// The regions of the tiles in exactly one of the two sets.
void add_changed_regions(const std::set<Tile>& a, const std::set<Tile>& b, TileSet& regions) {
    // The set difference needs sorted input, which std::set provides. A tile that was added and
    // one that was removed count alike, and several changes in one region leave a single entry:
    // tiles (40, 70) and (41, 70) both lie in region (1, 2).
    std::vector<Tile> changed;
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(changed));
    for (const Tile& t : changed) regions.insert(cell_of(t, REGION_SIZE));
}

}  // namespace

glm::mat4 prop_matrix(int32_t x, int32_t z) {
    const float cx = static_cast<float>(x) + 0.5f;
    const float cz = static_cast<float>(z) + 0.5f;
    // The turn fills the upper 3 x 3 part, and the last column is then overwritten with the
    // position. Tile (3, 7) puts its prop at x = 3.5 and z = 7.5, at the ground height of that
    // point.
    glm::mat4 m = quarter_turns(tile_quarter_turns(x, z));
    m[3] = glm::vec4(cx, game::ground_height(cx, cz), cz, 1.0f);
    return m;
}

PropModel prepare_prop_model(const Gltf* model, const Assets<GltfNode>& nodes,
                             const Assets<engine::GltfMesh>& gltf_meshes,
                             const Assets<engine::Mesh>& meshes) {
    PropModel prepared;
    // A null model comes back empty yet complete, so it does not hold up a bake.
    if (!model) return prepared;
    for (int32_t r = 0; r < 4; ++r) {
        // Turning the model here, around its foot, leaves just an addition per vertex for each
        // placed prop. The turns must come from quarter_turns, as in prop_matrix, or baked props
        // would stand differently from their matrix.
        prepared.complete &=
            walk_model(*model, quarter_turns(r), nodes, gltf_meshes, meshes,
                       [&](const Handle<engine::StandardMaterial>& material, const engine::Mesh* mesh,
                           const glm::mat4& world, const glm::mat3& normal_matrix) {
                           // The entry is made before the mesh check, so a material can end up
                           // with empty parts; spawn_region_parts skips those.
                           MeshParts& part = prepared.turns[material][static_cast<std::size_t>(r)];
                           if (mesh) part.push(*mesh, world, normal_matrix);
                       });
    }
    return prepared;
}

bool bake_region(int32_t rx, int32_t rz, const PropModel& tree, const PropModel& rock,
                 const TileSet& depleted, const TileSet& house_plots, PartsMap& parts) {
    // One prop to copy: which model, which of its four prepared turns (0 to 3, used as an array
    // index) and where its foot stands. The model pointer refers to the caller's object and is
    // used only within this call.
    struct Placement {
        const PropModel* model;
        std::size_t turns;
        glm::vec3 foot;
    };
    // A server may deplete or build on any tile; a region off the map holds no props, and the tile range of
    // one far off is not even representable.
    if (rx < 0 || rz < 0 || rx >= REGION_COLUMNS || rz >= REGION_ROWS) return true;
    std::vector<Placement> placements;
    bool complete = true;
    // The end is exclusive and cut at the map's edge, so tiles beyond it are not asked for. Region
    // row 2 covers z from 64 up to but not including 96.
    const int32_t z_end = std::min(REGION_SIZE * rz + REGION_SIZE, game::MAP_HEIGHT);
    const int32_t x_end = std::min(REGION_SIZE * rx + REGION_SIZE, game::MAP_WIDTH);
    for (int32_t z = REGION_SIZE * rz; z < z_end; ++z) {
        for (int32_t x = REGION_SIZE * rx; x < x_end; ++x) {
            const std::optional<game::PropKind> prop = game::prop_at(x, z);
            if (!prop || depleted.contains({x, z}) || house_plots.contains({x, z})) continue;
            const PropModel& model = *prop == game::PropKind::Boulder ? rock : tree;
            // Just the models in use count: a region without boulders is complete even while the
            // boulder model is not.
            complete &= model.complete;
            // Only the position is taken from the matrix, since the chosen turn already holds the
            // rotation.
            placements.push_back({&model, static_cast<std::size_t>(tile_quarter_turns(x, z)),
                                  glm::vec3(prop_matrix(x, z)[3])});
        }
    }
    // Each material's arrays are allocated once.
    std::unordered_map<Handle<engine::StandardMaterial>, std::pair<std::size_t, std::size_t>> sizes;
    // First pass: adds up vertices and indices per material. Three props with 200 vertices each in
    // one material ask for room for 600.
    for (const Placement& p : placements) {
        for (const auto& [material, turns] : p.model->turns) {
            auto& [vertices, indices] = sizes[material];
            vertices += turns[p.turns].positions.size();
            indices += turns[p.turns].indices.size();
        }
    }
    for (const auto& [material, size] : sizes) {
        MeshParts& to = parts[material];
        // The present size is added because `parts` may already hold geometry from the caller,
        // which is kept.
        to.positions.reserve(to.positions.size() + size.first);
        to.normals.reserve(to.normals.size() + size.first);
        to.uvs.reserve(to.uvs.size() + size.first);
        to.indices.reserve(to.indices.size() + size.second);
    }
    // Second pass: copies the geometry. The vertices end up in world coordinates, which is why the
    // spawned entities carry an identity transform.
    for (const Placement& p : placements) {
        for (const auto& [material, turns] : p.model->turns)
            append_moved(parts[material], turns[p.turns], p.foot);
    }
    return complete;
}

void spawn_region_parts(engine::Commands& commands, int32_t rx, int32_t rz, PartsMap&& parts,
                        std::unordered_map<engine::AssetId, Handle<engine::StandardMaterial>>& material_cache,
                        Assets<engine::StandardMaterial>& materials, Assets<engine::Mesh>& meshes) {
    for (auto& [gltf_material, mesh_parts] : parts) {
        // Without indices there is nothing to draw, so neither an entity nor a material is made.
        if (mesh_parts.indices.empty()) continue;
        // The first use of a glTF material copies it, or takes the default when the store has none
        // under that handle. Later regions and bakes find the copy here and share it instead of
        // adding a new material each time.
        auto [cached, added] = material_cache.try_emplace(gltf_material.id());
        if (added) {
            const engine::StandardMaterial* derived = materials.get(gltf_material);
            cached->second = materials.add(derived ? *derived : engine::StandardMaterial{});
        }
        commands.spawn(GameEntity{}, MergedProps{rx, rz},
                       engine::Mesh3d{meshes.add(to_mesh(std::move(mesh_parts)))},
                       engine::MeshMaterial3d{cached->second}, engine::Transform{});
    }
}

void merge_props(engine::Commands& commands, engine::ResMut<PropBake> bake_param,
                 engine::Query<engine::Entity, const MergedProps&> merged,
                 engine::Res<DepletedNodes> depleted, engine::Res<WorldState> world,
                 engine::Res<WorldAssets> assets, engine::Res<Assets<Gltf>> gltfs,
                 engine::Res<Assets<GltfNode>> nodes, engine::Res<Assets<engine::GltfMesh>> gltf_meshes,
                 engine::ResMut<Assets<engine::StandardMaterial>> materials,
                 engine::ResMut<Assets<engine::Mesh>> meshes,
                 std::optional<engine::Res<engine::AssetServer>> server, engine::Local<PropBakeCache> cache) {
    const engine::AssetServer* asset_server = server ? &server->get() : nullptr;
    bool waiting = false;
    const Gltf* tree = loaded_model(assets->tree_gltf, *gltfs, asset_server, waiting);
    const Gltf* rock = loaded_model(assets->rock_gltf, *gltfs, asset_server, waiting);
    // Waits for both models, so that the island does not appear with its trees but without its
    // boulders.
    if (waiting) return;

    std::vector<game::Footprint> footprints = house_footprints(world->snapshot.houses);
    const PropBake& last = bake_param.get();
    // The record in `last` can outlive the entities, so an empty query forces a full bake even
    // when the tiles are unchanged. The footprints are compared in list order; the same houses in
    // another order pass this test, but their tile sets are equal and no region is baked again.
    if (last.baked && !merged.is_empty() && cache->footprints_valid && footprints == cache->footprints &&
        depleted->tiles == last.baked_depleted) {
        return;
    }

    // The models never change once loaded, so they are prepared once complete.
    const auto prepared = [&](std::optional<PropModel>& model, engine::AssetId& id,
                              const Handle<Gltf>& handle, const Gltf* gltf) -> const PropModel& {
        // An incomplete model is prepared afresh on each attempt, as its missing pieces may have
        // arrived since. A different handle also replaces the stored one.
        if (!model || !model->complete || id != handle.id()) {
            model = prepare_prop_model(gltf, *nodes, *gltf_meshes, meshes.get());
            id = handle.id();
        }
        return *model;
    };
    const PropModel& tree_model = prepared(cache->tree, cache->tree_id, assets->tree_gltf, tree);
    const PropModel& rock_model = prepared(cache->rock, cache->rock_id, assets->rock_gltf, rock);

    PropBake& bake = *bake_param;
    // Made in both forms: the ordered set is compared with the last bake and then stored, the
    // other is for lookups while baking.
    std::set<Tile> house_tiles = house_plot_tiles(footprints);
    const TileSet depleted_set = to_tile_set(depleted->tiles);
    const TileSet house_set = to_tile_set(house_tiles);

    if (!bake.baked || merged.is_empty()) {
        // The regions are gathered before anything is spawned, so an incomplete result can be
        // dropped without entities to remove.
        std::vector<std::pair<Tile, PartsMap>> regions;
        bool complete = true;
        for (int32_t rz = 0; rz < REGION_ROWS; ++rz) {
            for (int32_t rx = 0; rx < REGION_COLUMNS; ++rx) {
                PartsMap parts;
                complete &= bake_region(rx, rz, tree_model, rock_model, depleted_set, house_set, parts);
                regions.emplace_back(Tile{rx, rz}, std::move(parts));
            }
        }
        if (!complete) return;  // never half an island: try again from the start next frame
        for (auto& [region, parts] : regions)
            spawn_region_parts(commands, region.first, region.second, std::move(parts), bake.materials,
                               *materials, *meshes);
        bake.baked = true;
    } else {
        // Both kinds of change go into one set, so a region with a felled tree and a new house is
        // baked once.
        TileSet dirty;
        add_changed_regions(depleted->tiles, bake.baked_depleted, dirty);
        add_changed_regions(house_tiles, bake.baked_houses, dirty);
        for (const Tile& region : dirty) {
            // A region has one entity per material, so the search goes on after the first match.
            // Old meshes left standing would overlap the new ones and still show the removed
            // props.
            for (auto [entity, props] : merged) {
                if (props.region_x == region.first && props.region_z == region.second)
                    commands.entity(entity).despawn();
            }
            PartsMap parts;
            bake_region(region.first, region.second, tree_model, rock_model, depleted_set, house_set, parts);
            spawn_region_parts(commands, region.first, region.second, std::move(parts), bake.materials,
                               *materials, *meshes);
        }
    }
    // Stored after the comparison above; done earlier, the old and new sets would be equal and no
    // region would be found changed. An incomplete full bake returns before this point and leaves
    // the records untouched.
    bake.baked_depleted = depleted->tiles;
    bake.baked_houses = std::move(house_tiles);
    cache->footprints = std::move(footprints);
    // Tells a stored empty list from one that was not stored yet, which would look equal on a map
    // without houses.
    cache->footprints_valid = true;
}

}  // namespace client
