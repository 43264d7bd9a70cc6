/*
 * Runs spawn_chest once in a bare app and checks what it leaves behind: a root with the identity,
 * position and visibility, and its boxes as children. Each test builds its own SpawnedChest, whose
 * constructor has already run the startup frame, so the tests only read. The children come in
 * pairs, a part at an even index and its outline right after it, and the checks on size, place and
 * material rest on that order.
 */
#include "world/chest.h"

#include <gtest/gtest.h>

#include "common/world_app.h"

#include "engine/app/app.h"
#include "engine/render/render_plugin.h"
#include "engine/transform/transform.h"
#include "engine/transform/visibility.h"
#include "map/island_map.h"
#include "world/entity_id.h"
#include "world/game_entity.h"

namespace client {
namespace {

struct SpawnedChest {
    engine::App app;
    engine::Entity root;
    SpawnedChest() {
        // The mesh and material stores must exist before update() runs the Startup schedule, as
        // the chest's assets go there.
        app.init_resource<engine::Assets<engine::Mesh>>();
        app.init_resource<engine::Assets<engine::StandardMaterial>>();
        app.add_systems(engine::Schedule::Startup, engine::system<spawn_chest>());
        app.update();
        // single() needs exactly one entity with an EntityId, so this relies on the child parts
        // carrying none.
        root = app.world().query<engine::Entity, engine::With<EntityId>>().single();
    }
    const engine::Mesh& mesh_of(engine::Entity e) {
        return testing::asset<engine::Mesh>(app.world(),
                                            testing::component<engine::Mesh3d>(app.world(), e).handle);
    }
    const engine::StandardMaterial& material_of(engine::Entity e) {
        return testing::asset<engine::StandardMaterial>(
            app.world(), testing::component<engine::MeshMaterial3d>(app.world(), e).handle);
    }
};

TEST(SharedChest, stands_on_the_ground_in_town_and_is_pickable_as_the_chest) {
    SpawnedChest chest;
    engine::World& world = chest.app.world();
    const glm::vec3 p(162.5f, game::ground_height(162.5f, 502.5f), 502.5f);
    EXPECT_EQ(testing::component<EntityId>(world, chest.root), EntityId(EntityId::Chest{}));
    EXPECT_EQ(testing::component<RenderTarget>(world, chest.root).position, p);
    EXPECT_EQ(testing::component<engine::Transform>(world, chest.root).translation, p);
    EXPECT_TRUE(world.get<GameEntity>(chest.root));
    EXPECT_TRUE(world.get<engine::InheritedVisibility>(chest.root));

    // The feet: the lowest boxes span 0 to 0.1 above the ground.
    const engine::Entity foot = (testing::component<engine::Children>(world, chest.root))[0];
    // Only the foot's own transform is applied, not the root's, so heights are measured from the
    // root, which stands on the ground.
    const engine::Aabb box =
        engine::transform_aabb(engine::compute_aabb(chest.mesh_of(foot)),
                               testing::component<engine::Transform>(world, foot).compute_matrix());
    EXPECT_NEAR(box.min.y, 0.0f, 1e-6f);
    EXPECT_NEAR(box.max.y, 0.1f, 1e-6f);
}

TEST(SharedChest, eleven_parts_each_with_its_own_material_and_a_shared_outline_7_percent_larger) {
    SpawnedChest chest;
    engine::World& world = chest.app.world();
    const engine::Children& parts = testing::component<engine::Children>(world, chest.root);
    ASSERT_EQ(parts.size(), 22u);
    std::set<uint64_t> part_materials;
    const engine::Handle<engine::StandardMaterial> outline =
        testing::component<engine::MeshMaterial3d>(world, parts[1]).handle;
    for (std::size_t i = 0; i < 22; i += 2) {
        const engine::Entity part = parts[i], rim = parts[i + 1];
        EXPECT_EQ(testing::component<engine::Transform>(world, part).translation,
                  testing::component<engine::Transform>(world, rim).translation);
        // Twice the upper corner is the full size only for a box centred on its own origin. A side
        // of 1 needs a rim side of 1.07.
        const glm::vec3 size = engine::compute_aabb(chest.mesh_of(part)).max * 2.0f;
        const glm::vec3 rim_size = engine::compute_aabb(chest.mesh_of(rim)).max * 2.0f;
        EXPECT_NEAR(glm::distance(rim_size, size * 1.07f), 0.0f, 1e-5f) << "part " << i / 2;
        EXPECT_EQ(testing::component<engine::MeshMaterial3d>(world, rim).handle, outline);
        part_materials.insert(testing::component<engine::MeshMaterial3d>(world, part).handle.id().value);
        EXPECT_EQ(chest.material_of(part).perceptual_roughness, 0.9f);
    }
    // A set drops repeats, so 11 ids mean that no two parts share a material.
    EXPECT_EQ(part_materials.size(), 11u);
    const engine::StandardMaterial& rim = chest.material_of(parts[1]);
    EXPECT_TRUE(rim.unlit);
    // With front faces culled, the larger rim shows just its far inner sides and frames the part
    // without covering it.
    EXPECT_EQ(rim.cull_mode, engine::CullMode::Front);
    EXPECT_EQ(rim.base_color, engine::Color::black());
    EXPECT_EQ(rim.alpha_mode, engine::AlphaMode::Opaque);
    // Index 8 is the fifth part, since the outlines take the odd places.
    EXPECT_EQ(chest.material_of(parts[8]).base_color, engine::Color::srgb(0.44f, 0.28f, 0.12f)) << "the body";
}

}  // namespace
}  // namespace client
