/*
 * Moves Time forward once a frame, by the monotonic clock or by a fixed step.
 */
#include "engine/time/time.h"

#include "engine/app/app.h"

namespace engine {

std::int64_t unix_time_secs() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void advance_time(Time& time, Instant at, const ManualTimeStep* step) {
    double delta = 0;
    // The first update only sets the starting instant, so its delta is 0 even with a manual step.
    if (time.started && step != nullptr) {
        delta = step->seconds;
        // The instant follows the step and not the clock, so last_update stays in line with the
        // summed deltas.
        at = time.last_update +
             std::chrono::duration_cast<Instant::duration>(std::chrono::duration<double>(step->seconds));
    } else if (time.started) {
        delta = std::chrono::duration<double>(at - time.last_update).count();
    }
    time.delta = static_cast<float>(delta);
    time.elapsed += delta;
    time.last_update = at;
    time.started = true;
    ++time.frame_count;
}

void update_time(ResMut<Time> time, std::optional<Res<ManualTimeStep>> step) {
    advance_time(*time, now(), step ? &step->get() : nullptr);
}

void time_plugin(App& app) {
    app.init_resource<Time>();
    app.add_systems(Schedule::First, system<update_time>());
}

}  // namespace engine
