/*
 * Checks the campfire from its parts to the running whole. The flame mesh and the light's flicker
 * are plain functions and are tested without a world. FireApp then installs the plugin, enters the
 * game state and leaves the spawned entities to be queried. The ember case overwrites the state of
 * three embers and runs exactly one half-second frame, so each result can be worked out by hand.
 */
#include "world/campfire.h"

#include <cmath>

#include <gtest/gtest.h>

#include "common/world_app.h"

#include "common/temp_dir.h"
#include "engine/assets/asset_plugin.h"
#include "engine/scene/scene_spawner.h"
#include "map/island_map.h"
#include "state/app_state.h"
#include "world/game_entity.h"
#include "world/world_assets.h"

namespace client {
namespace {

TEST(Campfire, a_flame_is_a_cone_of_seven_rings_ending_in_a_point) {
    const engine::Mesh flame = flame_mesh(0.34f, 1.15f);
    // Seven rings of 12 vertices; the loop below indexes all 84, so a wrong size has to stop here.
    ASSERT_EQ(flame.positions.size(), 84u);
    const auto& idx = std::get<std::vector<uint32_t>>(flame.indices);
    // Six bands between the rings, 12 quads each, two triangles a quad: 144 triangles.
    EXPECT_EQ(idx.size(), 144u * 3u);
    EXPECT_EQ(std::vector<uint32_t>(idx.begin(), idx.begin() + 6),
              (std::vector<uint32_t>{0, 1, 12, 1, 13, 12}));
    // Each quad takes six indices, so 66 begins the twelfth and last of the first band, which
    // joins vertices 11 and 23 back to 0 and 12.
    EXPECT_EQ(std::vector<uint32_t>(idx.begin() + 66, idx.begin() + 72),
              (std::vector<uint32_t>{11, 0, 23, 0, 12, 23}))
        << "the ring closes without a seam vertex";
    float widest = 0.0f;
    for (std::size_t i = 0; i < 84; ++i) {
        const glm::vec3 p = flame.positions[i];
        // Vertex 27 is ring 2, place 3, so its height is 1.15 x 2/6 and its uv is (3/12, 2/6).
        const std::size_t ring = i / 12, around = i % 12;
        EXPECT_NEAR(p.y, 1.15f * static_cast<float>(ring) / 6.0f, 1e-6f);
        EXPECT_EQ(flame.uv0[i],
                  glm::vec2(static_cast<float>(around) / 12.0f, static_cast<float>(ring) / 6.0f));
        // Only the foot and the tip have a fixed radius; the rings between are merely held to the
        // widest one.
        const float radius = std::hypot(p.x, p.z);
        if (ring == 0) {
            EXPECT_NEAR(radius, 0.34f, 1e-6f);
        } else if (ring == 6) {
            EXPECT_NEAR(radius, 0.0f, 1e-6f);
        }
        widest = std::max(widest, radius);
    }
    EXPECT_NEAR(widest, 0.34f, 1e-6f) << "widest at the foot";
    EXPECT_NEAR(flame.normals[3].y, 0.4f, 1e-6f) << "normals lean up and are not normalised";
}

TEST(Campfire, the_light_flickers_between_76_and_100_percent_of_28000_lumens) {
    // 0.88 x 28000, the middle of the range from 0.76 to 1.
    EXPECT_EQ(campfire_flicker(0.0), 24640.0f);
    // The odd step gives about 1460 samples that do not fall in line with round periods of the
    // flicker.
    for (double t = 0.0; t < 20.0; t += 0.0137) {
        const float i = campfire_flicker(t);
        // The 0.01 of slack covers float rounding, since neighbouring floats near 28000 lie about
        // 0.002 apart.
        ASSERT_GE(i, 21280.0f - 0.01f) << t;
        ASSERT_LE(i, 28000.0f + 0.01f) << t;
    }
}

// The campfire spawned in a world without a renderer, its time stepped by hand.
struct FireApp {
    // Declared before the app so that it is destroyed after it, as the asset plugin was given this
    // path.
    testing::TempDir folder;
    engine::App app;
    FireApp() {
        app.add_plugins(engine::time_plugin, engine::AssetPlugin{folder.path});
        app.init_state(AppState::Intro);
        // Default handles are enough here, as the checks look at entities and not at a loaded
        // model.
        app.insert_resource(WorldAssets{});
        app.insert_resource(engine::ManualTimeStep{0.5});
        app.add_plugins(campfire_plugin);
        app.update();
        // The change is only requested here; the update that follows carries it out and spawns the
        // fire.
        app.world().resource_mut<engine::NextState<AppState>>().set(AppState::Game);
        app.update();
    }
    engine::World& world() { return app.world(); }
};

TEST(Campfire, entering_the_world_lights_the_fire_with_two_flames_a_light_and_six_embers) {
    FireApp f;
    engine::World& world = f.world();
    const float h = game::ground_height(160.0f, 498.0f);
    const glm::vec3 c(160.0f, h, 498.0f);
    const std::size_t models =
        world.query<engine::Entity, engine::With<engine::SceneRoot>, engine::With<GameEntity>>().count();
    EXPECT_EQ(models, 1u);
    std::vector<float> flame_heights;
    for (auto [transform, material] :
         world.query<const engine::Transform&, const engine::CustomMaterial3d&>()) {
        // Measured from the ground, so the figures hold whatever the terrain height is.
        flame_heights.push_back(transform.translation.y - h);
        const auto& m = testing::asset<engine::CustomMaterial>(world, material.handle);
        EXPECT_EQ(m.alpha_mode, engine::AlphaMode::Blend);
        EXPECT_EQ(m.cull_mode, engine::CullMode::None) << "the inward-wound flame shows whole";
    }
    // Query order is not relied on, hence the sort.
    std::sort(flame_heights.begin(), flame_heights.end());
    ASSERT_EQ(flame_heights.size(), 2u);
    EXPECT_NEAR(flame_heights[0], 0.08f, 1e-4f);
    EXPECT_NEAR(flame_heights[1], 0.1f, 1e-4f);

    auto [light, light_at] =
        world.query<const engine::PointLight&, const engine::Transform&, engine::With<FireLight>>().single();
    EXPECT_EQ(light.range, 14.0f);
    EXPECT_EQ(light.color, engine::Color::srgb(1.0f, 0.55f, 0.18f));
    EXPECT_EQ(light_at.translation, c + glm::vec3(0, 1.1f, 0));
    const std::size_t embers =
        world.query<engine::Entity, engine::With<Ember>, engine::With<GameEntity>>().count();
    EXPECT_EQ(embers, 6u);
}

TEST(Campfire, embers_rise_wrap_and_fade_and_one_without_material_still_moves) {
    FireApp f;
    engine::World& world = f.world();
    const float h = game::ground_height(160.0f, 498.0f);
    // One ember at the top of its rise, one whose material is gone.
    std::vector<engine::Entity> embers;
    // Collected first, because inserting components during the query would change what it walks
    // over.
    for (auto e : world.query<engine::Entity, engine::With<Ember>>()) embers.push_back(e);
    ASSERT_EQ(embers.size(), 6u);
    world.insert(embers[0], Ember{0.8f, 0.0f});  // +0.4 x 0.5 s reaches exactly 1
    world.insert(embers[1], Ember{0.9f, 0.0f});  // passes 1 and starts over
    // A fresh handle with no material stored behind it, so the fade has nothing to write to.
    world.insert(embers[2], Ember{0.0f, 0.0f},
                 engine::MeshMaterial3d{engine::Handle<engine::StandardMaterial>::make_new()});
    f.app.update();

    const Ember& top = testing::component<Ember>(world, embers[0]);
    EXPECT_EQ(top.life, 1.0f) << "exactly 1 stays for the frame";
    const engine::Transform& top_at = testing::component<engine::Transform>(world, embers[0]);
    EXPECT_NEAR(top_at.scale.x, 0.3f, 1e-6f);
    // The height is 0.35 above the ground plus 1.7 x life, and life is 1 here.
    EXPECT_NEAR(top_at.translation.y, h + 0.35f + 1.7f, 1e-4f);
    EXPECT_EQ(testing::asset<engine::StandardMaterial>(
                  world, testing::component<engine::MeshMaterial3d>(world, embers[0]).handle)
                  .base_color.linear.a,
              0.0f);
    // 0.9 + 0.2 = 1.1 starts over at 0.1, keeping the excess instead of dropping to 0.
    EXPECT_NEAR(testing::component<Ember>(world, embers[1]).life, 0.1f, 1e-6f);
    // 0 + 0.2 gives a fifth of the rise, so the lost material did not stop the movement.
    EXPECT_NEAR(testing::component<engine::Transform>(world, embers[2]).translation.y,
                h + 0.35f + 1.7f * 0.2f, 1e-4f);

    const double t = world.resource<engine::Time>().elapsed;
    const engine::PointLight& light =
        world.query<const engine::PointLight&, engine::With<FireLight>>().single();
    // Exact equality holds only if the light used this very frame's elapsed time.
    EXPECT_EQ(light.intensity, campfire_flicker(t));
}

}  // namespace
}  // namespace client
