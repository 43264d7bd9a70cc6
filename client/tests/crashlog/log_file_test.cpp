/*
 * Checks the naming, creation and pruning of log files, using temporary folders. The date in a
 * name is written so that alphabetical order is also order in time, and pruning is expected to
 * judge age by the name.
 */
#include "crashlog/log_file.h"

#include <algorithm>

#include <fmt/format.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/temp_dir.h"

namespace client::crashlog {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

// The folder iterator gives no particular order, so the names are sorted to make the result
// comparable.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The day is padded to two digits to keep name order and day order the same: 02 sorts before 10,
// while a bare 2 would not.
std::string old_log(int i) {
    return fmt::format("vezezodovad_2026-01-{:02}_10-00-00.log", i);
}

TEST(LogFile, stamp_is_local_form_or_utc_with_z) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 11 is December.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 6;
    t.tm_hour = 1;
    t.tm_min = 2;
    t.tm_sec = 3;
    EXPECT_EQ(log_stamp(t, false), "2026-12-06_01-02-03");
    EXPECT_EQ(log_file_name(log_stamp(t, true)), "vezezodovad_2026-12-06_01-02-03Z.log");
}

TEST(LogFile, name_pattern) {
    // Whatever stands between the prefix and ".log" is free and may be empty, but case matters and
    // the name must end there. The last name holds a byte that cannot occur in UTF-8.
    const std::pair<const char*, bool> cases[] = {
        {"vezezodovad_2026-12-16_11-21-00.log", true},
        {"vezezodovad_2026-12-16_11-21-00Z.log", true},
        {"vezezodovad_.log", true},
        {"vezezodovad_anything.log", true},
        {"vezezodovad.txt", false},
        {"notes.txt", false},
        {"other_2026.log", false},
        {"vezezodovad_x.log.bak", false},
        {"Vezezodovad_x.log", false},
        {"vezezodovad_\xFF.log", false},
    };
    for (auto [name, expected] : cases) EXPECT_EQ(is_log_file_name(name), expected) << name;
}

TEST(LogFile, pruning_keeps_the_newest_25_and_ignores_other_names) {
    TempDir dir;
    for (int i = 1; i <= 30; ++i) write_file(dir / old_log(i), "x");
    for (const char* other : {"notes.txt", "vezezodovad.txt", "other_2026.log"}) write_file(dir / other, "x");
    const auto opened = create_log_file({dir.path}, "2026-12-16_11-21-00");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->path, dir / "logs" / "vezezodovad_2026-12-16_11-21-00.log");

    // The log folder is "logs" under the base; prune that one.
    for (int i = 1; i <= 30; ++i) fs::rename(dir / old_log(i), dir / "logs" / old_log(i));
    for (const char* other : {"notes.txt", "vezezodovad.txt", "other_2026.log"})
        fs::rename(dir / other, dir / "logs" / other);
    prune_logs(dir / "logs");

    const auto left = entries(dir / "logs");
    // There are 31 log names: 30 old ones and the one just created, which is the newest. The 25
    // kept are that one and days 7 to 30, and the three other names make 28.
    EXPECT_EQ(left.size(), 28u);
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(fs::exists(dir / "logs" / old_log(i))) << i;
    for (int i = 7; i <= 30; ++i) EXPECT_TRUE(fs::exists(dir / "logs" / old_log(i))) << i;
    EXPECT_TRUE(fs::exists(opened->path));
    for (const char* other : {"notes.txt", "vezezodovad.txt", "other_2026.log"})
        EXPECT_TRUE(fs::exists(dir / "logs" / other)) << other;
    ::close(opened->fd);
}

TEST(LogFile, a_folder_named_like_a_log_counts_but_survives_deletion) {
    TempDir dir;
    // This is the oldest of 26 matching names, so with 25 allowed it is the one due to go. It
    // stays, and no file is deleted in its place.
    fs::create_directories(dir / "vezezodovad_2000-01-01_00-00-00.log");
    for (int i = 1; i <= 25; ++i) write_file(dir / old_log(i), "x");
    prune_logs(dir.path);
    EXPECT_EQ(entries(dir.path).size(), 26u);
    EXPECT_TRUE(fs::is_directory(dir / "vezezodovad_2000-01-01_00-00-00.log"));
}

// The names differ first where one has "." and the other "Z", and "." is the smaller byte. The UTC
// name therefore counts as newer and is kept, although its file was written first.
TEST(LogFile, same_second_utc_name_sorts_after_local_name) {
    TempDir dir;
    write_file(dir / "vezezodovad_2026-01-01_10-00-00Z.log", "x");
    write_file(dir / "vezezodovad_2026-01-01_10-00-00.log", "x");
    prune_logs(dir.path, 1);
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"vezezodovad_2026-01-01_10-00-00Z.log"});
}

TEST(LogFile, creation_falls_back_to_the_next_base_folder) {
    TempDir dir;
    // A plain file at this path makes it impossible to create a "logs" folder below it.
    write_file(dir / "blocked", "a file where a folder should be");
    // The second base does not exist yet either, so creating the log has to make both it and its
    // "logs" folder.
    const auto opened = create_log_file({dir / "blocked", dir / "second"}, "S");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->path, dir / "second" / "logs" / "vezezodovad_S.log");
    ::close(opened->fd);
    // With no further base to try, the result is empty.
    EXPECT_FALSE(create_log_file({dir / "blocked"}, "S"));
}

TEST(LogFile, base_folders_end_with_dot_and_start_with_the_program_folder) {
    const auto bases = log_base_folders();
    // At least two entries, so that the first and the last checked below are different ones.
    ASSERT_GE(bases.size(), 2u);
    EXPECT_EQ(bases.front(), executable_folder());
    EXPECT_EQ(bases.back(), fs::path("."));
}

}  // namespace
}  // namespace client::crashlog
