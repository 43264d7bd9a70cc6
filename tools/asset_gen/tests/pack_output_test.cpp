#include <fstream>

#include <gtest/gtest.h>

#include "families.h"
#include "pack_fixture.h"

namespace asset_gen::testing {
namespace {

std::string bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(std::filesystem::file_size(path)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Two runs must write the same files with the same bytes: the pack is checked into builds as is.
TEST(PackOutput, TwoRunsWriteIdenticalFiles) {
    const auto second = fresh_temp_dir("second");
    generate_pack(second);
    const auto& first = generated_pack();
    size_t compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(first)) {
        if (!entry.is_regular_file()) continue;
        const auto relative = std::filesystem::relative(entry.path(), first);
        ASSERT_TRUE(std::filesystem::exists(second / relative)) << relative;
        EXPECT_TRUE(bytes_of(entry.path()) == bytes_of(second / relative)) << relative;
        ++compared;
    }
    size_t second_count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(second))
        second_count += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(compared, second_count);
    EXPECT_GT(compared, 400U);
    std::filesystem::remove_all(second);
}

// The build writes the pack and the default font beside the client executable.
TEST(PackOutput, TheBuildFillsTheClientAssetFolder) {
    const std::filesystem::path built(ASSET_PACK_DIR);
    EXPECT_TRUE(std::filesystem::exists(built / "models" / "body_warrior.glb"));
    EXPECT_TRUE(std::filesystem::exists(built / "textures" / "items" / "Fist01.png"));
    EXPECT_EQ(bytes_of(built / "fonts" / "DejaVuSans.ttf"),
              bytes_of("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
}

}  // namespace
}  // namespace asset_gen::testing
