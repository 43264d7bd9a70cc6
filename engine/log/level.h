#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::log {

enum class Level : std::uint8_t { Trace, Debug, Info, Warn, Error };

// "TRACE", "DEBUG", " INFO", " WARN", "ERROR": five characters, as log lines show them.
std::string_view level_label(Level level);
// Parses "trace" … "error" (any letter case; "warning" too).
std::optional<Level> parse_level(std::string_view text);

}  // namespace engine::log
