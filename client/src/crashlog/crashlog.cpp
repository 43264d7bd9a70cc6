#include "crashlog/crashlog.h"

#include <chrono>
#include <mutex>
#include <string>
#include <utility>

#include <unistd.h>

#include <fmt/format.h>

#include "crashlog/crash_hook.h"
#include "crashlog/log_file.h"

namespace client::crashlog {
namespace {

// Both hold the same open file: PANIC_LOG a duplicate handle for the banner and crash texts, LAYER_FILE
// the handle for the log output. -1 means none.
struct PanicLog {
    std::timed_mutex lock;
    int fd = -1;
};
PanicLog& panic_log() {
    static PanicLog log;
    return log;
}
struct LayerFile {
    std::mutex lock;
    int fd = -1;
};
LayerFile& layer_file() {
    static LayerFile file;
    return file;
}

// A crashing thread may hold the lock already; waiting a bounded time keeps the hook from hanging.
void write_panic_log(std::string_view text, std::chrono::milliseconds patience) {
    auto& log = panic_log();
    if (!log.lock.try_lock_for(patience)) return;
    if (log.fd >= 0) write_all(log.fd, text);
    log.lock.unlock();
}

}  // namespace

std::string crash_text(std::string_view description, std::string_view backtrace) {
    return fmt::format("\n===== PANIC =====\n{}\n===== BACKTRACE =====\n{}\n", description, backtrace);
}

void adopt_log_file(int fd) {
    const int dup_fd = ::dup(fd);
    if (dup_fd >= 0) {
        auto& log = panic_log();
        std::lock_guard guard(log.lock);
        if (log.fd >= 0) ::close(log.fd);
        log.fd = dup_fd;
    }
    auto& layer = layer_file();
    std::lock_guard guard(layer.lock);
    if (layer.fd >= 0) ::close(layer.fd);
    layer.fd = fd;
}

void install_panic_hook() {
    CrashHook previous = take_crash_hook();
    set_crash_hook([previous = std::move(previous)](const CrashInfo& info) {
        // Built before taking the lock so that the lock is held only for the write.
        const std::string text = crash_text(describe(info), capture_backtrace());
        write_panic_log(text, std::chrono::seconds(2));
        if (previous) previous(info);
    });
    route_fatal_errors_to_hook();
}

std::optional<std::filesystem::path> init() {
    auto opened = create_log_file(log_base_folders(), log_stamp_now());
    if (!opened) return std::nullopt;
    adopt_log_file(opened->fd);
    prune_logs(opened->path.parent_path());
    install_panic_hook();
    return opened->path;
}

void banner(std::string_view text) {
    std::string line(text);
    line += '\n';
    write_panic_log(line, std::chrono::hours(1));
}

std::optional<int> take_layer_file() {
    auto& layer = layer_file();
    std::lock_guard guard(layer.lock);
    if (layer.fd < 0) return std::nullopt;
    return std::exchange(layer.fd, -1);
}

}  // namespace client::crashlog
