/*
 * Tests the two systems that lay out a corpse: corpse_tumble_system turns the Transform from
 * standing to lying while CorpseTumble is present, and corpse_ground_system shifts its height
 * until the model's bounds touch the stored ground height. Both write to the same Transform, and
 * the second works from bounds placed a frame earlier, so the tests let frames pass before they
 * measure. The first two tests run one system each on entities built by hand; the last feeds
 * snapshots through the world app.
 */
#include "world/corpses.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "common/world_app.h"
#include "common/world_snapshots.h"
#include "engine/app/app.h"
#include "engine/scene/scene_spawner.h"
#include "map/island_map.h"
#include "world/entity_id.h"
#include "world/sync_entities.h"
#include "world/yaw.h"

namespace client {
namespace {

namespace t = client::testing;
constexpr float PI = std::numbers::pi_v<float>;

// A unit quaternion and its negative are the same rotation, hence the absolute value. A dot
// product of 0.99999 lets the two differ by about half a degree.
bool same_rotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

TEST(Corpses, a_fresh_corpse_falls_onto_its_back_in_0_45_seconds_fast_at_first) {
    engine::App app;
    app.add_plugins(engine::time_plugin);
    // At 0.09 s a frame the 0.45 s fall takes five frames, a fifth of its time each.
    app.insert_resource(engine::ManualTimeStep{0.09});
    app.add_systems(engine::Schedule::Update, engine::system<corpse_tumble_system>());
    engine::World& world = app.world();
    const engine::Entity corpse = world.spawn(CorpseTumble{}, YawTarget{PI / 2}, engine::Transform{});
    app.update();  // no time passes in the first frame
    for (int frame = 1; frame <= 5; ++frame) {
        app.update();
        const float t = static_cast<float>(frame) * 0.2f;
        // Cubic ease-out: in frame 1, t = 0.2 and 1 - 0.8 * 0.8 * 0.8 = 0.488, nearly half the
        // fall; frame 5 reaches 1.
        const float fallen = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        EXPECT_TRUE(same_rotation(t::component<engine::Transform>(world, corpse).rotation,
                                  corpse_rotation(PI / 2, fallen)))
            << "frame " << frame;
        // The component goes in the very frame that completes the fall, and the final rotation
        // stays in the Transform.
        EXPECT_EQ(world.has<CorpseTumble>(corpse), frame < 5) << "frame " << frame;
    }
    // Lying on its back: its up axis lies flat, its facing still turned by the yaw.
    const glm::quat lying = t::component<engine::Transform>(world, corpse).rotation;
    EXPECT_NEAR(glm::distance(lying * glm::vec3(0, 1, 0), yaw_rotation(PI / 2) * glm::vec3(0, 0, -1)), 0.0f,
                1e-5f);
}

TEST(Corpses, the_lowest_point_of_the_model_rests_on_the_ground_height) {
    engine::App app;
    app.add_plugins(engine::time_plugin, engine::transform_plugin);
    app.add_systems(engine::Schedule::Update, engine::system<corpse_ground_system>());
    engine::World& world = app.world();
    // A corpse whose mesh, under a node lifted by 2, spans -0.5 to 1 in its own y; turned on its back, its
    // lowest point comes from the mesh's z extent instead.
    const engine::Entity corpse = world.spawn(CorpseGround{3.0f}, engine::Transform::from_xyz(10, 3, 20));
    // The mesh sits two levels below the corpse, so its bounds are found only by going through the
    // descendants, with the node's lift included.
    const engine::Entity node = world.spawn(engine::Transform::from_xyz(0, 2, 0));
    const engine::Entity mesh =
        world.spawn(engine::Transform{}, engine::MeshBounds{{{-1, -0.5f, -0.25f}, {1, 1, 0.4f}}});
    world.add_child(corpse, node);
    world.add_child(node, mesh);
    const auto lowest = [&] {
        app.update();  // last frame's bounds correct the translation ...
        app.update();  // ... which this frame's propagation places
        return engine::world_bounds(t::component<engine::MeshBounds>(world, mesh),
                                    t::component<engine::GlobalTransform>(world, mesh))
            .min.y;
    };
    EXPECT_NEAR(lowest(), 3.0f, 1e-5f);
    // The lowest point began at 3 + 2 - 0.5 = 4.5, which is 1.5 above the ground, so the corpse
    // drops from 3 to 1.5.
    EXPECT_NEAR(t::component<engine::Transform>(world, corpse).translation.y, 3.5f - 2.0f, 1e-5f);
    engine::Transform* turned = world.get_mut<engine::Transform>(corpse);
    ASSERT_NE(turned, nullptr);
    turned->rotation = corpse_rotation(0.0f, 1.0f);
    EXPECT_NEAR(lowest(), 3.0f, 1e-5f);
    // Its child has no MeshBounds, so there is no lowest point to place and the height stays 7
    // instead of moving towards 3.
    const engine::Entity empty = world.spawn(CorpseGround{3.0f}, engine::Transform::from_xyz(0, 7, 0));
    world.add_child(empty, world.spawn(engine::Transform{}));
    app.update();
    EXPECT_EQ(t::component<engine::Transform>(world, empty).translation.y, 7.0f)
        << "nothing to rest on: left alone";
}

// The real models: lying and falling corpses of every kind end with their lowest point on the ground.
TEST(Corpses, corpses_of_the_asset_pack_lie_on_the_ground) {
    t::WorldApp w;
    w.load_everything();
    w.go(AppState::Game);
    engine::World& world = w.world();
    std::vector<game::CorpseSnapshot> corpses;
    for (uint32_t k = 0; k < game::MOB_KIND_COUNT; ++k) {
        corpses.push_back(
            t::corpse(k, static_cast<game::MobKind>(k), {110.5f + 4.0f * static_cast<float>(k), 310.5f}));
    }
    game::WorldSnapshot before;
    // These mobs have other ids than the corpses and are all orcs, so the shared position is what
    // links each to its corpse.
    for (uint32_t k = 0; k < 4; ++k)
        before.mobs[100 + k] = t::mob(100 + k, game::MobKind::Orc, corpses[k].position);
    t::receive(world, before);
    w.app.update();
    game::WorldSnapshot after;
    for (const game::CorpseSnapshot& c : corpses) after.corpses[c.id] = c;
    t::receive(world, after);  // the first four died here, the others lay there already
    w.app.update();
    EXPECT_EQ(w.count<engine::With<CorpseTumble>>(), 4u);
    w.frames(40);
    EXPECT_EQ(w.count<engine::With<CorpseTumble>>(), 0u);

    auto children = world.query<const engine::Children&>();
    auto meshes = world.query<const engine::MeshBounds&, const engine::GlobalTransform&>();
    std::size_t grounded = 0;
    for (auto [e, ground, id] : world.query<engine::Entity, const CorpseGround&, const EntityId&>()) {
        const auto bounds = engine::model_world_bounds(e, children, meshes);
        ASSERT_TRUE(bounds) << "a model was spawned";
        EXPECT_NEAR(bounds->min.y, ground.ground_y, 1e-3f) << std::get<EntityId::Corpse>(id.value).id;
        const glm::vec3 at = t::component<engine::Transform>(world, e).translation;
        // Together with the check above, this puts the model on the map's height at its own x and
        // z.
        EXPECT_NEAR(ground.ground_y, game::ground_height(at.x, at.z), 1e-6f);
        ++grounded;
    }
    // Without this count the loop could pass having met no corpse at all.
    EXPECT_EQ(grounded, game::MOB_KIND_COUNT);
}

}  // namespace
}  // namespace client
