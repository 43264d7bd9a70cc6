/*
 * Checks the text of the profile report and the timing map that feeds part of it. The formatters
 * are pure: they pick, sort, shorten and cap their input. The span functions collect runs in a
 * shared map, and take_system_times() hands that map over and leaves it empty.
 */
#include "dev/profile_report.h"

#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dev/system_timing.h"

namespace client {
namespace {

using ::testing::ElementsAre;

TEST(ProfileReport, header_line) {
    EXPECT_EQ(profile_header(0.0, 0.0, {}),
              "[profile] 0 fps 0.00 ms | ents 0 cam 0 pl 0 dl 0 mesh 0 vis 0 text 0 uinode 0 anim 0");
    // Frame rate is rounded to a whole number and frame time to two decimals: 59.6 gives 60 and
    // 16.6666 gives 16.67.
    EXPECT_EQ(profile_header(59.6, 16.6666, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
              "[profile] 60 fps 16.67 ms | ents 1 cam 2 pl 3 dl 4 mesh 5 vis 6 text 7 uinode 8 anim 9");
}

TEST(ProfileReport, render_lines_keep_timings_largest_first_stable_and_at_most_eight) {
    // The name must end exactly in elapsed_cpu or elapsed_gpu, so "fps" and "elapsed_gpux" drop
    // out despite their large values. The two entries of 10.0 keep their input order.
    std::vector<std::pair<std::string, double>> m = {
        {"fps", 60.0},
        {"render/shadow/elapsed_cpu", 10.0},
        {"render/ui/elapsed_gpu", 250.4},
        {"render/x/elapsed_gpux", 999.0},
        {"render/a/elapsed_cpu", 10.0},
    };
    EXPECT_THAT(render_timing_lines(m), ElementsAre("[profile]          250 us  render/ui/elapsed_gpu",
                                                    "[profile]           10 us  render/shadow/elapsed_cpu",
                                                    "[profile]           10 us  render/a/elapsed_cpu"));
    std::vector<std::pair<std::string, double>> many;
    for (int i = 0; i < 12; ++i) many.emplace_back("p" + std::to_string(i) + "/elapsed_cpu", i);
    EXPECT_EQ(render_timing_lines(many).size(), 8u);
}

TEST(ProfileReport, system_lines) {
    SystemTimes t;
    // Totals are in seconds and printed as milliseconds: 0.25 becomes 250.0. Lines are ordered by
    // total time, not by run count, and the name is cut to what follows the last "::".
    t["client::net::net_poll_system"] = {0.25, 120};
    t["probe_span"] = {0.0001, 1};
    t["a::b::big"] = {1.5, 3};
    EXPECT_THAT(system_timing_lines(t), ElementsAre("[profile]    1500.0 ms total    3x big",
                                                    "[profile]     250.0 ms total  120x net_poll_system",
                                                    "[profile]       0.1 ms total    1x probe_span"));
    SystemTimes many;
    for (int i = 0; i < 20; ++i) many["s" + std::to_string(i)] = {double(i), 1};
    const auto lines = system_timing_lines(many);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_THAT(lines.front(), ::testing::EndsWith(" s19"));
}

TEST(SystemTiming, enter_exit_pairs_of_system_spans_add_runs) {
    // Drops whatever earlier tests left in the shared map.
    take_system_times();
    timing_span_created(1, "system", "client::dev::probe_span");
    timing_span_created(2, "other", "ignored");
    // Span 3 has no name and span 2 is of another kind, so neither may appear in the result.
    timing_span_created(3, "system_commands", "");
    timing_span_created(4, "system_commands", "x::flush");
    for (uint64_t id : {1u, 2u, 3u, 4u}) {
        timing_span_entered(id);
        timing_span_exited(id);
    }
    timing_span_entered(1);
    // Makes sure the measured time is above zero even on a coarse clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    timing_span_exited(1);
    timing_span_exited(1);  // left without being entered: not measured
    timing_span_closed(1);
    timing_span_entered(1);  // closed: forgotten
    timing_span_exited(1);

    const SystemTimes times = take_system_times();
    ASSERT_EQ(times.size(), 2u);
    // One run from the loop and one from the pair around the sleep.
    EXPECT_EQ(times.at("client::dev::probe_span").runs, 2u);
    EXPECT_GT(times.at("client::dev::probe_span").total_secs, 0.0);
    EXPECT_EQ(times.at("x::flush").runs, 1u);
    EXPECT_TRUE(take_system_times().empty()) << "each report takes the map";
}

}  // namespace
}  // namespace client
