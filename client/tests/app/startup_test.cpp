/*
 * Checks what the client works out at startup: where its assets lie, the title and banner texts,
 * and the time per frame. The folder search depends on the working folder, so asset_folder_from
 * switches it around each call and puts it back; that setting belongs to the whole process.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/frame_limiter.h"
#include "common/temp_dir.h"

namespace client {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Runs the search from inside `dir`, as the program does from its working folder.
fs::path asset_folder_from(const fs::path& dir, const fs::path& exe_folder) {
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    fs::path found = find_asset_folder(exe_folder);
    fs::current_path(old);
    return found;
}

TEST(Startup, asset_folder_is_the_first_candidate_with_models) {
    TempDir dir;
    fs::create_directories(dir / "bin" / "assets");  // no "models": not taken
    fs::create_directories(dir / "assets");
    fs::create_directories(dir / "client" / "assets" / "models");
    EXPECT_EQ(asset_folder_from(dir.path, dir / "bin"), fs::path("client/assets"));

    testing::write_file(dir / "bin" / "assets" / "models", "a file counts too");
    EXPECT_EQ(asset_folder_from(dir.path, dir / "bin"), dir / "bin" / "assets");

    // With no candidate holding "models" the search still answers, with plain "assets".
    TempDir empty;
    EXPECT_EQ(asset_folder_from(empty.path, empty / "bin"), fs::path("assets"));
    // "x/y" must exist, or the ".." steps out of it would not resolve. "client/assets" under the
    // working folder matches too, so this also shows that the path from the program's folder is
    // tried first.
    fs::create_directories(empty / "x" / "y");
    fs::create_directories(empty / "client" / "assets" / "models");
    EXPECT_EQ(asset_folder_from(empty.path, empty / "x" / "y"), empty / "x" / "y" / "../../client/assets");
}

TEST(Startup, build_tag_title_and_banner) {
    EXPECT_EQ(build_tag(), "C121S57");
    EXPECT_EQ(window_title(build_tag()), "VezezodOvad (C121S57)");
    EXPECT_EQ(banner_text("C121S57", "/opt/vo", "/opt/vo/assets"),
              "VezezodOvad client build C121S57 starting\nexe_dir: /opt/vo\nasset_dir: /opt/vo/assets\n"
              "platform: linux x86_64");
    EXPECT_EQ(banner_text("T", "", "assets"),
              "VezezodOvad client build T starting\nexe_dir: \nasset_dir: assets\n"
              "platform: linux x86_64");
    // The byte FF cannot occur in UTF-8, so the banner shows U+FFFD (EF BF BD) in its place.
    EXPECT_EQ(
        banner_text("T", "/a\xFF", "x"),
        "VezezodOvad client build T starting\nexe_dir: /a\xEF\xBF\xBD\nasset_dir: x\nplatform: linux x86_64");
}

TEST(FrameLimiter, target_frame_time) {
    // 1,000,000,000 / 240 is 4,166,666.67 nanoseconds, and the fraction is dropped.
    EXPECT_EQ(frame_target(240), std::chrono::nanoseconds(4'166'666));
    EXPECT_EQ(frame_target(1), std::chrono::seconds(1));
    EXPECT_EQ(frame_target(0), std::chrono::seconds(1)) << "0 counts as 1";
}

}  // namespace
}  // namespace client
