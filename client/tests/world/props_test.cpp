/*
 * Checks how the island's trees and boulders are merged into meshes by region and material, using
 * two tiny models built in memory. The PropBaking tests call prepare_prop_model and bake_region
 * directly and count vertices; the MergeProps tests run the merge_props system in PropApp, change
 * the depleted tiles or houses between updates, and look at what was rebuilt. Vertex counts show
 * which props are in a mesh, and entity ids show whether a region was rebuilt or left alone.
 * PropBake holds what the last bake used, so a test needs one update for the first bake before it
 * can observe a change.
 */
#include "world/props.h"

#include <cmath>
#include <limits>
#include <map>
#include <thread>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "common/temp_dir.h"
#include "engine/app/app.h"
#include "engine/assets/asset_plugin.h"
#include "engine/render/render_plugin.h"
#include "items/house_rules.h"
#include "map/house_plots.h"
#include "map/island_map.h"
#include "world/world_assets.h"

namespace client {
namespace {

using engine::Handle;

// A small model: a root node carrying a triangle with a material, and a child node lifted by one unit
// carrying a triangle without material (no normals, no indices).
struct ModelFiles {
    // The handles are filled by make_model, so a test can look up a part by its material or leave
    // a single node out.
    Handle<engine::StandardMaterial> material;
    Handle<engine::GltfNode> root, child;
    Handle<engine::Mesh> with_material, without_material;
};

// Puts the meshes, material and nodes into their stores and returns the model without storing it;
// the caller chooses the handle it goes under. The size scales both triangles and also tints the
// material, so the two models differ.
engine::Gltf make_model(engine::World& world, ModelFiles& files, float size) {
    auto& meshes = world.resource_mut<engine::Assets<engine::Mesh>>();
    auto& gltf_meshes = world.resource_mut<engine::Assets<engine::GltfMesh>>();
    auto& nodes = world.resource_mut<engine::Assets<engine::GltfNode>>();
    engine::StandardMaterial m;
    m.base_color = engine::Color::srgb(0.2f, size, 0.2f);
    files.material = world.resource_mut<engine::Assets<engine::StandardMaterial>>().add(m);
    engine::Mesh a;
    a.positions = {{0, 0, 0}, {size, 0, 0}, {0, 0, size}};
    a.normals.assign(3, glm::vec3(0, 1, 0));
    // The order 0, 2, 1 makes the triangle face up, in agreement with its normals: z cross x is
    // +y.
    a.indices = std::vector<uint16_t>{0, 2, 1};
    files.with_material = meshes.add(a);
    engine::Mesh b;
    // Normals and indices are left empty on purpose, so the bake has to supply both for this
    // triangle.
    b.positions = {{0, 0, 0}, {0, size, 0}, {size, 0, 0}};
    files.without_material = meshes.add(b);

    engine::GltfNode child;
    child.translation = {0, 1, 0};
    // The primitive's material stays an empty handle, and that is the key under which its vertices
    // are looked up in the baked parts.
    child.mesh = gltf_meshes.add(engine::GltfMesh{"top", {{files.without_material, {}, {}}}});
    files.child = nodes.add(child);
    engine::GltfNode root;
    root.mesh = gltf_meshes.add(engine::GltfMesh{"base", {{files.with_material, files.material, {}}}});
    root.children = {files.child};
    files.root = nodes.add(root);
    engine::Gltf gltf;
    gltf.nodes = {files.child, files.root};  // a child listed before its parent
    return gltf;
}

std::optional<Tile> first_prop(game::PropKind kind, int32_t from_x = 0) {
    // Scans row by row, so the result is the prop with the smallest z, and the smallest x within
    // that row.
    for (int32_t z = 0; z < game::MAP_HEIGHT; ++z) {
        for (int32_t x = from_x; x < game::MAP_WIDTH; ++x) {
            if (game::prop_at(x, z) == kind) return Tile{x, z};
        }
    }
    return std::nullopt;
}

Tile region_of(Tile t) {
    // Gives the region's index, not its first tile; the loops in this file multiply by 32 to get
    // back to tiles, so region (1, 2) covers x 32 to 63 and z 64 to 95.
    return cell_of(t, REGION_SIZE);
}

// The first tree from column `from_x` on whose region holds other props too.
Tile tree_among_others(int32_t from_x = 0) {
    for (int32_t z = 0; z < game::MAP_HEIGHT; ++z) {
        for (int32_t x = from_x; x < game::MAP_WIDTH; ++x) {
            if (game::prop_at(x, z) != game::PropKind::Tree) continue;
            const Tile r = region_of({x, z});
            int props = 0;
            for (int32_t rz = r.second * 32; rz < r.second * 32 + 32; ++rz) {
                for (int32_t rx = r.first * 32; rx < r.first * 32 + 32; ++rx)
                    props += game::prop_at(rx, rz) ? 1 : 0;
            }
            // The count includes the tree itself, so at least two other props remain when it is
            // depleted. The region then still has meshes whose entities and vertices can be
            // compared.
            if (props >= 3) return {x, z};
        }
    }
    return {};
}

// merge_props with the stores it reads, the two models under handles the test fills when it likes.
struct PropApp {
    engine::App app;
    // The handles exist before their models do, so merge_props sees a model that has not arrived
    // until load inserts one under the same handle.
    Handle<engine::Gltf> tree = Handle<engine::Gltf>::make_new();
    Handle<engine::Gltf> rock = Handle<engine::Gltf>::make_new();
    ModelFiles tree_files, rock_files;

    PropApp() {
        app.init_resource<engine::Assets<engine::Gltf>>();
        app.init_resource<engine::Assets<engine::GltfNode>>();
        app.init_resource<engine::Assets<engine::GltfMesh>>();
        app.init_resource<engine::Assets<engine::Mesh>>();
        app.init_resource<engine::Assets<engine::StandardMaterial>>();
        app.init_resource<PropBake>();
        app.init_resource<DepletedNodes>();
        app.init_resource<WorldState>();
        WorldAssets assets;
        assets.tree_gltf = tree;
        assets.rock_gltf = rock;
        app.insert_resource(assets);
        // The only system added here, so one app.update() is one run of merge_props.
        app.add_systems(engine::Schedule::Update, engine::system<merge_props>());
    }
    engine::World& world() { return app.world(); }
    void load(const Handle<engine::Gltf>& which) {
        ModelFiles& files = which == tree ? tree_files : rock_files;
        // The tree's triangles have sides of 0.5 and the rock's 0.25, but both models have six
        // vertices: three with a material and three without.
        engine::Gltf gltf = make_model(world(), files, which == tree ? 0.5f : 0.25f);
        world().resource_mut<engine::Assets<engine::Gltf>>().insert(which, std::move(gltf));
    }
    // The prop entities by region, with their ids.
    std::map<Tile, std::vector<engine::Entity>> entities() {
        std::map<Tile, std::vector<engine::Entity>> out;
        for (auto [e, props] : world().query<engine::Entity, const MergedProps&>())
            out[{props.region_x, props.region_z}].push_back(e);
        // The order in which a query visits entities is not something to rely on, so the ids are
        // sorted to let two results be compared with ==.
        for (auto& [region, ids] : out) {
            std::sort(ids.begin(), ids.end(),
                      [](engine::Entity a, engine::Entity b) { return a.to_bits() < b.to_bits(); });
        }
        return out;
    }
    // Vertices of the region's meshes.
    std::size_t vertices_in(Tile region) {
        std::size_t n = 0;
        const auto& meshes = world().resource<engine::Assets<engine::Mesh>>();
        for (auto [props, mesh] : world().query<const MergedProps&, const engine::Mesh3d&>()) {
            // A region has a separate entity for each material, so its vertices are summed over
            // all of them; a handle without a mesh in the store adds nothing.
            const engine::Mesh* m = meshes.get(mesh.handle);
            if (m && props.region_x == region.first && props.region_z == region.second)
                n += m->positions.size();
        }
        return n;
    }
};

TEST(PropBaking, a_prop_stands_on_its_tile_centre_turned_like_its_ground) {
    const glm::mat4 turned = prop_matrix(5, 2);  // r = (5 XOR 6) AND 3 = 3
    // Three quarter turns, 270 degrees about the vertical axis.
    const float a = 3 * 1.5707964f;
    // glm indexes a matrix by column: columns 0 and 2 are where the x and z axes end up, and
    // column 3 is the position, here the middle of tile (5, 2).
    EXPECT_EQ(turned[0], glm::vec4(std::cos(a), 0, -std::sin(a), 0));
    EXPECT_EQ(turned[2], glm::vec4(std::sin(a), 0, std::cos(a), 0));
    EXPECT_EQ(turned[3], glm::vec4(5.5f, game::ground_height(5.5f, 2.5f), 2.5f, 1));
    const glm::mat4 straight = prop_matrix(0, 0);
    EXPECT_EQ(glm::mat3(straight), glm::mat3(1.0f)) << "tile (0, 0) is not turned";
}

TEST(PropBaking, a_region_merges_each_material_of_its_props_in_world_coordinates) {
    PropApp p;
    p.load(p.tree);
    p.load(p.rock);
    engine::World& world = p.world();
    const auto& gltfs = world.resource<engine::Assets<engine::Gltf>>();
    const auto& nodes = world.resource<engine::Assets<engine::GltfNode>>();
    const auto& gltf_meshes = world.resource<engine::Assets<engine::GltfMesh>>();
    const auto& meshes = world.resource<engine::Assets<engine::Mesh>>();
    const PropModel tree = prepare_prop_model(gltfs.get(p.tree), nodes, gltf_meshes, meshes);
    const PropModel rock = prepare_prop_model(gltfs.get(p.rock), nodes, gltf_meshes, meshes);
    // Complete means that every node and mesh the model refers to was found; a later test shows
    // the same call with a node left out.
    EXPECT_TRUE(tree.complete && rock.complete);

    const Tile t = *first_prop(game::PropKind::Tree);
    const Tile region = region_of(t);
    PartsMap parts;
    // The two empty sets are the depleted tiles and the plot tiles, so every prop of the region
    // must be in the result.
    EXPECT_TRUE(bake_region(region.first, region.second, tree, rock, {}, {}, parts));
    ASSERT_TRUE(parts.contains(p.tree_files.material));
    ASSERT_TRUE(parts.contains(Handle<engine::StandardMaterial>{}))
        << "primitives without a material together";
    // The expected numbers come from the map itself and not from constants, so the test still
    // holds when the island's props change.
    std::size_t trees = 0, rocks = 0;
    for (int32_t z = region.second * 32; z < region.second * 32 + 32; ++z) {
        for (int32_t x = region.first * 32; x < region.first * 32 + 32; ++x) {
            trees += game::prop_at(x, z) == game::PropKind::Tree ? 1 : 0;
            rocks += game::prop_at(x, z) == game::PropKind::Boulder ? 1 : 0;
        }
    }
    // Only the base triangle carries the tree's material, which makes three vertices for each
    // tree.
    EXPECT_EQ(parts[p.tree_files.material].positions.size(), 3 * trees);
    // The upper triangles of trees and rocks both lack a material and so share one part, although
    // they come from different models. With 10 trees and 4 rocks it would hold 3 * 14 = 42
    // vertices.
    EXPECT_EQ(parts[{}].positions.size(), 3 * (trees + rocks));
    EXPECT_EQ(parts[{}].indices.size(), 3 * (trees + rocks)) << "vertices in order without indices";

    // The first tree: its model's first vertex of the lifted child is placed by the tile's matrix.
    const glm::vec3 want = glm::vec3(prop_matrix(t.first, t.second) * glm::vec4(0, 1, 0, 1));
    // The child's origin is lifted by its node to (0, 1, 0) and then moved by the tile's matrix,
    // so both the node's transform and the tile's must have been applied. The position is searched
    // for because the order of props within a part is not fixed here.
    const auto& top = parts[{}].positions;
    EXPECT_TRUE(
        std::any_of(top.begin(), top.end(), [&](glm::vec3 v) { return glm::distance(v, want) < 1e-4f; }));
    // The source triangle has no normals, so straight up is filled in, and a turn about the
    // vertical axis leaves that direction unchanged.
    for (const glm::vec3& n : parts[{}].normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

TEST(PropBaking, depleted_and_plot_tiles_leave_their_props_out_and_missing_parts_make_it_incomplete) {
    PropApp p;
    p.load(p.tree);
    p.load(p.rock);
    engine::World& world = p.world();
    const auto& nodes = world.resource<engine::Assets<engine::GltfNode>>();
    const auto& gltf_meshes = world.resource<engine::Assets<engine::GltfMesh>>();
    auto& meshes = world.resource_mut<engine::Assets<engine::Mesh>>();
    const auto* tree_gltf = world.resource<engine::Assets<engine::Gltf>>().get(p.tree);
    const PropModel tree = prepare_prop_model(tree_gltf, nodes, gltf_meshes, meshes);
    // A null model gives one without parts; used for the rocks, it keeps the counts below to trees
    // alone.
    const PropModel none = prepare_prop_model(nullptr, nodes, gltf_meshes, meshes);
    const Tile t = *first_prop(game::PropKind::Tree);
    const Tile region = region_of(t);

    const auto tree_vertices = [&](const TileSet& depleted, const TileSet& plots) {
        PartsMap parts;
        bake_region(region.first, region.second, tree, none, depleted, plots, parts);
        // Reads only the part with the tree's material, where each tree has a single triangle.
        // Leaving out one tree therefore removes 3 vertices and not 6.
        return parts[p.tree_files.material].positions.size();
    };
    const std::size_t all = tree_vertices({}, {});
    EXPECT_EQ(tree_vertices({t}, {}), all - 3);
    EXPECT_EQ(tree_vertices({}, {t}), all - 3);

    engine::Assets<engine::GltfNode> child_missing;  // the child node has not arrived yet
    // The root is stored under its usual handle and still names the child, so the gap shows only
    // when the tree of nodes is followed.
    child_missing.insert(p.tree_files.root, *nodes.get(p.tree_files.root));
    const PropModel broken = prepare_prop_model(tree_gltf, child_missing, gltf_meshes, meshes);
    EXPECT_FALSE(broken.complete);
    PartsMap parts;
    // This region holds at least one tree, so the missing node matters and the bake reports that
    // it could not finish.
    EXPECT_FALSE(bake_region(region.first, region.second, broken, none, {}, {}, parts));
    // 100 regions further east is 3200 tiles. No prop there asks for a model, so the same broken
    // one does not stop the bake from being complete.
    EXPECT_TRUE(bake_region(region.first + 100, region.second, broken, none, {}, {}, parts))
        << "a region off the map needs nothing";
}

// Tiles a server may name anywhere, up to the ends of the coordinate range: their regions are off the map and
// bake nothing, and the island's regions stay as they were.
TEST(MergeProps, depleted_tiles_and_houses_far_off_the_map_change_nothing) {
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    PropApp p;
    p.load(p.tree);
    p.load(p.rock);
    p.app.update();
    const auto before = p.entities();
    // The ends of the range are where adding to a coordinate or multiplying it could overflow,
    // while (-1, -1) lies just outside the map's first corner, where a division that rounds
    // towards zero would land in region (0, 0).
    p.world().resource_mut<DepletedNodes>().tiles = {{hi, hi}, {lo, lo}, {hi, 0}, {0, lo}, {-1, -1}, {320, 576}};
    // Only one more tile fits after this corner, so a footprint or ring that reaches further runs
    // past the largest coordinate.
    p.world().resource_mut<WorldState>().snapshot.houses.push_back(
        {hi - 1, hi - 1, game::HouseKind{}, game::HouseFacing{}, "ann", "ann"});
    p.app.update();
    // Compares ids and not only counts, so a region rebuilt with the same content would fail as
    // well.
    EXPECT_EQ(p.entities(), before);
}

TEST(MergeProps, nothing_is_baked_before_both_models_have_loaded) {
    PropApp p;
    p.load(p.tree);
    p.app.update();
    // A model still on its way holds back the whole bake, even for regions where only trees stand,
    // and baked stays false so that the next update tries again.
    EXPECT_TRUE(p.entities().empty());
    EXPECT_FALSE(p.world().resource<PropBake>().baked);
    p.load(p.rock);
    p.app.update();
    EXPECT_FALSE(p.entities().empty());
    EXPECT_TRUE(p.world().resource<PropBake>().baked);
}

TEST(MergeProps, a_depleted_tree_leaves_and_comes_back_rebuilding_only_its_region) {
    PropApp p;
    p.load(p.tree);
    p.load(p.rock);
    p.app.update();
    const auto before = p.entities();
    EXPECT_GT(before.size(), 50u) << "most regions hold props";
    // Its region holds other props too, so the region keeps entities after the tree is gone.
    const Tile tree = tree_among_others();
    const Tile region = region_of(tree);
    const std::size_t full = p.vertices_in(region);

    p.world().resource_mut<DepletedNodes>().tiles.insert(tree);
    p.app.update();
    auto after = p.entities();
    // Unlike the count in the direct bake above, this one covers all materials of the region: 3
    // vertices of the base and 3 of the lifted triangle.
    EXPECT_EQ(p.vertices_in(region), full - 6) << "its base and its top";
    for (const auto& [r, ids] : before) {
        if (r == region) {
            // A region is rebuilt as a whole: its old entities are despawned and new ones take
            // their place, including those of materials that still have props.
            for (const engine::Entity e : ids) EXPECT_FALSE(p.world().is_alive(e));
        } else {
            EXPECT_EQ(after[r], ids) << "region " << r.first << "," << r.second << " untouched";
        }
    }
    // The bake remembers the set it was made with; the difference to the next set tells which
    // regions are out of date.
    EXPECT_EQ(p.world().resource<PropBake>().baked_depleted, (std::set<Tile>{tree}));

    p.world().resource_mut<DepletedNodes>().tiles.clear();
    p.app.update();
    EXPECT_EQ(p.vertices_in(region), full) << "the tree grew back";
}

TEST(MergeProps, changes_in_two_regions_in_one_frame_rebuild_both_and_equal_sets_nothing) {
    PropApp p;
    p.load(p.tree);
    p.load(p.rock);
    const Tile a = tree_among_others();
    // Starts at the first column of the next region to the east, so the second tree cannot share
    // the first one's region: if a lies in region column 2, the search starts at x = 96.
    const Tile b = tree_among_others((region_of(a).first + 1) * REGION_SIZE);
    ASSERT_NE(region_of(a), region_of(b));
    // Set before the first update, so the first bake already leaves this tree out and a_vertices
    // is the reduced count.
    p.world().resource_mut<DepletedNodes>().tiles = {a};
    p.app.update();
    const auto before = p.entities();
    const std::size_t a_vertices = p.vertices_in(region_of(a)), b_vertices = p.vertices_in(region_of(b));

    p.world().resource_mut<DepletedNodes>().tiles = {a};  // the same tiles again, from a new snapshot
    p.app.update();
    // Assigning the set again makes no difference when its content is equal; rebuilding on every
    // assignment would change the ids here.
    EXPECT_EQ(p.entities(), before) << "nothing rebuilt";

    p.world().resource_mut<DepletedNodes>().tiles = {b};  // a grows back, b is depleted
    p.app.update();
    for (const Tile& r : {region_of(a), region_of(b)}) {
        // Both regions must be in the first result for at() to find them; tree_among_others
        // ensures this, since each holds at least three props.
        for (const engine::Entity e : before.at(r)) EXPECT_FALSE(p.world().is_alive(e));
    }
    // Tree a adds its six vertices back in the same update in which b loses six, so both the tiles
    // that left the set and those that joined it count as changes.
    EXPECT_EQ(p.vertices_in(region_of(a)), a_vertices + 6);
    EXPECT_EQ(p.vertices_in(region_of(b)), b_vertices - 6);
}

TEST(MergeProps, a_house_clears_props_off_its_whole_plot_across_a_region_border) {
    PropApp p;
    p.load(p.tree);
    p.load(p.rock);
    p.app.update();
    // A house whose ring reaches into the region west of its footprint and whose plot holds props.
    std::optional<game::HouseSnapshot> house;
    // The range keeps the whole plot on the map: the ring needs one row above z, and the
    // footprint's three rows and the ring need four more below it.
    for (int32_t z = 1; z < game::MAP_HEIGHT - 4 && !house; ++z) {
        // Each x is the first column of a region, so the ring's column at x - 1 belongs to the
        // region to the west, and everything else of the plot to the region in the east.
        for (const int32_t x : {32, 64, 96, 128, 160}) {
            const game::Footprint fp =
                game::house_footprint_of(game::HouseKind::House, game::HouseFacing::South, x, z);
            int props_west = 0, props_east = 0;
            // Only the ring can reach west of x; the footprint's own tiles are all counted as
            // east. Both sides need a prop, or one of the two regions would have nothing to lose.
            for (const auto& t : game::house_ring(fp))
                (t.x < x ? props_west : props_east) += game::prop_at(t.x, t.y) ? 1 : 0;
            for (const auto& t : game::house_footprint(fp)) props_east += game::prop_at(t.x, t.y) ? 1 : 0;
            if (props_west > 0 && props_east > 0) {
                house = game::HouseSnapshot{x, z, game::HouseKind::House, game::HouseFacing::South, "a", "a"};
                break;
            }
        }
    }
    ASSERT_TRUE(house);
    const Tile west = region_of({house->tx - 1, house->ty});
    const Tile east = region_of({house->tx, house->ty});
    const std::size_t west_before = p.vertices_in(west), east_before = p.vertices_in(east);
    p.world().resource_mut<WorldState>().snapshot.houses = {*house};
    p.app.update();
    // Less is all that can be asked for here, since the number of props cleared depends on the
    // spot the search found.
    EXPECT_LT(p.vertices_in(west), west_before);
    EXPECT_LT(p.vertices_in(east), east_before);
    const auto& baked = p.world().resource<PropBake>().baked_houses;
    // The set holds tiles and not houses: the ring adds one tile on every side, so 2 x 3 becomes 4
    // x 5 = 20.
    EXPECT_EQ(baked.size(), 4u * 5u) << "footprint 2 x 3 and its ring";
}

TEST(MergeProps, a_new_stay_bakes_everything_again_with_the_tiles_of_the_moment) {
    PropApp p;
    p.load(p.tree);
    p.load(p.rock);
    p.app.update();
    const std::size_t regions = p.entities().size();
    const Tile tree = tree_among_others();
    for (auto [e, props] : p.world().query<engine::Entity, const MergedProps&>()) {
        (void)props;
        p.world().despawn(e);  // leaving the world
    }
    // PropBake still says that everything is baked although the entities are gone. The system has
    // to notice their absence, and the tree depleted at this moment must already be missing from
    // the new bake.
    p.world().resource_mut<DepletedNodes>().tiles = {tree};
    // A copy taken before the update, so that the comparison at the end shows whether new
    // materials were created.
    const auto materials = p.world().resource<PropBake>().materials;
    p.app.update();
    EXPECT_EQ(p.entities().size(), regions);
    EXPECT_EQ(p.world().resource<PropBake>().baked_depleted, (std::set<Tile>{tree}));
    EXPECT_EQ(p.world().resource<PropBake>().materials, materials) << "the same materials serve again";
}

TEST(MergeProps, a_model_that_failed_to_load_places_nothing_while_the_other_bakes) {
    testing::TempDir folder;
    PropApp p;
    p.app.add_plugins(engine::AssetPlugin{folder.path});
    auto& assets = p.world().resource_mut<WorldAssets>();
    // Nothing is written to the temporary folder, so this load cannot succeed. The handle replaces
    // the one from the constructor, which would stay pending for good, as in the test that loads
    // only the tree.
    assets.rock_gltf = p.world().resource_mut<engine::AssetServer>().load<engine::Gltf>("models/rock.glb");
    p.rock = assets.rock_gltf;
    p.load(p.tree);
    // The failure is reported some updates later, so the loop keeps updating with a pause of 1 ms
    // and ends as soon as a region appears, or after 2000 tries.
    for (int i = 0; i < 2000 && p.entities().empty(); ++i) {
        p.app.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(p.entities().empty());
    // A failed model counts as settled, in contrast to one still loading, so the trees are not
    // held back by it.
    EXPECT_TRUE(p.world().resource<PropBake>().baked);
}

}  // namespace
}  // namespace client
