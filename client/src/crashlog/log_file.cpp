/*
 * Names, creates and prunes the log files and provides the write loop shared with the crash code.
 * Base folders are tried in order, and the first where both the logs folder and the file can be
 * made wins; the descriptor then belongs to the caller. Pruning sorts by name alone, which puts
 * older files first because the stamp runs from year to second in fixed-width fields.
 */
#include "crashlog/log_file.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "utf8/utf8.h"

namespace client::crashlog {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view LOG_PREFIX = "vezezodovad_";
constexpr std::string_view LOG_SUFFIX = ".log";
}  // namespace

std::string log_stamp(const std::tm& t, bool utc) {
    // std::tm counts years from 1900 and months from 0, so 124 and 0 print as 2024 and 01.
    return fmt::format("{:04}-{:02}-{:02}_{:02}-{:02}-{:02}{}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                       t.tm_hour, t.tm_min, t.tm_sec, utc ? "Z" : "");
}

std::string log_stamp_now() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // When the local time cannot be worked out, UTC is used and marked with a Z.
    if (::localtime_r(&now, &t) != nullptr) return log_stamp(t, false);
    ::gmtime_r(&now, &t);
    return log_stamp(t, true);
}

std::string log_file_name(std::string_view stamp) {
    return fmt::format("{}{}{}", LOG_PREFIX, stamp, LOG_SUFFIX);
}

bool is_log_file_name(std::string_view name) {
    return utf8::is_valid(name) && utf8::length(name) >= 12 && name.starts_with(LOG_PREFIX) &&
           name.ends_with(LOG_SUFFIX);
}

fs::path executable_folder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty path makes log_base_folders leave this base out.
    if (ec || !exe.has_parent_path()) return {};
    return exe.parent_path();
}

std::vector<fs::path> log_base_folders() {
    std::vector<fs::path> bases;
    if (auto exe = executable_folder(); !exe.empty()) bases.push_back(exe);
    std::error_code ec;
    if (auto cwd = fs::current_path(ec); !ec) bases.push_back(cwd);
    // Needs no lookup, so the list has an entry even when both lookups above fail.
    bases.emplace_back(".");
    return bases;
}

std::optional<OpenedLog> create_log_file(const std::vector<fs::path>& bases, std::string_view stamp) {
    for (const auto& base : bases) {
        const fs::path folder = base / "logs";
        std::error_code ec;
        // A folder that already exists is no error, so `ec` is set only when the folder cannot be
        // had.
        fs::create_directories(folder, ec);
        if (ec) continue;
        // Two starts in the same second share a name; the later one starts the file afresh.
        fs::path path = folder / log_file_name(stamp);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) continue;
        return OpenedLog{std::move(path), fd};
    }
    return std::nullopt;
}

void prune_logs(const fs::path& folder, size_t keep) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    std::vector<fs::path> logs;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (is_log_file_name(it->path().filename().native())) logs.push_back(it->path());
    }
    // Besides ending early, this keeps the unsigned subtraction below from wrapping around.
    if (logs.size() <= keep) return;
    std::stable_sort(logs.begin(), logs.end());
    // unlink, not remove: an entry that is a folder stays and still counts, as intended.
    for (size_t i = 0; i < logs.size() - keep; ++i) ::unlink(logs[i].c_str());
}

void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        // A write may take only part of the text, so the loop offers the rest again; an error ends
        // it without a report.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace client::crashlog
