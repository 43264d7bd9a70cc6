#pragma once
// The messages logged at or above a level, through an extra output of an app's log; the log goes back to
// its defaults when this goes.
#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/log/log.h"

namespace client::testing {

struct LogLines {
    engine::log::Level at_least = engine::log::Level::Error;
    std::mutex mutex;
    std::vector<std::string> lines;

    explicit LogLines(engine::log::Level level = engine::log::Level::Error) : at_least(level) {}
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    ~LogLines() { engine::log::install(engine::log::LogSettings{}); }

    engine::log::LogOutput output() {
        engine::log::LogOutput capture;
        capture.on_event = [this](const engine::log::Event& e, engine::log::SpanStack) {
            if (e.level < at_least || e.fields.empty()) return;
            const auto* message = std::get_if<std::string>(&e.fields[0].value);
            if (!message) return;
            std::lock_guard lock(mutex);
            lines.push_back(*message);
        };
        return capture;
    }
    // How many lines hold `part`.
    std::size_t count(std::string_view part) {
        std::lock_guard lock(mutex);
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
};

}  // namespace client::testing
