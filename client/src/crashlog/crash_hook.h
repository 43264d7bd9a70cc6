#pragma once
// The process-wide crash hook. Fatal signals, uncaught exceptions and `panic` all end here, on the thread
// that crashed. Everything on this path is safe inside a signal handler: it neither allocates nor locks,
// so a crash inside the allocator or while a lock is held still gets reported.

#include <optional>
#include <source_location>
#include <string_view>

#include "crashlog/fixed_text.h"

namespace client::crashlog {

// What is known about a crash: where it was raised and its message, if it has one.
struct CrashInfo {
    std::string_view location;  // "file:line:column", or a description such as "signal SIGSEGV (11)"
    std::optional<std::string_view> message;
};

// Appends "panicked at " + location, then ":" + line feed + message when there is one.
void describe(const CrashInfo& info, FixedText& out);

// Runs on the crashing thread, once per process: a second crash on another thread waits for the first
// to end the process, and a crash inside the hook ends it at once.
using CrashHook = void (*)(const CrashInfo&);

// The hook now installed. Initially the default one, which writes `describe` to the standard error.
CrashHook take_crash_hook();
void set_crash_hook(CrashHook hook);

// Routes fatal signals and uncaught exceptions through the hook, and gives the calling thread an
// alternate signal stack. Idempotent.
void route_fatal_errors_to_hook();

// Stops the program: runs the hook, then aborts.
[[noreturn]] void panic(std::string_view message,
                        std::source_location where = std::source_location::current());

}  // namespace client::crashlog
