#pragma once
// Frame time. `Time` is updated first thing in every frame by time_plugin: `delta` is the time since the
// previous frame (0 in the first), `elapsed` the sum of all deltas. Tests make time deterministic by
// inserting ManualTimeStep, which replaces the measured delta.
#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/ecs/system_param.h"

namespace engine {

class App;

using Instant = std::chrono::steady_clock::time_point;

// The monotonic clock.
inline Instant now() {
    return std::chrono::steady_clock::now();
}
// Wall clock: seconds since 1970-01-01 UTC.
std::int64_t unix_time_secs();

struct Time {
    float delta = 0;     // seconds
    double elapsed = 0;  // seconds
    std::uint64_t frame_count = 0;
    Instant last_update{};  // the instant of the latest update; none before the first
    bool started = false;
};

struct ManualTimeStep {
    double seconds = 1.0 / 60.0;
};

// Advances `time` to `at`, or by exactly `step` seconds when given.
void advance_time(Time& time, Instant at, const ManualTimeStep* step);

// The system behind time_plugin (Schedule::First); order after it to see this frame's time there.
void update_time(ResMut<Time> time, std::optional<Res<ManualTimeStep>> step);

// Adds Time and its update.
void time_plugin(App& app);

}  // namespace engine
