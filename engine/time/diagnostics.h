#pragma once
// Measurements with a short history, looked up by path ("fps", "frame_time", "render/shadow/elapsed_cpu").
// The store keeps paths in the order they were first added.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class App;

struct Diagnostic {
    std::string path;
    std::size_t max_history = 120;
    double smoothing = 2.0 / 121.0;
    std::deque<double> history;  // oldest first
    std::optional<double> ema;

    void add(double value);
    std::optional<double> latest() const;
    // Mean of the history; nothing while it is empty.
    std::optional<double> average() const;
    std::optional<double> smoothed() const { return ema; }
};

struct DiagnosticsStore {
    std::vector<Diagnostic> entries;

    Diagnostic* find(std::string_view path);
    const Diagnostic* find(std::string_view path) const;
    // Adds a measurement, creating the path with the default history and smoothing when new.
    void add(std::string_view path, double value);
};

inline constexpr std::string_view DIAG_FPS = "fps";
inline constexpr std::string_view DIAG_FRAME_TIME = "frame_time";  // milliseconds

// Records "fps" and "frame_time" from Time every frame (after the first).
void frame_time_diagnostics_plugin(App& app);

}  // namespace engine
