/*
 * Parses filter text into directives and decides whether an event passes. parse_filter leaves at
 * most one directive per target, sorted longest first, and Filter::enabled relies on that order.
 */
#include "engine/log/filter.h"

#include <algorithm>

namespace engine::log {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Returns an int because LEVEL_OFF is not a Level.
std::optional<int> parse_threshold(std::string_view text) {
    if (auto l = parse_level(text)) return static_cast<int>(*l);
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "off") return LEVEL_OFF;
    return std::nullopt;
}

// "client" matches "client" and "client::net" but not "clients", since the rest must start with
// "::".
bool target_matches(std::string_view pattern, std::string_view target) {
    if (target.size() < pattern.size() || target.substr(0, pattern.size()) != pattern) return false;
    return target.size() == pattern.size() || target.substr(pattern.size()).starts_with("::");
}

}  // namespace

bool Filter::enabled(Level level, std::string_view target) const {
    const int l = static_cast<int>(level);
    for (const FilterDirective& d : directives) {
        // The first match decides, even when it refuses; shorter targets and the default are not
        // consulted.
        if (target_matches(d.target, target)) return l >= d.min_level;
    }
    return l >= default_level;
}

Filter parse_filter(std::string_view text, Level default_level) {
    Filter f;
    f.default_level = static_cast<int>(default_level);
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view entry = trim(text.substr(0, comma));
        // Moves past the entry before it is examined, so each continue below still makes progress.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (entry.empty()) continue;
        const auto eq = entry.find('=');
        if (eq == std::string_view::npos) {
            if (auto t = parse_threshold(entry)) {
                // The last bare level in the list wins over earlier ones and over the argument.
                f.default_level = *t;
            } else {
                // A bare target enables everything below it.
                std::erase_if(f.directives, [&](const FilterDirective& d) { return d.target == entry; });
                f.directives.push_back({std::string(entry), static_cast<int>(Level::Trace)});
            }
            continue;
        }
        const std::string_view target = trim(entry.substr(0, eq));
        const auto threshold = parse_threshold(trim(entry.substr(eq + 1)));
        if (target.empty() || !threshold) continue;
        // A later entry for the same target replaces the earlier one.
        std::erase_if(f.directives, [&](const FilterDirective& d) { return d.target == target; });
        f.directives.push_back({std::string(target), *threshold});
    }
    // Targets that match the same name are all prefixes of it, so the longer one is the more
    // specific: "client::net" comes before "client".
    std::stable_sort(
        f.directives.begin(), f.directives.end(),
        [](const FilterDirective& a, const FilterDirective& b) { return a.target.size() > b.target.size(); });
    return f;
}

}  // namespace engine::log
