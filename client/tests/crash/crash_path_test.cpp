#include "crashlog/crashlog.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <new>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "common/temp_dir.h"
#include "crashlog/crash_hook.h"

// This test program replaces the plain forms of new and delete (the aligned ones stay the library's, as a
// pair) so that it can forbid allocating: while forbidden, an allocation ends the process with code 42.
// The crash path must not allocate, since a crash inside the allocator would leave it locked.
namespace {

volatile bool g_forbid_allocation = false;

void* allocate(std::size_t size) {
    if (g_forbid_allocation) {
        constexpr char MESSAGE[] = "allocation during the crash\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, MESSAGE, sizeof(MESSAGE) - 1);
        ::_exit(42);
    }
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_or_throw(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate_or_throw(size);
}
void* operator new[](std::size_t size) {
    return allocate_or_throw(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
// Not inlined: the compiler would take the pairing of new and free for a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace client::crashlog {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::TempDir;

// Death-test children run the test body again in a fresh process; they find the folder of the test
// process that started them in the environment.
std::filesystem::path crash_file(const char* name) {
    static constexpr char VARIABLE[] = "VO_CLIENT_CRASH_TEST_FOLDER";
    if (const char* inherited = std::getenv(VARIABLE)) return std::filesystem::path(inherited) / name;
    static const TempDir folder;
    ::setenv(VARIABLE, folder.path.c_str(), 1);
    return folder / name;
}

void write_log_to(const std::filesystem::path& path) {
    adopt_log_file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
}

// A hang fails the test instead of stalling the suite.
void limit_time() {
    ::alarm(60);
}

[[gnu::noinline]] void crash_inside_named_function() {
    panic("crash test");
}

[[gnu::noinline]] void fault_inside_named_function() {
    std::raise(SIGSEGV);
    asm volatile("");  // not a tail call, so the frame stays
}

TEST(CrashLogDeathTest, a_crash_writes_panic_and_backtrace_then_the_default_output) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto path = crash_file("panic.log");
    EXPECT_DEATH(
        {
            limit_time();
            write_log_to(path);
            install_panic_hook();
            crash_inside_named_function();
        },
        "panicked at .*crash_path_test.cpp:[0-9]+:[0-9]+:\ncrash test");
    const std::string text = testing::read_file(path);
    EXPECT_THAT(text, StartsWith("\n===== PANIC =====\npanicked at "));
    EXPECT_THAT(text, HasSubstr("crash_path_test.cpp"));
    EXPECT_THAT(text, HasSubstr(":\ncrash test\n===== BACKTRACE =====\n#0"));
    EXPECT_THAT(text, HasSubstr("crash_inside_named_function"));
    EXPECT_THAT(text, ::testing::EndsWith("\n\n"));
}

TEST(CrashLogDeathTest, fatal_signals_and_uncaught_exceptions_reach_the_log) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto path = crash_file("signal.log");
    EXPECT_EXIT(
        {
            limit_time();
            write_log_to(path);
            install_panic_hook();
            fault_inside_named_function();
        },
        ::testing::KilledBySignal(SIGSEGV), "panicked at signal SIGSEGV");
    EXPECT_THAT(testing::read_file(path), HasSubstr("===== PANIC =====\npanicked at signal SIGSEGV (11)\n"));
    EXPECT_THAT(testing::read_file(path), HasSubstr("fault_inside_named_function"));

    EXPECT_DEATH(
        {
            limit_time();
            write_log_to(path);
            install_panic_hook();
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        "uncaught exception: boom");
    EXPECT_THAT(testing::read_file(path),
                HasSubstr("panicked at std::terminate:\nuncaught exception: boom\n"));
}

// --- crashes where a careless crash path would hang or write nothing ---

// How many threads of process `pid` wait inside write().
int threads_writing(pid_t pid) {
    int count = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(fmt::format("/proc/{}/task", pid), ec))
        if (testing::read_file(task.path() / "syscall").starts_with("1 ")) ++count;
    return count;
}

void wait_for_writers(pid_t pid, int writers) {
    for (int i = 0; i < 2000 && threads_writing(pid) < writers; ++i) ::usleep(10'000);
}

// The log file is a pipe that a banner on another thread has filled: that thread holds the log lock,
// stalled in its write, all through the crash. A separate process empties the pipe into `path` only
// once the crashing thread is writing too (or after 20 s), so the crash text has to get through while the
// lock is held.
void stall_the_log_lock(const std::filesystem::path& path) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    if (::fork() == 0) {
        ::close(pipe_fds[1]);
        wait_for_writers(::getppid(), 2);
        const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char chunk[4096];
        for (ssize_t n; (n = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;) {
            [[maybe_unused]] const auto written = ::write(out, chunk, static_cast<size_t>(n));
        }
        ::_exit(0);
    }
    ::close(pipe_fds[0]);
    adopt_log_file(pipe_fds[1]);
    ::fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);
    while (::write(pipe_fds[1], "x", 1) == 1) {
    }
    ::fcntl(pipe_fds[1], F_SETFL, 0);
    std::thread([] { banner("stalled"); }).detach();
    wait_for_writers(::getpid(), 1);
}

// Another thread takes the standard error's stream lock and never gives it back.
void hold_the_stderr_stream(const std::filesystem::path& path) {
    write_log_to(path);
    std::thread([] {
        ::flockfile(stderr);
        for (;;) ::pause();
    }).detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void forbid_allocation(const std::filesystem::path& path) {
    write_log_to(path);
    g_forbid_allocation = true;
}

TEST(CrashLogDeathTest, a_crash_is_written_and_ends_the_process_whatever_locks_are_held) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*arrange)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"the log lock is held by a stalled write", stall_the_log_lock},
        {"the standard error stream is locked", hold_the_stderr_stream},
        {"the allocator must not be used", forbid_allocation},
    };
    for (const Case& c : cases) {
        const auto path = crash_file("locked.log");
        std::filesystem::remove(path);
        EXPECT_EXIT(
            {
                limit_time();
                install_panic_hook();
                c.arrange(path);
                fault_inside_named_function();
            },
            ::testing::KilledBySignal(SIGSEGV), "panicked at signal SIGSEGV")
            << c.name;
        // The pipe's reader may still be copying when the crashed process is gone, and in a pipe the
        // stalled banner may land anywhere in the crash text. (Death-test children pass here too, with
        // no file.)
        std::string text;
        for (int i = 0; i < 100 && std::filesystem::exists(path); ++i) {
            text = testing::read_file(path);
            if (const auto at = text.find("stalled\n"); at != std::string::npos) text.erase(at, 8);
            if (text.ends_with("\n\n")) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_THAT(text,
                    HasSubstr("===== PANIC =====\npanicked at signal SIGSEGV (11)\n===== BACKTRACE =====\n"))
            << c.name;
        EXPECT_THAT(text, HasSubstr("fault_inside_named_function")) << c.name;
    }
}

}  // namespace
}  // namespace client::crashlog
