/*
 * Checks the clock and the diagnostics with chosen inputs, so the results can be worked out
 * exactly. The app test replaces measured time by a fixed step, the next one hands its own
 * instants to advance_time, and the last feeds plain numbers into a Diagnostic.
 */
#include "engine/time/time.h"

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/time/diagnostics.h"

namespace engine {
namespace {

TEST(Time, manual_steps_drive_delta_elapsed_and_frame_diagnostics) {
    App app;
    app.add_plugins(time_plugin, frame_time_diagnostics_plugin);
    app.insert_resource(ManualTimeStep{0.02});
    float seen_delta = -1;
    app.add_systems(Schedule::Update, [&seen_delta](Res<Time> t) { seen_delta = t->delta; });
    app.update();
    EXPECT_EQ(seen_delta, 0.0f);  // the first frame has no previous one
    const DiagnosticsStore& store = app.world().resource<DiagnosticsStore>();
    EXPECT_EQ(store.find(DIAG_FPS), nullptr);
    // Goes past the history cap of 120. The first frame added no time, so elapsed is 200 * 0.02 =
    // 4 s; a step of 0.02 s is 50 frames per second and 20 ms per frame.
    for (int i = 0; i < 200; ++i) app.update();
    EXPECT_FLOAT_EQ(seen_delta, 0.02f);
    EXPECT_NEAR(app.world().resource<Time>().elapsed, 200 * 0.02, 1e-9);
    const Diagnostic* fps = store.find(DIAG_FPS);
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->history.size(), 120u);
    EXPECT_NEAR(fps->average().value_or(0), 50.0, 1e-3);
    EXPECT_NEAR(store.find(DIAG_FRAME_TIME)->smoothed().value_or(0), 20.0, 1e-3);
}

TEST(Time, measured_delta_follows_the_clock) {
    Time t;
    const Instant start = now();
    // The first call has no earlier instant to measure from: it sets the starting point and adds
    // no time, yet it counts as a frame.
    advance_time(t, start, nullptr);
    advance_time(t, start + std::chrono::milliseconds(250), nullptr);
    EXPECT_FLOAT_EQ(t.delta, 0.25f);
    EXPECT_DOUBLE_EQ(t.elapsed, 0.25);
    EXPECT_EQ(t.frame_count, 2u);
    EXPECT_GT(unix_time_secs(), 1'700'000'000);
}

TEST(Diagnostics, history_is_capped_and_averaged_with_smoothing) {
    Diagnostic d;
    d.path = "x";
    EXPECT_FALSE(d.average().has_value());
    // Of 130 values the oldest 10 drop out, leaving 11 to 130 with an average of 70.5.
    for (int i = 1; i <= 130; ++i) d.add(i);
    EXPECT_EQ(d.history.size(), 120u);
    EXPECT_EQ(d.history.front(), 11.0);
    EXPECT_DOUBLE_EQ(d.average().value_or(0), (11.0 + 130.0) / 2);
    EXPECT_EQ(d.latest().value_or(0), 130.0);
    Diagnostic e;
    e.add(0);
    e.add(121);
    EXPECT_DOUBLE_EQ(e.smoothed().value_or(-1), 2.0);  // 0 + (121 - 0) * 2/121

    DiagnosticsStore store;
    store.add("b", 1);
    store.add("a", 1);
    // A path that is already known extends its entry, so three adds give two entries.
    store.add("b", 2);
    ASSERT_EQ(store.entries.size(), 2u);
    EXPECT_EQ(store.entries[0].path, "b");  // first-added order
}

}  // namespace
}  // namespace engine
