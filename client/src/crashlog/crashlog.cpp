#include "crashlog/crashlog.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "crashlog/backtrace.h"
#include "crashlog/crash_hook.h"
#include "crashlog/fixed_text.h"
#include "crashlog/log_file.h"

namespace client::crashlog {
namespace {

// Both refer to the same open file: PANIC_LOG a duplicate handle for the banner and crash texts,
// LAYER_FILE the handle for the log output. -1 means none. The lock orders the ordinary writers and the
// replacing of the handle; the crash path reads the handle without it, so that a crash while the lock is
// held (by a stalled write, or by the crashing thread itself) still gets written.
struct PanicLog {
    std::mutex lock;
    std::atomic<int> fd{-1};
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

std::atomic<CrashHook> previous_hook{nullptr};

// Room for the crash text: the message and a backtrace of long names. Only the first crash uses it.
char g_crash_text[256 * 1024];

void panic_hook(const CrashInfo& info) {
    FixedText text(g_crash_text);
    text.append("\n===== PANIC =====\n");
    describe(info, text);
    text.append("\n===== BACKTRACE =====\n");
    append_backtrace(text);
    text.append("\n");
    // One write keeps the text in one piece next to the banner and log lines.
    if (const int fd = panic_log().fd.load(); fd >= 0) write_all(fd, text.view());
    if (const CrashHook previous = previous_hook.load()) previous(info);
}

}  // namespace

void adopt_log_file(int fd) {
    const int dup_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (dup_fd >= 0) {
        auto& log = panic_log();
        std::lock_guard guard(log.lock);
        if (const int old = log.fd.exchange(dup_fd); old >= 0) ::close(old);
    }
    auto& layer = layer_file();
    std::lock_guard guard(layer.lock);
    if (layer.fd >= 0) ::close(layer.fd);
    layer.fd = fd;
}

void install_panic_hook() {
    if (const CrashHook previous = take_crash_hook(); previous != panic_hook) {
        previous_hook.store(previous);
        set_crash_hook(panic_hook);
    }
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
    auto& log = panic_log();
    std::lock_guard guard(log.lock);
    if (const int fd = log.fd.load(); fd >= 0) write_all(fd, line);
}

std::optional<int> take_layer_file() {
    auto& layer = layer_file();
    std::lock_guard guard(layer.lock);
    if (layer.fd < 0) return std::nullopt;
    return std::exchange(layer.fd, -1);
}

}  // namespace client::crashlog
