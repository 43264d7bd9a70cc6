/*
 * Checks which entities toonify moves from a standard material to a toon one, and when. A test
 * spawns an entity with a MeshMaterial3d, runs a frame and looks at the material component it
 * carries afterwards. ShadingClassified records that an entity has been decided on, converted or
 * not, so an entity without it is still waiting. The application state matters as well: entities
 * are converted in Game and Info but left waiting in Characters.
 */
#include "world/toon.h"

#include <gtest/gtest.h>

#include "common/world_app.h"

#include "common/temp_dir.h"
#include "engine/assets/asset_plugin.h"
#include "state/app_state.h"

namespace client {
namespace {

using engine::AlphaMode;
using engine::StandardMaterial;

// toonify with the stores it reads; no asset folder, so the toon shader itself never arrives.
struct ToonApp {
    // Declared before app so that the folder exists when the plugin gets its path and is removed
    // after the app is gone.
    testing::TempDir folder;
    engine::App app;
    ToonApp() {
        app.init_state(AppState::Intro);
        app.add_plugins(engine::AssetPlugin{folder.path}, toon_plugin);
        app.update();
    }
    engine::World& world() { return app.world(); }
    void go(AppState s) {
        // Setting NextState is just a request; the update after it makes the change, so the new
        // state holds on return.
        world().resource_mut<engine::NextState<AppState>>().set(s);
        app.update();
    }
    engine::Handle<StandardMaterial> add(StandardMaterial m) {
        return world().resource_mut<engine::Assets<StandardMaterial>>().add(m);
    }
    engine::Entity spawn(const engine::Handle<StandardMaterial>& m) {
        return world().spawn(engine::MeshMaterial3d{m});
    }
    bool converted(engine::Entity e) {
        // Both halves count: the toon component must have replaced the standard one, not joined
        // it.
        return world().get<engine::ExtendedMaterial3d>(e) && !world().get<engine::MeshMaterial3d>(e);
    }
    bool classified(engine::Entity e) { return world().get<ShadingClassified>(e) != nullptr; }
};

TEST(Toonify, opaque_lit_materials_turn_toon_and_the_rest_keep_their_look) {
    struct Case {
        const char* name;
        void (*change)(StandardMaterial&);
        bool converted;
    };
    const Case cases[] = {
        {"opaque and lit", [](StandardMaterial&) {}, true},
        {"blended", [](StandardMaterial& m) { m.alpha_mode = AlphaMode::Blend; }, false},
        {"masked", [](StandardMaterial& m) { m.alpha_mode = AlphaMode::Mask; }, false},
        {"unlit, like the chest's outline", [](StandardMaterial& m) { m.unlit = true; }, false},
    };
    ToonApp t;
    t.go(AppState::Game);
    for (const Case& c : cases) {
        StandardMaterial m;
        m.base_color = engine::Color::srgb(0.3f, 0.6f, 0.2f);
        c.change(m);
        const engine::Entity e = t.spawn(t.add(m));
        t.app.update();
        // Materials that keep their look are marked as well, which tells a refusal apart from an
        // entity not yet handled.
        EXPECT_TRUE(t.classified(e)) << c.name;
        EXPECT_EQ(t.converted(e), c.converted) << c.name;
        if (!c.converted) continue;
        const auto& toon = testing::asset<engine::ExtendedMaterial>(
            t.world(), testing::component<engine::ExtendedMaterial3d>(t.world(), e).handle);
        EXPECT_EQ(toon.base.base_color, m.base_color) << "a copy of the source";
        // Compares handles, so it holds although the shader never loads.
        EXPECT_EQ(toon.fragment_shader, t.world().resource<ToonShader>().fragment);
    }
}

TEST(Toonify, entities_sharing_a_material_share_one_toon_material) {
    ToonApp t;
    t.go(AppState::Game);
    const auto shared = t.add(StandardMaterial{});
    const engine::Entity a = t.spawn(shared), b = t.spawn(shared);
    // Counted before the frame that converts both entities, so the store must grow by one and not
    // by two.
    const std::size_t before = t.world().resource<engine::Assets<engine::ExtendedMaterial>>().size();
    t.app.update();
    EXPECT_EQ(t.world().resource<engine::Assets<engine::ExtendedMaterial>>().size(), before + 1);
    EXPECT_EQ(testing::component<engine::ExtendedMaterial3d>(t.world(), a).handle,
              testing::component<engine::ExtendedMaterial3d>(t.world(), b).handle);
    // Later changes of the source do not reach the copy.
    t.world().resource_mut<engine::Assets<StandardMaterial>>().get_mut(shared)->base_color =
        engine::Color::black();
    // Spawned after the source turned black, yet it gets the first toon material: reuse goes by
    // the source's handle, not by its present contents.
    const engine::Entity c = t.spawn(shared);
    t.app.update();
    EXPECT_EQ(testing::component<engine::ExtendedMaterial3d>(t.world(), c).handle,
              testing::component<engine::ExtendedMaterial3d>(t.world(), a).handle);
}

TEST(Toonify, a_material_still_loading_waits_and_front_end_screens_keep_standard_shading) {
    ToonApp t;
    t.go(AppState::Characters);
    const engine::Entity preview = t.spawn(t.add(StandardMaterial{}));
    t.app.update();
    EXPECT_FALSE(t.classified(preview)) << "not on the character list";

    // The entity left waiting in Characters is picked up within the single update that go runs.
    t.go(AppState::Info);
    EXPECT_TRUE(t.converted(preview)) << "on the info screen";

    // A handle with no asset behind it stands for a material still loading; the insert below fills
    // that same handle.
    const auto loading = engine::Handle<StandardMaterial>::make_new();
    const engine::Entity later = t.spawn(loading);
    t.app.update();
    EXPECT_FALSE(t.classified(later));
    t.world().resource_mut<engine::Assets<StandardMaterial>>().insert(loading, StandardMaterial{});
    t.app.update();
    EXPECT_TRUE(t.converted(later));
}

}  // namespace
}  // namespace client
