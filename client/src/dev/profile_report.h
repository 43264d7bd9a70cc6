#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace client {

inline constexpr float PROFILE_PERIOD_SECS = 2.0f;
inline constexpr size_t MAX_RENDER_LINES = 8;
inline constexpr size_t MAX_SYSTEM_LINES = 15;

struct ProfileCounts {
    size_t entities = 0;
    size_t cameras = 0;
    size_t point_lights = 0;
    size_t directional_lights = 0;
    size_t meshes = 0;
    size_t visible = 0;
    size_t texts = 0;
    size_t ui_nodes = 0;
    size_t animation_players = 0;
};

// Total seconds and number of runs of one system since the last report.
struct SystemTime {
    double total_secs = 0.0;
    uint64_t runs = 0;
};
using SystemTimes = std::map<std::string, SystemTime>;

std::string profile_header(double fps, double frame_ms, const ProfileCounts& counts);

// From (diagnostic path, average) pairs: the render timings, largest first, at most 8 lines.
std::vector<std::string> render_timing_lines(const std::vector<std::pair<std::string, double>>& measurements);

// The part after the last "::", or the whole name.
std::string_view short_system_name(std::string_view name);

// The systems by total time, largest first, at most 15 lines.
std::vector<std::string> system_timing_lines(const SystemTimes& times);

}  // namespace client
