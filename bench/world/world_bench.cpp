// What the world costs the CPU on the benchmark-scale world (its 50 houses and 40 depleted nodes):
//   terrain_full_bake                  every chunk mesh of every tile kind (entering the world)
//   props_full_bake                    every region's trees and boulders merged (the first bake)
//   merge_props/nothing_changed        one frame of prop baking on an unchanged island
//   merge_props/one_depletion          one frame in which one tree is depleted or grows back
//   rebake_house_paths/nothing_changed one frame of plot paving on an unchanged island
//   rebake_house_paths/one_house       one frame in which a house is placed or removed
// Needs the built asset pack (the tree and rock models).
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "arrived_world.h"
#include "engine/app/app.h"
#include "engine/assets/asset_plugin.h"
#include "map/island_map.h"
#include "world/house_paths.h"
#include "world/house_plots.h"
#include "world/props.h"
#include "world/terrain.h"
#include "world/world_assets.h"

namespace world_bench {

using namespace client;
using engine::App;
using engine::Schedule;

void terrain_full_bake(benchmark::State& state) {
    const TileSet nothing_paved;
    for (auto _ : state) {
        std::size_t vertices = 0;
        for (int32_t cz = 0; cz < CHUNK_ROWS; ++cz) {
            for (int32_t cx = 0; cx < CHUNK_COLUMNS; ++cx) {
                for (std::size_t k = 0; k < TILE_KIND_COUNT; ++k) {
                    if (auto mesh = build_chunk_mesh(cx, cz, static_cast<game::TileKind>(k), nothing_paved))
                        vertices += mesh->positions.size();
                }
            }
        }
        benchmark::DoNotOptimize(vertices);
    }
}
BENCHMARK(terrain_full_bake)->Unit(benchmark::kMillisecond);

// The world's assets, loaded, in an app whose Update schedule holds only the system under test.
struct WorldApp {
    App app;

    WorldApp() {
        app.add_plugins(engine::AssetPlugin{VO_ASSET_DIR});
        app.init_resource<PropBake>();
        app.init_resource<PavedTiles>();
        insert_arrived_world(app);
        app.add_systems(Schedule::Startup, engine::system<init_world_assets>());
        app.run_schedule(Schedule::Startup);
        auto& server = app.world().resource<engine::AssetServer>();
        while (server.busy()) engine::update_assets(app.world());
        const auto& assets = app.world().resource<WorldAssets>();
        if (!app.world().resource<engine::Assets<engine::Gltf>>().contains(assets.tree_gltf))
            throw std::runtime_error("the tree model did not load from " VO_ASSET_DIR);
    }
};

void props_full_bake(benchmark::State& state) {
    WorldApp w;
    engine::World& world = w.app.world();
    const auto& assets = world.resource<WorldAssets>();
    const auto& gltfs = world.resource<engine::Assets<engine::Gltf>>();
    const TileSet depleted(world.resource<DepletedNodes>().tiles.begin(),
                           world.resource<DepletedNodes>().tiles.end());
    TileSet plots;
    for_each_plot_tile(house_footprints(world.resource<WorldState>().snapshot.houses),
                       [&](client::Tile t) { plots.insert(t); });
    const auto& nodes = world.resource<engine::Assets<engine::GltfNode>>();
    const auto& gltf_meshes = world.resource<engine::Assets<engine::GltfMesh>>();
    const auto& meshes_store = world.resource<engine::Assets<engine::Mesh>>();
    std::size_t meshes = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        meshes = 0;
        vertices = 0;
        const PropModel tree =
            prepare_prop_model(gltfs.get(assets.tree_gltf), nodes, gltf_meshes, meshes_store);
        const PropModel rock =
            prepare_prop_model(gltfs.get(assets.rock_gltf), nodes, gltf_meshes, meshes_store);
        for (int32_t rz = 0; rz < REGION_ROWS; ++rz) {
            for (int32_t rx = 0; rx < REGION_COLUMNS; ++rx) {
                PartsMap parts;
                bake_region(rx, rz, tree, rock, depleted, plots, parts);
                for (auto& [material, part] : parts) {
                    vertices += part.positions.size();
                    benchmark::DoNotOptimize(to_mesh(std::move(part)));
                    ++meshes;
                }
            }
        }
    }
    state.counters["meshes"] = static_cast<double>(meshes);
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(props_full_bake)->Unit(benchmark::kMillisecond);

// Runs the system once to bake everything, then times one frame per iteration; `change` alters the
// island before every frame when set.
template <auto System, class Change>
void per_frame(benchmark::State& state, Change change) {
    WorldApp w;
    w.app.add_systems(Schedule::Update, engine::system<System>());
    w.app.run_schedule(Schedule::Update);
    engine::World& world = w.app.world();
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        change(world, flip);
        flip = !flip;
        world.resource_mut<engine::Assets<engine::Mesh>>().release_unused();
        state.ResumeTiming();
        w.app.run_schedule(Schedule::Update);
    }
}

void no_change(engine::World&, bool) {}

// A tree of the island that is not depleted in the snapshot.
client::Tile spare_tree(const engine::World& world) {
    const auto& depleted = world.resource<DepletedNodes>().tiles;
    for (int32_t z = 0; z < game::MAP_HEIGHT; ++z) {
        for (int32_t x = 0; x < game::MAP_WIDTH; ++x) {
            if (game::prop_at(x, z) == game::PropKind::Tree && !depleted.contains({x, z})) return {x, z};
        }
    }
    throw std::runtime_error("no tree");
}

void toggle_depletion(engine::World& world, bool flip) {
    static const client::Tile tree = spare_tree(world);
    auto& tiles = world.resource_mut<DepletedNodes>().tiles;
    if (flip) {
        tiles.erase(tree);
    } else {
        tiles.insert(tree);
    }
}

// The last house of the snapshot goes and comes back.
void toggle_house(engine::World& world, bool flip) {
    static game::HouseSnapshot last;
    auto& houses = world.resource_mut<WorldState>().snapshot.houses;
    if (flip) {
        houses.push_back(last);
    } else {
        last = houses.back();
        houses.pop_back();
    }
}

void merge_props_nothing_changed(benchmark::State& state) {
    per_frame<merge_props>(state, no_change);
}
BENCHMARK(merge_props_nothing_changed)->Name("merge_props/nothing_changed")->Unit(benchmark::kMicrosecond);

void merge_props_one_depletion(benchmark::State& state) {
    per_frame<merge_props>(state, toggle_depletion);
}
BENCHMARK(merge_props_one_depletion)->Name("merge_props/one_depletion")->Unit(benchmark::kMicrosecond);

void rebake_house_paths_nothing_changed(benchmark::State& state) {
    per_frame<rebake_house_paths>(state, no_change);
}
BENCHMARK(rebake_house_paths_nothing_changed)
    ->Name("rebake_house_paths/nothing_changed")
    ->Unit(benchmark::kMicrosecond);

void rebake_house_paths_one_house(benchmark::State& state) {
    per_frame<rebake_house_paths>(state, toggle_house);
}
BENCHMARK(rebake_house_paths_one_house)->Name("rebake_house_paths/one_house")->Unit(benchmark::kMicrosecond);

}  // namespace world_bench
