/*
 * Funnels fatal signals, std::terminate and panic into one replaceable hook and then ends the
 * process. Each entry point builds a CrashInfo, formatting into a buffer on its own stack, and
 * calls run_hook, which lets a single thread through by claiming crashing_thread. Afterwards
 * on_terminate and panic abort through die, while the signal handler raises its signal again. The
 * views in a CrashInfo can point into those stack buffers, so a hook may use them only during the
 * call.
 */
#include "crashlog/crash_hook.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <mutex>

#include <unistd.h>

#include "crashlog/backtrace.h"
#include "crashlog/log_file.h"
#include "engine/app/signal_stack.h"

namespace client::crashlog {
namespace {

void default_hook(const CrashInfo& info) {
    char storage[4096];
    FixedText text(storage);
    describe(info, text);
    text.append("\n");
    write_all(STDERR_FILENO, text.view());
}

std::atomic<CrashHook> current_hook{default_hook};

// The thread that crashed first; 0 while none has.
std::atomic<pid_t> crashing_thread{0};

// SIGABRT gets its default action back first, so that abort ends the process directly and not by
// way of on_fatal_signal.
[[noreturn]] void die() {
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void run_hook(const CrashInfo& info) {
    const pid_t self = ::gettid();
    pid_t first = 0;
    // On failure the exchange puts the holder's id into `first`, which tells a crash inside the
    // hook from one on another thread. The claim is not given back.
    if (!crashing_thread.compare_exchange_strong(first, self)) {
        if (first == self) return;  // the hook itself crashed: end now
        // Another thread is reporting its crash and will end the process.
        for (;;) ::pause();
    }
    // With a null hook the crash goes unreported, but the callers still end the process.
    if (const CrashHook hook = current_hook.load()) hook(info);
}

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

const char* signal_name(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "unknown signal";
    }
}

void on_fatal_signal(int sig) {
    char storage[64];
    FixedText location(storage);
    location.append("signal ")
        .append(signal_name(sig))
        .append(" (")
        .append_decimal(static_cast<unsigned>(sig))
        .append(")");
    run_hook(CrashInfo{location.view(), std::nullopt});
    // Re-raise with the default action so the process ends the way the signal meant.
    std::signal(sig, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one is delivered when the handler
    // returns.
    std::raise(sig);
}

void on_terminate() {
    char storage[4096];
    FixedText message(storage);
    message.append("terminate called without an active exception");
    if (auto ex = std::current_exception()) {
        message.truncate(0);
        // Rethrowing is how the exception's type is found out; its text is copied into the buffer,
        // so the message does not depend on the exception object.
        try {
            std::rethrow_exception(ex);
        } catch (const std::exception& e) {
            message.append("uncaught exception: ").append(e.what());
        } catch (...) {
            message.append("uncaught exception of unknown type");
        }
    }
    run_hook(CrashInfo{"std::terminate", message.view()});
    die();
}

}  // namespace

void describe(const CrashInfo& info, FixedText& out) {
    out.append("panicked at ").append(info.location);
    if (info.message) out.append(":\n").append(*info.message);
}

// The hook stays installed; a caller that wants to chain must store this result before setting its
// own.
CrashHook take_crash_hook() {
    return current_hook.load();
}

void set_crash_hook(CrashHook hook) {
    current_hook.store(hook);
}

void route_fatal_errors_to_hook() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Static, so that the alternate stack outlasts this call. SA_ONSTACK below makes the
        // handler run on it, which lets a stack overflow on this thread be reported.
        static const engine::SignalStack main_signal_stack;
        // The first backtrace loads what the unwinder needs; better now than inside a handler.
        warm_up_backtrace();
        for (int sig : FATAL_SIGNALS) {
            struct sigaction sa {};
            sa.sa_handler = on_fatal_signal;
            sigemptyset(&sa.sa_mask);
            sa.sa_flags = SA_ONSTACK;
            sigaction(sig, &sa, nullptr);
        }
        std::set_terminate(on_terminate);
    });
}

void panic(std::string_view message, std::source_location where) {
    char storage[1024];
    FixedText location(storage);
    location.append(where.file_name())
        .append(":")
        .append_decimal(where.line())
        .append(":")
        .append_decimal(where.column());
    run_hook(CrashInfo{location.view(), message});
    die();
}

}  // namespace client::crashlog
