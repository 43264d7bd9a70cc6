/*
 * Checks how model files are found on disk, using real files in a temporary folder for each scan.
 * scan_models walks one folder and returns sorted entries with sizes; rescan_models picks the
 * first usable folder from a list of candidates and puts its scan into a ModelBrowser;
 * model_folder_candidates builds such a list from the program's folder. Paths in the entries are
 * relative to the scanned folder, which is what the comparisons rely on.
 */
#include "ui/info/model_browser.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/temp_dir.h"

namespace client {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

// Drops the sizes so that a whole listing can be compared in one step, order included.
std::vector<std::string> paths_of(const std::vector<ModelEntry>& entries) {
    std::vector<std::string> paths;
    for (const ModelEntry& e : entries) paths.push_back(e.path);
    return paths;
}

TEST(ModelBrowser, lists_glb_files_of_any_case_below_the_folder_sorted_bytewise_with_sizes) {
    TempDir dir;
    fs::create_directories(dir / "sub/deeper");
    // "A.glb" and "a.glb" must be two separate files, so the test needs a file system that tells
    // upper and lower case apart. In byte order the capital letter sorts first.
    write_file(dir / "b.glb", "bb");
    write_file(dir / "A.glb", "a");
    write_file(dir / "a.glb", "aaa");
    write_file(dir / "sub/c.GLB", std::string(2048, 'c'));
    write_file(dir / "sub/deeper/d.Glb", "");
    // None of these may be listed. "glb" has no dot, "x.glbx" merely begins with the right ending,
    // and "sub/.glb" counts as a name without an extension under the std::filesystem rules.
    for (const char* other : {"notes.txt", "x.dae", "glb", "x.glbx", "sub/.glb"}) write_file(dir / other, "x");

    const std::vector<ModelEntry> entries = scan_models(dir.path);
    EXPECT_EQ(paths_of(entries),
              (std::vector<std::string>{"A.glb", "a.glb", "b.glb", "sub/c.GLB", "sub/deeper/d.Glb"}));
    EXPECT_EQ(entries[2].size, 2u);
    EXPECT_EQ(entries[3].size, 2048u);
    // A file of zero bytes is listed like any other, since the scan does not judge content.
    EXPECT_EQ(entries[4].size, 0u);
}

TEST(ModelBrowser, names_are_shown_lossily_and_with_forward_slashes) {
    TempDir dir;
    // The byte 0xff can't occur in UTF-8, so it is shown as the replacement character U+FFFD,
    // whose three bytes are EF BF BD. In the second name the backslash is part of a single file
    // name where the system allows that, and is shown as a slash.
    write_file(dir / "bad\xff name.glb", "x");
    write_file(dir / "win\\style.glb", "x");
    EXPECT_EQ(paths_of(scan_models(dir.path)),
              (std::vector<std::string>{"bad\xEF\xBF\xBD name.glb", "win/style.glb"}));
}

TEST(ModelBrowser, a_link_back_to_a_parent_folder_is_walked_once_and_never_loops) {
    TempDir dir;
    fs::create_directories(dir / "models/sub");
    fs::create_directories(dir / "elsewhere");
    write_file(dir / "models/top.glb", "x");
    write_file(dir / "models/sub/inner.glb", "x");
    write_file(dir / "elsewhere/far.glb", "x");
    fs::create_directory_symlink(dir / "models", dir / "models/sub/up");  // back to the top: a loop
    fs::create_directory_symlink(dir / "elsewhere", dir / "models/far");
    fs::create_directory_symlink(dir / "elsewhere", dir / "models/sub/far_again");
    // The name ends in .glb but the link leads nowhere, so it must not appear in the result and
    // must not stop the walk.
    fs::create_symlink(dir / "gone", dir / "models/dangling.glb");

    const std::vector<std::string> paths = paths_of(scan_models(dir.path / "models"));
    // Each real folder once, reached by whichever way the walk took first.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[2], "top.glb");
    EXPECT_TRUE(paths[1] == "sub/inner.glb") << paths[1];
    // The folder "elsewhere" can be reached through two links, and either may come first. Both
    // possible paths sort before "sub/inner.glb", so the far file is at index 0 in either case and
    // the other two positions are fixed.
    EXPECT_TRUE(paths[0] == "far/far.glb" || paths[0] == "sub/far_again/far.glb") << paths[0];
}

TEST(ModelBrowser, the_first_candidate_that_is_a_folder_wins_and_none_marks_the_folder_missing) {
    TempDir dir;
    fs::create_directories(dir / "second");
    fs::create_directories(dir / "third");
    // A plain file with a candidate's name does not count as a folder, so the search has to go on
    // to "second". "third" would be usable as well but comes too late.
    write_file(dir / "first", "a file, not a folder");
    write_file(dir / "second/one.glb", "x");
    write_file(dir / "third/two.glb", "x");

    ModelBrowser browser;
    browser.s = 2.0f;
    const std::vector<fs::path> candidates{dir / "missing", dir / "first", dir / "second", dir / "third"};
    rescan_models(browser, candidates);
    EXPECT_FALSE(browser.dir_missing);
    EXPECT_EQ(paths_of(browser.entries), std::vector<std::string>{"one.glb"});

    // One file is added and another removed, so the second scan must replace the old entries:
    // appending would leave "one.glb" in the list.
    write_file(dir / "second/added.glb", "x");
    fs::remove(dir / "second/one.glb");
    rescan_models(browser, candidates);
    EXPECT_EQ(paths_of(browser.entries), std::vector<std::string>{"added.glb"});
    EXPECT_EQ(browser.s, 2.0f) << "a rescan keeps the transform";

    const std::vector<fs::path> none{dir / "missing", dir / "first"};
    // Finding no folder also empties the list, so entries of the earlier scan do not linger.
    rescan_models(browser, none);
    EXPECT_TRUE(browser.dir_missing);
    EXPECT_TRUE(browser.entries.empty());

    fs::create_directories(dir / "empty");
    const std::vector<fs::path> empty{dir / "empty"};
    // A folder that exists but holds no models is not missing. The two cases differ only in
    // dir_missing, and the screen shows a different message for each.
    rescan_models(browser, empty);
    EXPECT_FALSE(browser.dir_missing);
    EXPECT_TRUE(browser.entries.empty());
}

TEST(ModelBrowser, the_models_folder_is_looked_for_beside_the_program_first) {
    const auto candidates = model_folder_candidates("/opt/game");
    // Nothing has to exist at these places. Paths are compared as written, so the ".." parts must
    // appear unresolved. The first two start from the program's folder and the last two from the
    // working directory.
    EXPECT_EQ(candidates[0], fs::path("/opt/game/assets/models"));
    EXPECT_EQ(candidates[1], fs::path("/opt/game/../../client/assets/models"));
    EXPECT_EQ(candidates[2], fs::path("client/assets/models"));
    EXPECT_EQ(candidates[3], fs::path("assets/models"));
}

}  // namespace
}  // namespace client
