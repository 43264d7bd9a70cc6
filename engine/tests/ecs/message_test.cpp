/*
 * Checks how messages travel from a MessageWriter to each MessageReader, both inside an App's
 * systems and on a bare Messages buffer with hand-held cursors. A reader's progress is its own
 * cursor, so readers do not consume messages from one another, and update() ages the buffer by one
 * frame. The last two tests use AppExit messages to end the app's loop.
 */
#include "engine/ecs/message.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/time/time.h"

namespace engine {
namespace {

struct Ping {
    int n = 0;
};

struct Seen {
    std::vector<int> early, late;
};

void read_early(MessageReader<Ping> pings, ResMut<Seen> seen) {
    for (const Ping& p : pings.read()) seen->early.push_back(p.n);
}
void read_late(MessageReader<Ping> pings, ResMut<Seen> seen) {
    for (const Ping& p : pings.read()) seen->late.push_back(p.n);
}
void write_ping(MessageWriter<Ping> out, Local<int> n) {
    // The Local keeps its value between frames, so the three updates write 1, 2 and 3.
    out.write(Ping{++*n});
}

TEST(Messages, each_reader_sees_each_message_once_even_when_it_runs_first) {
    App app;
    app.add_message<Ping>();
    app.init_resource<Seen>();
    // read_early runs before the writer and meets each message one frame later; after three frames
    // Ping 3 is still waiting for it.
    app.add_systems(Schedule::Update, chain(system<read_early>(), system<write_ping>(), system<read_late>()));
    for (int i = 0; i < 3; ++i) app.update();
    const Seen& s = app.world().resource<Seen>();
    EXPECT_EQ(s.late, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.early, (std::vector<int>{1, 2}));  // a frame behind, nothing lost or repeated
}

TEST(Messages, a_message_lives_two_frames) {
    Messages<Ping> q;
    std::uint64_t cursor = 0;
    q.write(Ping{1});
    q.update();  // end of the frame it was written in
    {
        // A separate cursor, so this look at Ping 1 does not advance the one used below.
        std::uint64_t fresh = 0;
        EXPECT_EQ(MessageReader<Ping>(q, fresh).len(), 1u);
    }
    q.write(Ping{2});
    q.update();  // end of the next frame: Ping 1 is gone
    MessageReader<Ping> reader(q, cursor);
    std::vector<int> got;
    for (const Ping& p : reader.read()) got.push_back(p.n);
    EXPECT_EQ(got, (std::vector<int>{2}));
    EXPECT_TRUE(reader.is_empty());
    q.update();
    q.write(Ping{3});
    // The cursor is already past Ping 2, so only Ping 3 counts.
    EXPECT_EQ(reader.len(), 1u);
    reader.clear();
    EXPECT_TRUE(reader.read().empty());
}

void quit_with_3(MessageWriter<AppExit> exit, Res<Time> time) {
    if (time->frame_count == 4) exit.write(AppExit::error(3));
}

TEST(Messages, app_exit_ends_the_loop_with_its_code) {
    App app;
    app.add_plugins(time_plugin);
    app.add_systems(Schedule::Update, system<quit_with_3>());
    EXPECT_FALSE(app.should_exit().has_value());
    const AppExit result = app.run();
    EXPECT_EQ(result.code, 3);
    EXPECT_EQ(app.world().resource<Time>().frame_count, 4u);
}

TEST(Messages, a_custom_runner_drives_the_frames) {
    App app;
    int frames = 0;
    app.add_systems(Schedule::Update, [](MessageWriter<AppExit> exit) { exit.write(AppExit::success()); });
    app.set_runner([&frames](App& a) {
        a.update();
        ++frames;
        // The fallback code 9 would fail the success check if the exit were not visible right
        // after the update.
        return a.should_exit().value_or(AppExit::error(9));
    });
    EXPECT_TRUE(app.run().is_success());
    EXPECT_EQ(frames, 1);
}

}  // namespace
}  // namespace engine
