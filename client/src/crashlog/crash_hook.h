#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string>

namespace client::crashlog {

// What is known about a crash: where it was raised and its message, if it has one.
struct CrashInfo {
    std::string location;  // "file:line:column", or a description such as "signal SIGSEGV"
    std::optional<std::string> message;
};

// "panicked at " + location, then ":" + line feed + message when there is one.
std::string describe(const CrashInfo& info);

using CrashHook = std::function<void(const CrashInfo&)>;

// The hook run on the crashing thread. Initially the default one, which prints `describe` to stderr.
CrashHook take_crash_hook();
void set_crash_hook(CrashHook hook);

// Routes fatal signals and uncaught exceptions through the hook. Idempotent.
void route_fatal_errors_to_hook();

// Stops the program: runs the hook, then aborts.
[[noreturn]] void panic(std::string message, std::source_location where = std::source_location::current());

// A backtrace of the calling thread, frames numbered from the innermost, with function names.
std::string capture_backtrace();

}  // namespace client::crashlog
