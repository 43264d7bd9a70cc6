/*
 * Converts log levels to labels and level names back to levels, ignoring case.
 */
#include "engine/log/level.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::log {

std::string_view level_label(Level level) {
    switch (level) {
        case Level::Trace:
            return "TRACE";
        case Level::Debug:
            return "DEBUG";
        case Level::Info:
            // The leading space pads the label to five characters, like the others.
            return " INFO";
        case Level::Warn:
            return " WARN";
        case Level::Error:
            return "ERROR";
    }
    // Reached only by a value outside the cases above, such as one made by a cast.
    return "?????";
}

std::optional<Level> parse_level(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for most negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "trace") return Level::Trace;
    if (lower == "debug") return Level::Debug;
    if (lower == "info") return Level::Info;
    if (lower == "warn" || lower == "warning") return Level::Warn;
    if (lower == "error") return Level::Error;
    // parse_filter relies on the empty result to tell a target from a level.
    return std::nullopt;
}

}  // namespace engine::log
