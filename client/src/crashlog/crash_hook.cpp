#include "crashlog/crash_hook.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <sstream>
#include <vector>

#include <fmt/format.h>
#include <backward.hpp>

namespace client::crashlog {
namespace {

void default_hook(const CrashInfo& info) {
    std::string text = describe(info);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::mutex& hook_mutex() {
    static std::mutex m;
    return m;
}
CrashHook& current_hook() {
    static CrashHook hook = default_hook;
    return hook;
}

// Set by the first crash so that a second one (the abort that ends it, a crash inside the hook, another
// thread) does not run the hook again.
std::atomic<bool> crashing{false};

[[noreturn]] void die() {
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void run_hook(const CrashInfo& info) {
    if (crashing.exchange(true)) return;
    CrashHook hook;
    {
        std::lock_guard lock(hook_mutex());
        hook = current_hook();
    }
    if (hook) hook(info);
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
    run_hook(CrashInfo{fmt::format("signal {} ({})", signal_name(sig), sig), std::nullopt});
    // Re-raise with the default action so the process ends the way the signal meant.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void on_terminate() {
    std::string message = "terminate called without an active exception";
    if (auto ex = std::current_exception()) {
        try {
            std::rethrow_exception(ex);
        } catch (const std::exception& e) {
            message = fmt::format("uncaught exception: {}", e.what());
        } catch (...) {
            message = "uncaught exception of unknown type";
        }
    }
    run_hook(CrashInfo{"std::terminate", std::move(message)});
    die();
}

}  // namespace

std::string describe(const CrashInfo& info) {
    std::string text = "panicked at " + info.location;
    if (info.message) text += ":\n" + *info.message;
    return text;
}

CrashHook take_crash_hook() {
    std::lock_guard lock(hook_mutex());
    return current_hook();
}

void set_crash_hook(CrashHook hook) {
    std::lock_guard lock(hook_mutex());
    current_hook() = std::move(hook);
}

void route_fatal_errors_to_hook() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A separate stack lets the hook run after a stack overflow.
        static std::vector<char> alt_stack(1 << 20);
        stack_t ss{};
        ss.ss_sp = alt_stack.data();
        ss.ss_size = alt_stack.size();
        sigaltstack(&ss, nullptr);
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

void panic(std::string message, std::source_location where) {
    run_hook(CrashInfo{fmt::format("{}:{}:{}", where.file_name(), where.line(), where.column()),
                       std::move(message)});
    die();
}

std::string capture_backtrace() {
    backward::StackTrace trace;
    trace.load_here(64);
    backward::Printer printer;
    printer.object = false;
    printer.address = true;
    printer.snippet = false;
    printer.color_mode = backward::ColorMode::never;
    std::ostringstream out;
    printer.print(trace, out);
    return out.str();
}

}  // namespace client::crashlog
