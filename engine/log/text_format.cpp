/*
 * Turns an event and its span stack into one line of log text. format_line writes the parts in
 * order, with append_fields serving both the span fields and the event fields, and text_output
 * wraps it in an on_event callback.
 */
#include "engine/log/text_format.h"

#include <ctime>

#include <fmt/chrono.h>

namespace engine::log {

namespace {

// Names starting with "log." are skipped before the separator is written, so they leave no stray
// space. A string "message" appears bare, without its name; one of another type falls through to
// the name=value form.
void append_fields(std::string& out, std::span<const Field> fields) {
    bool first = true;
    for (const Field& f : fields) {
        std::string_view name = f.name;
        if (name.starts_with("log.")) continue;
        if (name.starts_with("r#")) name.remove_prefix(2);
        if (!first) out.push_back(' ');
        first = false;
        if (name == "message") {
            if (const auto* text = std::get_if<std::string>(&f.value)) {
                out += *text;
                continue;
            }
        }
        out += name;
        out.push_back('=');
        out += debug_form(f.value);
    }
}

}  // namespace

std::string format_utc_time(std::chrono::system_clock::time_point time) {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
    auto secs = static_cast<std::time_t>(micros / 1'000'000);
    auto frac = micros % 1'000'000;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 microsecond gives
    // secs 0 and frac -1, then secs -1 and frac 999999, printed as 23:59:59.999999.
    if (frac < 0) {
        frac += 1'000'000;
        --secs;
    }
    std::tm tm{};
    if (gmtime_r(&secs, &tm) == nullptr) return "<unknown time>";
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:06}Z", tm, frac);
}

std::string format_line(const Event& event, SpanStack spans) {
    std::string out = format_utc_time(event.time);
    out.push_back(' ');
    out += level_label(event.level);
    out.push_back(' ');
    for (const SpanRecord* s : spans) {
        out += s->name;
        if (!s->fields.empty()) {
            out.push_back('{');
            append_fields(out, s->fields);
            out.push_back('}');
        }
        out.push_back(':');
    }
    if (!spans.empty()) out.push_back(' ');
    out += event.target;
    out += ": ";
    append_fields(out, event.fields);
    return out;
}

LogOutput text_output(std::function<void(std::string_view line)> write) {
    LogOutput out;
    out.on_event = [write = std::move(write)](const Event& e, SpanStack spans) {
        std::string line = format_line(e, spans);
        line.push_back('\n');
        write(line);
    };
    return out;
}

}  // namespace engine::log
