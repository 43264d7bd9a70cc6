#pragma once
// The log-file line: UTC time with microseconds and "Z", the five-character level, the enclosing spans
// (name, fields in braces, colon), the target and the fields, e.g.
//   2026-12-16T11:21:00.123456Z  INFO system{name="probe_span"}: client::dev: hello count=3
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace engine::log {

// Without the trailing line feed.
std::string format_line(const Event& event, SpanStack spans);
std::string format_utc_time(std::chrono::system_clock::time_point time);

// An output that hands each finished line (with its line feed) to `write`.
LogOutput text_output(std::function<void(std::string_view line)> write);

}  // namespace engine::log
