#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace client::crashlog {

// Creates this run's log file, prunes old ones and installs the crash hook. Gives the file's path, or
// nothing when no folder could hold it (then nothing else happens either).
std::optional<std::filesystem::path> init();

// Appends the text and a line feed to the log file; does nothing without one.
void banner(std::string_view text);

// Hands the log file to the log output once; later calls, or a run without a file, give nothing.
std::optional<int> take_layer_file();

// --- steps of init, open for tests ---

// Puts an open log file in place: one handle for the log output and a duplicate for banner and crashes.
void adopt_log_file(int fd);
// Wraps the current crash hook: "\n===== PANIC =====\n{description}\n===== BACKTRACE =====\n{backtrace}\n"
// goes to the log file first, then the previous hook runs.
void install_panic_hook();

}  // namespace client::crashlog
