/*
 * Adds up how long named spans stay entered. Creation stores a span's name under its id, entering
 * stores the start time, exiting adds the elapsed time to the total for that name, and closing
 * forgets the id. Ids that creation filtered out are ignored by the later calls. take_system_times
 * hands over the totals and starts afresh.
 */
#include "dev/system_timing.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace client {
namespace {

using Clock = std::chrono::steady_clock;

struct SpanData {
    std::string name;
    // Empty while the span is not entered.
    std::optional<Clock::time_point> entered;
};

struct Spans {
    std::mutex lock;
    std::unordered_map<uint64_t, SpanData> by_id;
};
Spans& spans() {
    static Spans s;
    return s;
}

struct Times {
    std::mutex lock;
    SystemTimes by_name;
};
Times& system_times() {
    static Times t;
    return t;
}

}  // namespace

void timing_span_created(uint64_t id, const std::string& span_name, const std::string& name_field) {
    if (span_name != "system" && span_name != "system_commands") return;
    if (name_field.empty()) return;
    auto& s = spans();
    std::lock_guard guard(s.lock);
    s.by_id[id] = SpanData{name_field, std::nullopt};
}

void timing_span_entered(uint64_t id) {
    auto& s = spans();
    std::lock_guard guard(s.lock);
    if (auto it = s.by_id.find(id); it != s.by_id.end()) it->second.entered = Clock::now();
}

void timing_span_exited(uint64_t id) {
    std::string name;
    Clock::time_point entered;
    {
        auto& s = spans();
        std::lock_guard guard(s.lock);
        auto it = s.by_id.find(id);
        if (it == s.by_id.end() || !it->second.entered) return;
        // Clearing the start makes a second exit without a new entry count nothing, while a span
        // that is entered again adds another run.
        entered = *std::exchange(it->second.entered, std::nullopt);
        // Copied, because once the lock is released another thread may close the span and erase
        // its entry.
        name = it->second.name;
    }
    const double secs = std::chrono::duration<double>(Clock::now() - entered).count();
    auto& t = system_times();
    std::lock_guard guard(t.lock);
    auto& row = t.by_name[name];
    row.total_secs += secs;
    row.runs += 1;
}

void timing_span_closed(uint64_t id) {
    auto& s = spans();
    std::lock_guard guard(s.lock);
    s.by_id.erase(id);
}

SystemTimes take_system_times() {
    auto& t = system_times();
    std::lock_guard guard(t.lock);
    // Swapped under the lock, so a run finishing at the same time lands in either this report or
    // the next, not in both.
    return std::exchange(t.by_name, {});
}

}  // namespace client
