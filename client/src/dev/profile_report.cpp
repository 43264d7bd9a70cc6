/*
 * Formats the profile report from plain numbers and keeps no state. Both timing lists are copied,
 * sorted by descending time and then cut to their maximum length, so the costliest entries are the
 * ones that remain.
 */
#include "dev/profile_report.h"

#include <algorithm>

#include <fmt/format.h>

namespace client {

std::string profile_header(double fps, double frame_ms, const ProfileCounts& c) {
    return fmt::format(
        "[profile] {:.0f} fps {:.2f} ms | ents {} cam {} pl {} dl {} mesh {} vis {} text {} uinode {} anim "
        "{}",
        fps, frame_ms, c.entities, c.cameras, c.point_lights, c.directional_lights, c.meshes, c.visible,
        c.texts, c.ui_nodes, c.animation_players);
}

std::vector<std::string> render_timing_lines(
    const std::vector<std::pair<std::string, double>>& measurements) {
    std::vector<std::pair<std::string, double>> timings;
    // Diagnostics of other kinds share the list, and the path's ending is what marks a render
    // timing.
    for (const auto& m : measurements)
        if (m.first.ends_with("/elapsed_gpu") || m.first.ends_with("/elapsed_cpu")) timings.push_back(m);
    // Stable, so equal averages keep their incoming order.
    std::stable_sort(timings.begin(), timings.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> lines;
    for (size_t i = 0; i < timings.size() && i < MAX_RENDER_LINES; ++i)
        lines.push_back(fmt::format("[profile]   {:10.0f} us  {}", timings[i].second, timings[i].first));
    return lines;
}

// "client::dev::profile_dump" becomes "profile_dump". The result is a view into the argument,
// whose text must outlive it.
std::string_view short_system_name(std::string_view name) {
    const size_t at = name.rfind("::");
    return at == std::string_view::npos ? name : name.substr(at + 2);
}

std::vector<std::string> system_timing_lines(const SystemTimes& times) {
    // The rows view the map's keys without copying them, which holds because times outlives this
    // function's use of them. The map is ordered by name, so systems with equal totals come out
    // alphabetically.
    std::vector<std::pair<std::string_view, SystemTime>> rows(times.begin(), times.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second.total_secs > b.second.total_secs; });
    std::vector<std::string> lines;
    // A total of 0.0125 seconds over 3 runs prints as 12.5 ms and 3x, padded into columns.
    for (size_t i = 0; i < rows.size() && i < MAX_SYSTEM_LINES; ++i)
        lines.push_back(fmt::format("[profile]   {:7.1f} ms total {:4}x {}",
                                    rows[i].second.total_secs * 1000.0, rows[i].second.runs,
                                    short_system_name(rows[i].first)));
    return lines;
}

}  // namespace client
