#pragma once
// Change ticks. The world's tick advances once per system run; a value stamped with a tick is "changed" for
// a system when the stamp is newer than the system's previous run. Ticks wrap, so ages are compared rather
// than raw values, and stamps older than MAX_TICK_AGE are clamped now and then so they never look new again.
#include <cstdint>

namespace engine {

using Tick = std::uint32_t;

inline constexpr Tick MAX_TICK_AGE = Tick{1} << 30;
// How often (in ticks) old stamps are clamped.
inline constexpr Tick TICK_CHECK_INTERVAL = Tick{1} << 28;

constexpr bool tick_is_newer(Tick stamp, Tick last_run, Tick this_run) {
    return static_cast<Tick>(this_run - stamp) < static_cast<Tick>(this_run - last_run);
}

constexpr Tick clamp_tick(Tick stamp, Tick now) {
    return static_cast<Tick>(now - stamp) > MAX_TICK_AGE ? static_cast<Tick>(now - MAX_TICK_AGE) : stamp;
}

// The tick window a system sees: what changed after last_run, up to and including this_run.
struct SystemTicks {
    Tick last_run = 0;
    Tick this_run = 0;
};

}  // namespace engine
