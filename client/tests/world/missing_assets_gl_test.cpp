// A pack with pieces missing: the world still enters, draws what it has and leaves cleanly.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/log_lines.h"
#include "common/temp_dir.h"
#include "common/world_app.h"
#include "engine/log/log.h"
#include "engine/scene/scene_spawner.h"
#include "world/campfire.h"
#include "world/game_entity.h"
#include "world/props.h"
#include "world/water.h"

namespace client {
namespace {

namespace fs = std::filesystem;

// The built pack, linked file by file, without the files named.
void link_pack_without(const fs::path& to, const std::vector<std::string>& left_out) {
    const fs::path from = VO_ASSET_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), from);
        if (std::find(left_out.begin(), left_out.end(), relative.generic_string()) != left_out.end())
            continue;
        fs::create_directories((to / relative).parent_path());
        fs::create_symlink(entry.path(), to / relative);
    }
}

TEST(MissingAssets, a_missing_model_and_shader_are_logged_once_and_left_undrawn) {
    testing::TempDir folder;
    link_pack_without(folder.path, {"models/campfire.glb", "shaders/water.frag"});
    testing::LogLines errors;
    testing::WorldApp w(folder.path, glm::uvec2{320, 180}, errors.output());
    engine::World& world = w.world();
    w.load_everything();
    w.go(AppState::Characters);  // the screen the stay is left for, so its own tree counts on both sides
    const std::size_t before = world.entity_count();

    w.go(AppState::Game);
    w.frames(10);
    EXPECT_EQ(errors.count("campfire.glb"), 1u);
    EXPECT_EQ(errors.count("water.frag"), 1u);
    // The campfire's model never spawns, but its flames and light burn; the water is not drawn; the rest is.
    for (auto [root, instance] :
         world.query<const engine::SceneRoot&, engine::Has<engine::SceneInstance>>()) {
        (void)root;
        EXPECT_FALSE(instance);
    }
    EXPECT_EQ(w.count<engine::With<FireLight>>(), 1u);
    EXPECT_EQ(w.count<engine::With<WaterSurface>>(), 1u);
    EXPECT_GT(w.count<engine::With<MergedProps>>(), 0u);
    const auto& stats = world.resource<engine::RenderContext>().renderer.stats;
    EXPECT_GT(stats.draws, 0u);

    w.go(AppState::Characters);
    EXPECT_EQ(world.entity_count(), before);
    EXPECT_EQ(w.count<engine::With<GameEntity>>(), 0u);
    w.go(AppState::Game);
    w.frames(3);
    EXPECT_EQ(errors.count("campfire.glb"), 1u) << "logged once, not once per stay";
}

}  // namespace
}  // namespace client
