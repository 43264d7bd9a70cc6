#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client::crashlog {

inline constexpr size_t KEPT_LOG_FILES = 25;

// Date and time as year-month-day_hour-minute-second; "Z" is appended when the time is UTC because the
// local offset was unknown.
std::string log_stamp(const std::tm& time, bool utc);
// The stamp of this moment: local time when the offset is known, otherwise UTC with Z.
std::string log_stamp_now();
std::string log_file_name(std::string_view stamp);
bool is_log_file_name(std::string_view name);

// The folder that holds the running program, or empty when it cannot be found.
std::filesystem::path executable_folder();
// Where the "logs" folder may go, best first: the program's folder, the working folder, ".".
std::vector<std::filesystem::path> log_base_folders();

struct OpenedLog {
    std::filesystem::path path;
    int fd = -1;
};
// Creates "logs" under the first base folder that allows it and a fresh log file inside.
std::optional<OpenedLog> create_log_file(const std::vector<std::filesystem::path>& bases,
                                         std::string_view stamp);

// Deletes the oldest entries named like log files so that at most `keep` remain; failures are ignored.
void prune_logs(const std::filesystem::path& folder, size_t keep = KEPT_LOG_FILES);

// Writes all of `text` to `fd`, stopping silently at the first failed write.
void write_all(int fd, std::string_view text);

}  // namespace client::crashlog
