/*
 * Paces frames by sleeping away what is left of the time budget; the end time of the previous run
 * is the only state kept between calls.
 */
#include "app/frame_limiter.h"

#include <algorithm>
#include <thread>

namespace client {

std::chrono::nanoseconds frame_target(uint32_t frame_limit) {
    // The clamp avoids dividing by zero; a limit of 60 gives 16,666,666 ns, with the fraction cut
    // off.
    const double secs = 1.0 / static_cast<double>(std::max<uint32_t>(frame_limit, 1));
    return std::chrono::nanoseconds(static_cast<int64_t>(secs * 1e9));
}

void frame_limiter(engine::Res<Options> options,
                   engine::Local<std::optional<std::chrono::steady_clock::time_point>> last_finished) {
    const auto target = frame_target(options->frame_limit);
    // The first run has no earlier end to measure from, so it only records the time.
    if (*last_finished) {
        const auto elapsed = std::chrono::steady_clock::now() - **last_finished;
        if (elapsed < target) std::this_thread::sleep_for(target - elapsed);
    }
    *last_finished = std::chrono::steady_clock::now();
}

}  // namespace client
