#pragma once

#include <chrono>
#include <optional>

#include "engine/app/app.h"
#include "state/options.h"

namespace client {

// The shortest frame `frame_limit` allows; 0 counts as 1 frame per second.
std::chrono::nanoseconds frame_target(uint32_t frame_limit);

// End of frame: sleeps so that every frame lasts at least the target, measured from the end of one run
// to the end of the next.
void frame_limiter(engine::Res<Options> options,
                   engine::Local<std::optional<std::chrono::steady_clock::time_point>> last_finished);

}  // namespace client
