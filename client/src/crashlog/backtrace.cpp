#include "crashlog/backtrace.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <unwind.h>

#include "crashlog/frame_names.h"

namespace client::crashlog {
namespace {

constexpr std::size_t MAX_FRAMES = 64;
// Names a large program's frames well within this; a helper that takes longer is given up on.
constexpr int NAMING_PATIENCE_MS = 10'000;
// Set, with the crashed process's id, in the environment of the run that names its frames.
constexpr char NAMING_VARIABLE[] = "VO_CRASH_FRAMES_OF";

struct Frames {
    std::array<std::uintptr_t, MAX_FRAMES> addresses{};
    std::size_t count = 0;
};

_Unwind_Reason_Code collect_frame(_Unwind_Context* context, void* arg) {
    auto& frames = *static_cast<Frames*>(arg);
    if (frames.count == frames.addresses.size()) return _URC_END_OF_STACK;
    int before_instruction = 0;
    std::uintptr_t ip = _Unwind_GetIPInfo(context, &before_instruction);
    if (ip == 0) return _URC_END_OF_STACK;
    // A return address lies after its call; step back into the call so that the line is the call's.
    if (before_instruction == 0) --ip;
    frames.addresses[frames.count++] = ip;
    return _URC_NO_REASON;
}

[[gnu::noinline]] Frames capture_frames() {
    Frames frames;
    _Unwind_Backtrace(collect_frame, &frames);
    // The first frame is this function.
    if (frames.count > 0) {
        std::memmove(frames.addresses.data(), frames.addresses.data() + 1,
                     (frames.count - 1) * sizeof(std::uintptr_t));
        --frames.count;
    }
    return frames;
}

void append_raw_frames(const Frames& frames, FixedText& out) {
    for (std::size_t i = 0; i < frames.count; ++i)
        out.append("#").append_decimal(i).append("  ").append_hex(frames.addresses[i], 16).append("\n");
}

long milliseconds_now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000 + t.tv_nsec / 1'000'000;
}

// Copies what the helper writes into `out` until it closes its end or time runs out; gives whether it
// closed in time.
bool read_until_closed(int fd, FixedText& out) {
    const long deadline = milliseconds_now() + NAMING_PATIENCE_MS;
    char chunk[4096];
    for (;;) {
        const long left = deadline - milliseconds_now();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        out.append({chunk, static_cast<std::size_t>(n)});
    }
}

// Storage for the helper's command line and environment. Only the first crashing thread gets here.
char g_argument_text[MAX_FRAMES * 24 + 64];
char* g_arguments[MAX_FRAMES + 2];
char g_variable_text[64];
constexpr std::size_t MAX_INHERITED_VARIABLES = 1024;
char* g_environment[MAX_INHERITED_VARIABLES + 2];

// Starts this program afresh to name the frames and appends its answer; gives false, appending nothing,
// when that fails or takes too long.
bool append_named_frames(const Frames& frames, FixedText& out) {
    FixedText arguments(g_argument_text);
    std::size_t offsets[MAX_FRAMES + 1];
    static constexpr std::string_view PROGRAM_NAME = "crash-frame-names";
    offsets[0] = arguments.size();
    arguments.append(PROGRAM_NAME).append({"", 1});
    for (std::size_t i = 0; i < frames.count; ++i) {
        offsets[i + 1] = arguments.size();
        arguments.append_hex(frames.addresses[i]).append({"", 1});
    }
    for (std::size_t i = 0; i <= frames.count; ++i) g_arguments[i] = g_argument_text + offsets[i];
    g_arguments[frames.count + 1] = nullptr;

    FixedText variable(g_variable_text);
    variable.append(NAMING_VARIABLE)
        .append("=")
        .append_decimal(static_cast<std::uint64_t>(::getpid()))
        .append({"", 1});
    std::size_t n = 0;
    g_environment[n++] = g_variable_text;
    for (char** e = environ; e != nullptr && *e != nullptr && n <= MAX_INHERITED_VARIABLES; ++e)
        g_environment[n++] = *e;
    g_environment[n] = nullptr;

    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
    // _Fork runs no fork handlers and takes no allocator lock, unlike fork.
    const pid_t child = ::_Fork();
    if (child == 0) {
        ::dup2(pipe_fds[1], STDOUT_FILENO);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve("/proc/self/exe", g_arguments, g_environment);
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    if (child < 0) {
        ::close(pipe_fds[0]);
        return false;
    }
    const std::size_t start = out.size();
    const bool closed = read_until_closed(pipe_fds[0], out);
    ::close(pipe_fds[0]);
    if (!closed) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool named = closed && WIFEXITED(status) && WEXITSTATUS(status) == 0 && out.size() > start;
    if (!named) out.truncate(start);
    return named;
}

// The run started by append_named_frames: glibc hands constructors the program's arguments. It answers
// before main and ends, so nothing of the program itself starts.
[[gnu::constructor]] void answer_frame_naming_request(int argc, char** argv, char**) {
    const char* pid_text = std::getenv(NAMING_VARIABLE);
    if (pid_text == nullptr) return;
    std::vector<std::uintptr_t> addresses;
    for (int i = 1; i < argc; ++i) addresses.push_back(std::strtoull(argv[i], nullptr, 16));
    write_frame_names(static_cast<pid_t>(std::atol(pid_text)), addresses, STDOUT_FILENO);
    ::_exit(0);
}

}  // namespace

void append_backtrace(FixedText& out) {
    const Frames frames = capture_frames();
    if (!append_named_frames(frames, out)) append_raw_frames(frames, out);
}

void warm_up_backtrace() {
    capture_frames();
}

}  // namespace client::crashlog
