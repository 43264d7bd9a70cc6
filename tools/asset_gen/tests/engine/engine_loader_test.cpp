/*
 * Feeds the generated models to the engine's own parser and compares the counts of meshes,
 * primitives, animations and skins with those from a second reader, load_glb. Agreement shows that
 * neither reader dropped a part the other found, not that the geometry or values match.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/gltf_parser.h"
#include "pack_fixture.h"

namespace asset_gen::testing {
namespace {

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    // Binary mode keeps bytes unchanged on platforms that translate line ends, so the length read
    // matches file_size.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(std::filesystem::file_size(path)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The client reads the pack with the engine's own parser: every file must come through whole.
TEST(EngineLoader, ReadsEveryGeneratedModelWithAllItsPrimitives) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(generated_pack() / "models")) {
        if (entry.path().extension() != ".glb") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        engine::ParsedGltf parsed;
        std::string error;
        ASSERT_TRUE(engine::parse_gltf(file_bytes(entry.path()), parsed, error)) << error;
        ASSERT_FALSE(parsed.scenes.empty());
        EXPECT_FALSE(parsed.scenes[0].empty());
        const auto reference = load_glb(entry.path());
        // The sizes must agree before the loop indexes both lists by m.
        ASSERT_EQ(parsed.meshes.size(), reference.meshes.size());
        for (size_t m = 0; m < parsed.meshes.size(); ++m) {
            EXPECT_EQ(parsed.meshes[m].primitives.size(), reference.meshes[m].primitives.size());
        }
        EXPECT_EQ(parsed.animations.size(), reference.animations.size());
        for (const auto& clip : parsed.animations) {
            EXPECT_FALSE(clip.curves.empty());
            EXPECT_GT(clip.duration, 0.0F);
        }
        EXPECT_EQ(parsed.skins.size(), reference.skins.size());
    }
    // Keeps an empty or half-built pack from passing, since the loop checks just the files it
    // finds.
    EXPECT_GT(files, 240U);
}

}  // namespace
}  // namespace asset_gen::testing
