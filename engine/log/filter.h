#pragma once
// Filter directives: a comma-separated list of `level` (the default) and `target=level` entries, e.g.
// "warn,client::net=debug,engine::render=off". A target matches itself and every module below it
// ("client" covers "client::net"); the longest matching target wins. Unreadable entries are skipped.
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/level.h"

namespace engine::log {

struct FilterDirective {
    std::string target;  // empty: the default
    int min_level;       // a Level, or LEVEL_OFF
};

inline constexpr int LEVEL_OFF = 5;

struct Filter {
    std::vector<FilterDirective> directives;  // most specific first
    int default_level = static_cast<int>(Level::Info);

    bool enabled(Level level, std::string_view target) const;
};

Filter parse_filter(std::string_view directives, Level default_level);

}  // namespace engine::log
