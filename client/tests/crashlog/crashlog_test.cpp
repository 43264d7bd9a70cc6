/*
 * Checks the wording of a crash report, and that banners and the log layer's own lines land in one
 * file in the order written.
 */
#include "crashlog/crashlog.h"

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "crashlog/crash_hook.h"

namespace client::crashlog {
namespace {

using testing::TempDir;

std::string describe_text(const CrashInfo& info) {
    char storage[256];
    FixedText text(storage);
    describe(info, text);
    return std::string(text.view());
}

TEST(CrashLog, describe_follows_the_standard_crash_form) {
    EXPECT_EQ(describe_text({"src/main.cpp:10:5", "crash test"}),
              "panicked at src/main.cpp:10:5:\ncrash test");
    // Without a message, the colon and line break after the place are left out too.
    EXPECT_EQ(describe_text({"signal SIGSEGV (11)", std::nullopt}), "panicked at signal SIGSEGV (11)");
}

TEST(CrashLog, banner_and_crash_text_share_the_file_with_the_log_output) {
    TempDir dir;
    const auto path = dir / "run.log";
    adopt_log_file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    banner("first\nsecond");
    const auto layer_fd = take_layer_file();
    ASSERT_TRUE(layer_fd);
    EXPECT_FALSE(take_layer_file()) << "handed over only once";
    // The file is opened without O_APPEND, so this line and the next banner follow each other only
    // if both descriptors share one file offset.
    ASSERT_EQ(::write(*layer_fd, "log line\n", 9), 9);
    banner("third");
    ::close(*layer_fd);
    EXPECT_EQ(testing::read_file(path), "first\nsecond\nlog line\nthird\n");
}

}  // namespace
}  // namespace client::crashlog
