#include "engine/ecs/tick.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Tick, newer_compares_ages_across_wraparound) {
    struct Case {
        Tick stamp, last_run, this_run;
        bool newer;
    };
    const Case cases[] = {
        {5, 4, 10, true},
        {4, 4, 10, false},  // written in the system's own previous run
        {3, 4, 10, false},
        {10, 4, 10, true},
        {2, 0xFFFFFFF0u, 20, true},  // the counter wrapped between the runs
        {0xFFFFFFF8u, 0xFFFFFFF0u, 20, true},
        {0xFFFFFFE0u, 0xFFFFFFF0u, 20, false},
    };
    for (const Case& c : cases) EXPECT_EQ(tick_is_newer(c.stamp, c.last_run, c.this_run), c.newer) << c.stamp;
}

TEST(Tick, clamping_keeps_old_stamps_old) {
    const Tick now = 100;
    const Tick ancient = now - MAX_TICK_AGE - 50;
    const Tick clamped = clamp_tick(ancient, now);
    EXPECT_EQ(clamped, static_cast<Tick>(now - MAX_TICK_AGE));
    EXPECT_EQ(clamp_tick(90, now), 90u);
    // After far more ticks, the unclamped stamp would look new again; the clamped one does not.
    const Tick later = now + (Tick{1} << 31) + 1000;
    const Tick last_run = later - 10;
    EXPECT_FALSE(tick_is_newer(clamp_tick(clamped, later), last_run, later));
}

}  // namespace
}  // namespace engine
