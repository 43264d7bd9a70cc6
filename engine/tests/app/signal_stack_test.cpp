/*
 * Checks that a SignalStack object puts an alternate signal stack in place for its thread and
 * restores the earlier one when it goes out of scope. A second test lets a thread use up its own
 * stack and looks at how the process ends: through the handler's exit code, or killed by SIGSEGV.
 */
#include "engine/app/signal_stack.h"

#include <csignal>
#include <optional>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

stack_t current_signal_stack() {
    stack_t s{};
    ::sigaltstack(nullptr, &s);
    return s;
}

TEST(SignalStack, is_in_place_while_it_lives_and_the_previous_one_comes_back) {
    const stack_t before = current_signal_stack();
    {
        const SignalStack signal_stack;
        const stack_t during = current_signal_stack();
        EXPECT_EQ(during.ss_flags & SS_DISABLE, 0);
        EXPECT_EQ(during.ss_size, SignalStack::SIZE);
    }
    const stack_t after = current_signal_stack();
    EXPECT_EQ(after.ss_sp, before.ss_sp);
    EXPECT_EQ(after.ss_flags, before.ss_flags);
}

[[gnu::noinline]] int recurse(int depth) {
    // The volatile array makes each call really use 1 KiB, and reading it after the inner call
    // keeps the recursion from becoming a loop.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == 0) return frame[0];
    return recurse(depth - 1) + frame[0];
}

void on_overflow(int) {
    // Only write and _exit are called, as both are allowed inside a signal handler. Code 3 is what
    // the death test expects.
    constexpr char MESSAGE[] = "handled after the overflow\n";
    [[maybe_unused]] const auto written = ::write(2, MESSAGE, sizeof(MESSAGE) - 1);
    ::_exit(3);
}

// A thread that overflows its stack: a handler can run only on the thread's alternate stack.
void overflow_in_a_thread(bool with_signal_stack) {
    struct sigaction sa {};
    sa.sa_handler = on_overflow;
    sa.sa_flags = SA_ONSTACK;
    ::sigaction(SIGSEGV, &sa, nullptr);
    std::thread([with_signal_stack] {
        std::optional<SignalStack> signal_stack;
        if (with_signal_stack) {
            signal_stack.emplace();
        } else {
            // Also none that a sanitizer runtime gives every thread.
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
        // Volatile hides the depth from the optimizer. 2^30 frames of 1 KiB would need 1 TiB, so
        // the stack ends long before the recursion does.
        static volatile int depth = 1 << 30;
        recurse(depth);
    }).join();
}

TEST(SignalStackDeathTest, a_thread_with_one_survives_its_stack_overflow_long_enough_to_report) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(overflow_in_a_thread(true), ::testing::ExitedWithCode(3), "handled after the overflow");
    EXPECT_EXIT(overflow_in_a_thread(false), ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
}  // namespace engine
