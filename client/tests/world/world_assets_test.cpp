/*
 * Checks the WorldAssets resource of a test world, from the handles it hands out down to the
 * loaded assets behind them. The first test compares handles alone, so it needs nothing loaded;
 * the other two call load_everything first, because they look inside clips, materials and images.
 * Expected scenes and textures are obtained by asking the asset server for the same path again, so
 * those checks rest on equal paths giving equal handles.
 */
#include "world/world_assets.h"

#include <gtest/gtest.h>

#include "common/world_app.h"

namespace client {
namespace {

using testing::WorldApp;

TEST(WorldAssets, hero_for_gives_priest_and_rogue_exactly_and_the_warrior_otherwise) {
    WorldApp w;
    const WorldAssets& a = w.world().resource<WorldAssets>();
    struct Case {
        const char* class_name;
        // Scene and clips are references into the WorldAssets resource, so the table is valid only
        // while `w` lives and the resource stays in place.
        const engine::Handle<engine::Scene>& scene;
        const HeroClips& clips;
    };
    // The last three rows pin down the exact match: a lower-case "priest", a "Rogue " with a
    // trailing space and an empty name each fall back to the warrior.
    const Case cases[] = {
        {"Priest", a.body_priest_scene, a.priest_clips},    {"Rogue", a.body_rogue_scene, a.rogue_clips},
        {"Warrior", a.body_warrior_scene, a.warrior_clips}, {"priest", a.body_warrior_scene, a.warrior_clips},
        {"Rogue ", a.body_warrior_scene, a.warrior_clips},  {"", a.body_warrior_scene, a.warrior_clips},
    };
    for (const Case& c : cases) {
        const HeroAssets hero = a.hero_for(c.class_name);
        EXPECT_EQ(hero.scene, c.scene) << '"' << c.class_name << '"';
        EXPECT_EQ(hero.clips, c.clips) << '"' << c.class_name << '"';
    }
    // If both scenes shared one handle, the loop above could not tell a priest from the warrior
    // fallback.
    EXPECT_NE(a.body_priest_scene, a.body_warrior_scene);
}

TEST(WorldAssets, clips_come_in_slot_order_and_scenes_from_their_model_words) {
    WorldApp w;
    w.load_everything();
    engine::World& world = w.world();
    const WorldAssets& a = world.resource<WorldAssets>();
    // Resolves each handle to its clip's name, keeping the container's order, so a swapped slot
    // shows up as a swapped name.
    const auto names = [&](const auto& clips) {
        std::vector<std::string> out;
        for (const auto& clip : clips) out.push_back(testing::asset<engine::AnimationClip>(world, clip).name);
        return out;
    };
    // Slot 0 walks (animation 5), slot 1 attacks (animation 0), slot 2 stands (animation 2), ...
    const std::vector<std::string> hero = {"walk",           "attack", "idle", "seated", "attack_two_handed",
                                           "idle_two_handed"};
    EXPECT_EQ(names(a.warrior_clips), hero);
    EXPECT_EQ(names(a.priest_clips), hero);
    EXPECT_EQ(names(a.mob_clips[0]), (std::vector<std::string>{"walk", "attack", "idle"}));

    auto& server = world.resource_mut<engine::AssetServer>();
    EXPECT_EQ(a.mob_scene_for(game::MobKind::Skeleton),
              server.load<engine::Scene>("models/skeleton.glb#Scene0"));
    EXPECT_EQ(a.mob_scene_for(game::MobKind::Lich), server.load<engine::Scene>("models/lich.glb#Scene0"));
    EXPECT_EQ(a.npc_scenes.size(), 9u);
    EXPECT_EQ(a.npc_scenes.at("vendor_plate"), server.load<engine::Scene>("models/vendor_plate.glb#Scene0"));
    EXPECT_TRUE(world.resource<engine::Assets<engine::Gltf>>().contains(a.tree_gltf));
}

TEST(WorldAssets, terrain_and_sea_materials_and_their_samplers) {
    WorldApp w;
    w.load_everything();
    engine::World& world = w.world();
    const WorldAssets& a = world.resource<WorldAssets>();
    auto& server = world.resource_mut<engine::AssetServer>();
    const auto material = [&](game::TileKind k) -> const engine::StandardMaterial& {
        return testing::asset<engine::StandardMaterial>(world, a.terrain_material(k));
    };
    // The tile under water borrows the beach picture and tints it, whereas grass below keeps its
    // texture's own colours through a white base colour.
    const engine::StandardMaterial& under_sea = material(game::TileKind::Water);
    EXPECT_EQ(under_sea.base_color, engine::Color::srgb(0.55f, 0.62f, 0.55f));
    EXPECT_EQ(under_sea.base_color_texture, server.load<engine::Image>("textures/beach.png"))
        << "beach, not water";
    const engine::StandardMaterial& grass = material(game::TileKind::Grass);
    EXPECT_EQ(grass.base_color, engine::Color::white());
    EXPECT_EQ(grass.perceptual_roughness, 1.0f);

    // An empty answer means the image carries no sampler of its own, as expected for grass and
    // snow; wood and the water surface must carry the repeating nearest one.
    const auto sampler = [&](const engine::Handle<engine::Image>& image) {
        return testing::asset<engine::Image>(world, image).sampler;
    };
    EXPECT_EQ(sampler(material(game::TileKind::Wood).base_color_texture), engine::repeat_nearest_sampler());
    EXPECT_EQ(sampler(grass.base_color_texture), std::nullopt);
    EXPECT_EQ(sampler(material(game::TileKind::Snow).base_color_texture), std::nullopt);
    const engine::CustomMaterial& water = testing::asset<engine::CustomMaterial>(world, a.water_material);
    // ASSERT rather than EXPECT, since the next check indexes textures[0] and must not run on an
    // empty list.
    ASSERT_EQ(water.textures.size(), 1u);
    EXPECT_EQ(sampler(water.textures[0].image), engine::repeat_nearest_sampler());
    EXPECT_EQ(water.vec4s.at(0).value, glm::vec4(0.55f, 0.8f, 1.0f, 0.42f));
    EXPECT_EQ(water.alpha_mode, engine::AlphaMode::Blend);

    EXPECT_EQ(testing::asset<engine::StandardMaterial>(world, a.sea_floor_material).base_color,
              engine::Color::srgb(0.16f, 0.32f, 0.42f));
    const engine::StandardMaterial& ghost =
        testing::asset<engine::StandardMaterial>(world, a.ghost_invalid_material);
    // The blend mode and the alpha of 0.35 belong together: an opaque mode would not let the
    // ground show through.
    EXPECT_EQ(ghost.alpha_mode, engine::AlphaMode::Blend);
    EXPECT_EQ(ghost.base_color, engine::Color::srgb(0.95f, 0.2f, 0.15f, 0.35f));
}

}  // namespace
}  // namespace client
