#include "crashlog/crashlog.h"

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "crashlog/crash_hook.h"

namespace client::crashlog {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::TempDir;

TEST(CrashLog, describe_follows_the_standard_crash_form) {
    EXPECT_EQ(describe({"src/main.cpp:10:5", std::string("crash test")}),
              "panicked at src/main.cpp:10:5:\ncrash test");
    EXPECT_EQ(describe({"signal SIGSEGV (11)", std::nullopt}), "panicked at signal SIGSEGV (11)");
    EXPECT_EQ(crash_text("D", "B"), "\n===== PANIC =====\nD\n===== BACKTRACE =====\nB\n");
}

TEST(CrashLog, banner_and_crash_text_share_the_file_with_the_log_output) {
    TempDir dir;
    const auto path = dir / "run.log";
    adopt_log_file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    banner("first\nsecond");
    const auto layer_fd = take_layer_file();
    ASSERT_TRUE(layer_fd);
    EXPECT_FALSE(take_layer_file()) << "handed over only once";
    ASSERT_EQ(::write(*layer_fd, "log line\n", 9), 9);
    banner("third");
    ::close(*layer_fd);
    EXPECT_EQ(testing::read_file(path), "first\nsecond\nlog line\nthird\n");
}

[[gnu::noinline]] void crash_inside_named_function() {
    panic("crash test");
}

// Death-test children re-run the test body, so the file they write needs a name both processes agree on.
std::filesystem::path crash_file(const char* name) {
    auto path = std::filesystem::temp_directory_path() / (std::string("vo_client_") + name + ".log");
    std::filesystem::remove(path);
    return path;
}

TEST(CrashLogDeathTest, a_crash_writes_panic_and_backtrace_then_the_default_output) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto path = crash_file("panic_test");
    EXPECT_DEATH(
        {
            adopt_log_file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
            install_panic_hook();
            crash_inside_named_function();
        },
        "panicked at .*crashlog_test.cpp:[0-9]+:[0-9]+:\ncrash test");
    const std::string text = testing::read_file(path);
    EXPECT_THAT(text, StartsWith("\n===== PANIC =====\npanicked at "));
    EXPECT_THAT(text, HasSubstr("crashlog_test.cpp"));
    EXPECT_THAT(text, HasSubstr(":\ncrash test\n===== BACKTRACE =====\n"));
    EXPECT_THAT(text, HasSubstr("crash_inside_named_function"));
    EXPECT_THAT(text, HasSubstr("#0"));
    std::filesystem::remove(path);
}

TEST(CrashLogDeathTest, fatal_signals_and_uncaught_exceptions_reach_the_log) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto path = crash_file("signal_test");
    EXPECT_DEATH(
        {
            adopt_log_file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
            install_panic_hook();
            std::raise(SIGSEGV);
        },
        "panicked at signal SIGSEGV");
    EXPECT_THAT(testing::read_file(path), HasSubstr("===== PANIC =====\npanicked at signal SIGSEGV (11)\n"));

    EXPECT_DEATH(
        {
            adopt_log_file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
            install_panic_hook();
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        "uncaught exception: boom");
    EXPECT_THAT(testing::read_file(path),
                HasSubstr("panicked at std::terminate:\nuncaught exception: boom\n"));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace client::crashlog
