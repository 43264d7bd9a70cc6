#pragma once
// Structured logging on top of spdlog: levelled events with a target (module path) and fields, spans with
// fields, and a process-wide set of outputs. The console is one output; more can be added as callbacks or
// as spdlog sinks (which receive finished text lines). Everything here may be called from any thread.
//
//   log::info("client::net", "connected to {}", addr);
//   log::event(log::Level::Warn, "client::net", "frame dropped", {log::field("bytes", n)});
//   log::Span span(log::Level::Info, "client::dev", "probe_span");
//   { auto entered = span.enter(); ... }   // events logged here carry the span
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/log/field.h"
#include "engine/log/level.h"

namespace spdlog::sinks {
class sink;
}

namespace engine::log {

struct SpanRecord {
    std::uint64_t id = 0;
    Level level = Level::Info;
    std::string target;
    std::string name;
    std::vector<Field> fields;
};

struct Event {
    Level level = Level::Info;
    std::string_view target;
    // "message" first when the event has one, then the other fields in the order given.
    std::span<const Field> fields;
    std::chrono::system_clock::time_point time;
};

// The spans entered on the calling thread, outermost first.
using SpanStack = std::span<const SpanRecord* const>;

// One output. Any member may be empty. A sink gets each event as one finished line in the log-file text
// format (its own pattern is set to "%v"); the callbacks get the raw event and span notifications.
struct LogOutput {
    std::shared_ptr<spdlog::sinks::sink> sink;
    std::function<void(const Event&, SpanStack)> on_event;
    std::function<void(const SpanRecord&)> on_new_span;
    std::function<void(std::uint64_t span_id)> on_enter;
    std::function<void(std::uint64_t span_id)> on_exit;
    std::function<void(std::uint64_t span_id)> on_close;
};

struct LogSettings {
    Level level = Level::Info;
    // Directives (see filter.h) applied on top of `level`.
    std::string filter;
    // When this environment variable is set and not empty, its directives replace `level` and `filter`.
    std::string env_var;
    bool console = true;
    std::vector<LogOutput> outputs;
};

// Replaces the process-wide configuration. Before the first call, events at Info and above go to the console.
void install(LogSettings settings);

bool enabled(Level level, std::string_view target);
// `fields` follow the message.
void event(Level level, std::string_view target, std::string_view message, std::vector<Field> fields = {});

template <class... Args>
void log(Level level, std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    if (!enabled(level, target)) return;
    event(level, target, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void trace(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    log(Level::Trace, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void debug(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    log(Level::Debug, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void info(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    log(Level::Info, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void warn(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    log(Level::Warn, target, format, std::forward<Args>(args)...);
}
template <class... Args>
void error(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    log(Level::Error, target, format, std::forward<Args>(args)...);
}

class SpanGuard;

// A named span. Outputs hear of its creation here, of every enter and exit, and of its close when the
// Span is destroyed. A span that the filter rejects is inert. It may be entered on any thread, also
// several times; the Span must outlive its guards.
class Span {
  public:
    Span() = default;
    Span(Level level, std::string_view target, std::string_view name, std::vector<Field> fields = {});
    Span(Span&& o) noexcept : record_(std::move(o.record_)) {}
    Span& operator=(Span&& o) noexcept;
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;
    ~Span();

    [[nodiscard]] SpanGuard enter() const;
    bool is_enabled() const { return record_ != nullptr; }
    const SpanRecord* record() const { return record_.get(); }

  private:
    void close();
    std::unique_ptr<SpanRecord> record_;
};

class SpanGuard {
  public:
    explicit SpanGuard(const SpanRecord* record);
    SpanGuard(SpanGuard&& o) noexcept : record_(std::exchange(o.record_, nullptr)) {}
    SpanGuard(const SpanGuard&) = delete;
    SpanGuard& operator=(const SpanGuard&) = delete;
    SpanGuard& operator=(SpanGuard&&) = delete;
    ~SpanGuard();

  private:
    const SpanRecord* record_;
};

// The spans entered on this thread, outermost first.
SpanStack current_spans();

}  // namespace engine::log
