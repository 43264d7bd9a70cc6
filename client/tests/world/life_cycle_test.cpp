/*
 * Drives the application into and out of the game screen and checks what the world contains on
 * each side. Entities of a stay carry GameEntity, which lets the tests pick them out, while total
 * entity counts also catch leftovers without that mark. One test inspects the freshly built scene,
 * one spoils the stay's resources and leaves, and one enters twice to compare the two stays.
 * Baselines must be counted on a settled screen, since each screen may have entities of its own.
 */
#include "world/life_cycle.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "common/world_app.h"
#include "engine/render/light.h"
#include "engine/render/render_plugin.h"
#include "engine/render/shadow.h"
#include "map/island_map.h"
#include "world/chest.h"
#include "world/entity_id.h"
#include "world/game_camera.h"
#include "world/props.h"
#include "world/terrain.h"
#include "world/tile_to_world.h"
#include "world/water.h"
#include "world/world_assets.h"

namespace client {
namespace {

using testing::WorldApp;

// Passes an empty paved set, so the count is right only for a world without houses, as in the test
// that uses it.
std::size_t meshes_in_chunk(int32_t cx, int32_t cz) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < 12; ++k)
        n += build_chunk_mesh(cx, cz, static_cast<game::TileKind>(k), {}) ? 1 : 0;
    return n;
}

TEST(WorldLifeCycle, entering_builds_sun_ambient_terrain_water_and_sea_floor) {
    WorldApp w;
    engine::World& world = w.world();
    EXPECT_EQ(w.count<engine::With<GameCamera>>(), 1u) << "the camera lives from start-up";
    w.go(AppState::Game);

    auto suns = world.query<const engine::DirectionalLight&, const engine::CascadeShadowConfig&,
                            const engine::Transform&, engine::With<GameEntity>>();
    // The count is asserted first because `single` relies on there being exactly one match.
    ASSERT_EQ(suns.count(), 1u);
    const auto [sun, cascade, transform] = suns.single();
    EXPECT_EQ(sun.illuminance, 12000.0f);
    EXPECT_TRUE(sun.shadows_enabled);
    EXPECT_EQ(cascade.maximum_distance, 90.0f);
    // The right-hand factor acts first: the light is pitched down by 0.9 radians, then turned by
    // -0.6 about the vertical axis. The forward vector therefore has a y of sin(-0.9), about
    // -0.78.
    const glm::quat want =
        glm::angleAxis(-0.6f, glm::vec3(0, 1, 0)) * glm::angleAxis(-0.9f, glm::vec3(1, 0, 0));
    // Directions are compared instead of quaternions, because q and -q describe the same rotation
    // and would compare as different.
    EXPECT_NEAR(glm::distance(transform.forward(), want * glm::vec3(0, 0, -1)), 0.0f, 1e-6f);
    const auto& ambient = world.resource<engine::AmbientLight>();
    EXPECT_EQ(ambient.brightness, 320.0f);
    EXPECT_EQ(ambient.color, engine::Color::srgb(0.85f, 0.85f, 0.9f));

    // One entity per chunk and kind present, and none for a kind a chunk lacks.
    std::map<std::pair<int32_t, int32_t>, std::size_t> per_chunk;
    for (const TerrainChunk& c : world.query<const TerrainChunk&, engine::With<GameEntity>>())
        ++per_chunk[{c.chunk_x, c.chunk_z}];
    EXPECT_EQ(per_chunk.size(), 45u);
    for (const auto& [chunk, n] : per_chunk) {
        // Equality per chunk catches a missing kind as well as a doubled one, which a total over
        // the map could hide.
        EXPECT_EQ(n, meshes_in_chunk(chunk.first, chunk.second)) << chunk.first << "," << chunk.second;
        EXPECT_LE(n, 12u);
    }

    // `Has` reports each marker as a bool without filtering on it, so water lacking one is still
    // found and fails the check below with a clear message.
    auto water =
        world.query<engine::Has<engine::NotShadowCaster>, engine::Has<engine::NotShadowReceiver>,
                    const engine::CustomMaterial3d&, engine::With<WaterSurface>, engine::With<GameEntity>>();
    ASSERT_EQ(water.count(), 1u);
    const auto [no_cast, no_receive, water_material] = water.single();
    EXPECT_TRUE(no_cast && no_receive) << "water neither casts nor receives shadows";
    EXPECT_EQ(water_material.handle, world.resource<WorldAssets>().water_material);

    std::size_t floors = 0;
    const auto& meshes = world.resource<engine::Assets<engine::Mesh>>();
    // The sea floor is recognised by its shape: an entity of the stay outside the terrain chunks
    // whose mesh has four vertices, the first at SEA_FLOOR_HEIGHT.
    for (auto [mesh, no_cast_floor] :
         world.query<const engine::Mesh3d&, engine::Has<engine::NotShadowCaster>, engine::With<GameEntity>,
                     engine::Without<TerrainChunk>>()) {
        const engine::Mesh* m = meshes.get(mesh.handle);
        // The lookup may give null, so the mesh is tested before its positions are read.
        if (m && m->positions.size() == 4 && m->positions[0].y == SEA_FLOOR_HEIGHT) {
            ++floors;
            EXPECT_FALSE(no_cast_floor) << "the sea floor casts and receives like any mesh";
        }
    }
    EXPECT_EQ(floors, 1u);
}

// Everything a stay leaves changed, for the tear-down to reset.
void dirty_the_stay(engine::World& world) {
    // Each value set here differs from the one expected after leaving, such as a zoom of 1.6
    // against 1.0, so a reset that is skipped shows up.
    world.resource_mut<CameraZoom>().value = 1.6f;
    world.resource_mut<MoveInput>().direction = {1, 0};
    world.resource_mut<PavedTiles>().tiles = {{1, 2}};
    // The ghost, the label and the focused entity are real ones marked GameEntity. They go with
    // the stay, so a resource that kept its handle would point at a dead entity.
    world.resource_mut<PlacingDeed>() =
        PlacingDeed{world.spawn(GameEntity{}), std::nullopt, game::HouseKind::Chapel, true, true, true};
    world.resource_mut<WorldLabels>().labels[EntityId(EntityId::Mob{4})] = world.spawn(GameEntity{});
    world.resource_mut<SelectedHouse>().tile = {{150, 490}};
    world.resource_mut<AdminState>() = AdminState{2, 2};
    world.resource_mut<TextFocus>().entity = world.spawn(GameEntity{});
}

TEST(WorldLifeCycle, leaving_removes_the_whole_stay_and_resets_its_resources) {
    WorldApp w;
    w.load_everything();
    engine::World& world = w.world();
    w.go(AppState::Characters);  // the screen the stay is left for, so its own tree counts on both sides
    // Taken on the Characters screen, the same one the test returns to; a count from another
    // screen could differ for reasons unrelated to the stay.
    const std::size_t before = world.entity_count();
    w.go(AppState::Game);
    w.frames(5);  // props bake, the campfire's model spawns, materials turn toon
    // Shows that the stay really produced props, without which the equal counts below would prove
    // little.
    EXPECT_GT(w.count<engine::With<MergedProps>>(), 0u);
    dirty_the_stay(world);
    w.go(AppState::Characters);

    // The total also counts entities that were spawned without GameEntity, which the next check
    // cannot see.
    EXPECT_EQ(world.entity_count(), before);
    EXPECT_EQ(w.count<engine::With<GameEntity>>(), 0u);
    EXPECT_EQ(world.resource<CameraZoom>().value, 1.0f) << "a zoom is not remembered for the next stay";
    EXPECT_EQ(world.resource<MoveInput>().direction, glm::vec2(0));
    EXPECT_TRUE(world.resource<PavedTiles>().tiles.empty());
    const PlacingDeed& placing = world.resource<PlacingDeed>();
    EXPECT_TRUE(!placing.active && !placing.just_started && !placing.rotated && !placing.ghost);
    EXPECT_EQ(placing.kind, game::HouseKind::House);
    EXPECT_TRUE(world.resource<WorldLabels>().labels.empty());
    EXPECT_FALSE(world.resource<SelectedHouse>().tile);
    EXPECT_EQ(world.resource<AdminState>().built, ADMIN_NOTHING_BUILT);
    EXPECT_EQ(world.resource<AdminState>().tab, 0)
        << "the HUD's tear-down returns the admin window to its first tab";
    EXPECT_FALSE(world.resource<TextFocus>().entity);
    EXPECT_TRUE(world.resource<PropBake>().baked) << "the bake's state outlives the stay";
}

TEST(WorldLifeCycle, a_second_stay_has_nothing_of_the_first_and_the_same_scene) {
    WorldApp w;
    w.load_everything();
    engine::World& world = w.world();
    std::set<std::pair<uint32_t, uint32_t>> outside;
    // Index and generation together identify an entity; the index alone could match a new entity
    // that took over a freed slot.
    const auto key = [](engine::Entity e) { return std::pair(e.index, e.generation); };
    for (auto e : world.query<engine::Entity>()) outside.insert(key(e));
    w.go(AppState::Game);
    w.frames(5);
    std::vector<engine::Entity> first_stay;
    for (auto e : world.query<engine::Entity>()) {
        if (!outside.contains(key(e))) first_stay.push_back(e);
    }
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GT(first_stay.size(), 500u);
    const std::size_t first_count = world.entity_count();
    w.go(AppState::Intro);
    // The second stay gets the same five frames as the first, so that both counts are taken at the
    // same stage of building.
    w.go(AppState::Game);
    w.frames(5);

    for (const engine::Entity e : first_stay) EXPECT_FALSE(world.is_alive(e));
    EXPECT_EQ(world.entity_count(), first_count);
    auto chests = world.query<engine::Entity, const EntityId&>();
    std::size_t chest_count = 0;
    for (auto [e, id] : chests) {
        // The chest's id has no number to tell one stay's chest from another's, so a leftover
        // would raise the count to two.
        if (id != EntityId(EntityId::Chest{})) continue;
        ++chest_count;
        EXPECT_EQ(testing::component<engine::Children>(world, e).size(), 22u);
    }
    EXPECT_EQ(chest_count, 1u);
}

TEST(WorldLifeCycle, tile_to_world_stands_on_the_ground_and_off_the_map_at_the_sea_depth) {
    // x and z come back unchanged, with no half tile added and no rounding; only y depends on
    // whether the point is on the map.
    EXPECT_EQ(tile_to_world(-5.0f, 3.0f), glm::vec3(-5.0f, -0.8f, 3.0f));
    EXPECT_EQ(tile_to_world(400.5f, 600.0f).y, -0.8f);
    EXPECT_EQ(tile_to_world(160.5f, 498.5f), glm::vec3(160.5f, game::ground_height(160.5f, 498.5f), 498.5f));
}

}  // namespace
}  // namespace client
