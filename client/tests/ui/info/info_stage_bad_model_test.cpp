// Model files that are there but are not glTF, picked on the Models tab: the stage stays empty, the
// failure is one log line, and the next good model shows as usual.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/log_lines.h"
#include "common/temp_dir.h"
#include "common/world_app.h"
#include "ui/info/info_stage_state.h"
#include "ui/info/info_state.h"
#include "ui/info/model_browser.h"

namespace client {
namespace {

namespace fs = std::filesystem;

// The path is relative to the models folder and does three jobs: it names the file to write, finds
// its entry in the scanned list, and is the text searched for in the log. The bytes are a
// std::string so that they can hold zero bytes.
struct BadFile {
    const char* path;
    std::string bytes;
};

TEST(InfoStageBadModel, a_file_that_is_not_gltf_leaves_the_stage_empty_and_is_logged_once) {
    // The last entry passes its length of 12 explicitly, because building a string from the
    // literal alone would stop at the first zero byte and leave a shorter file.
    const std::vector<BadFile> bad = {
        {"broken.glb", "this is no binary model"},
        {"text.glb", R"({"asset": {"version": "2.0"}, "nodes": [)"},
        {"empty.glb", ""},
        {"nested/fake.glb", std::string("glTF\x02\0\0\0\xff\xff\xff\x7f", 12)},
    };
    testing::TempDir folder;
    for (const BadFile& f : bad) {
        const fs::path path = folder.path / "models" / f.path;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so each file is complete before
        // the client starts. Binary mode keeps the bytes exactly as given.
        std::ofstream(path, std::ios::binary) << f.bytes;
    }
    fs::create_directories(folder.path / "models" / "items");
    fs::copy_file(fs::path(VO_ASSET_DIR) / "models" / "items" / "axe_01.glb",
                  folder.path / "models" / "items" / "axe_01.glb");

    testing::LogLines errors;
    testing::WorldApp w(folder.path, std::nullopt, errors.output());
    engine::World& world = w.world();
    w.load_everything();
    w.go(AppState::Info);
    ModelBrowser& browser = world.resource_mut<ModelBrowser>();
    // Scanning an explicit folder makes the list hold the temporary files only. Broken files count
    // as entries too, since listing goes by name and does not read the content: four bad ones and
    // the axe make five.
    rescan_models(browser, std::vector<fs::path>{folder.path / "models"});
    ASSERT_EQ(browser.entries.size(), bad.size() + 1);

    // Selects a model by its path, looking up the index because the scan sorts its entries.
    // Loading is then run to its end, and a few frames let the stage react, before the stage's
    // model entity is returned.
    auto pick = [&](const std::string& path) {
        const auto& entries = world.resource<ModelBrowser>().entries;
        const auto it =
            std::find_if(entries.begin(), entries.end(), [&](const ModelEntry& e) { return e.path == path; });
        EXPECT_NE(it, entries.end()) << path;
        world.resource_mut<InfoState>().selected =
            InfoPick{InfoPick::Model{static_cast<std::size_t>(it - entries.begin())}};
        w.load_everything();
        w.frames(5);
        return world.resource<InfoStage>().model;
    };
    // All the bad files go through the same running client, so a failure that damaged the stage
    // would show up in the next round. A count of exactly one also rules out a load that is tried
    // and logged again on each frame.
    for (const BadFile& f : bad) {
        const std::optional<engine::Entity> shown = pick(f.path);
        ASSERT_TRUE(shown) << f.path;
        // The stage keeps an entity for the selection even when loading fails; what is missing is
        // the scene's nodes below it.
        EXPECT_FALSE(world.has<engine::Children>(*shown)) << f.path << ": nothing spawned on the stage";
        EXPECT_EQ(errors.count(f.path), 1u) << f.path;
        ASSERT_TRUE(world.resource<InfoStage>().camera);
        EXPECT_TRUE(world.is_alive(*world.resource<InfoStage>().camera)) << "the stage still stands";
    }

    const std::optional<engine::Entity> axe = pick("items/axe_01.glb");
    ASSERT_TRUE(axe);
    EXPECT_TRUE(world.has<engine::Children>(*axe)) << "a good model after the bad ones shows";
    EXPECT_EQ(errors.count("axe_01.glb"), 0u);
}

}  // namespace
}  // namespace client
