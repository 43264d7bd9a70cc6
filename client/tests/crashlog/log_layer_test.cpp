/*
 * Checks that two environment variables decide whether system timing is requested, and that a
 * layer built over an adopted file writes events to that file and passes span activity on to the
 * timing map. The order matters in the second test: the variables are set and the descriptor is
 * adopted before log_layer() builds the layer, and a second call yields nothing.
 */
#include "crashlog/log_layer.h"

#include <fcntl.h>
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "crashlog/crashlog.h"
#include "dev/system_timing.h"

namespace client::crashlog {
namespace {

// Sets or unsets environment variables for one test and restores them afterwards.
struct EnvGuard {
    // An empty optional means the variable was unset, which is different from set to an empty
    // string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvGuard() {
        // Newest first, so a name set twice ends with its oldest saved value.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }
};

TEST(LogLayer, timing_layer_follows_the_profile_switches) {
    struct Case {
        const char* profile;
        const char* sys_timing;
        bool expected;
    };
    // Even an empty profile value turns timing on. Of the second values tried with a profile set,
    // just "0" turns it off, while "00" and "false" do not. The byte \xFF behaves like an unset
    // profile but leaves timing on as the second value.
    const Case cases[] = {
        {nullptr, nullptr, false}, {"", nullptr, true}, {"1", "0", false},        {"", "00", true},
        {"", "false", true},       {"", "\xFF", true},  {"\xFF", nullptr, false},
    };
    for (const auto& c : cases) {
        EnvGuard env;
        env.set("QUORVIK_PROFILE", c.profile);
        env.set("QUORVIK_SYS_TIMING", c.sys_timing);
        EXPECT_EQ(system_timing_requested(), c.expected)
            << (c.profile ? c.profile : "unset") << " / " << (c.sys_timing ? c.sys_timing : "unset");
    }
}

TEST(LogLayer, log_lines_go_to_the_file_and_spans_feed_the_timings) {
    EnvGuard env;
    env.set("QUORVIK_PROFILE", "");
    env.set("QUORVIK_SYS_TIMING", nullptr);
    testing::TempDir dir;
    const auto path = dir / "run.log";
    adopt_log_file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    auto layer = log_layer();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(log_layer()) << "the file is handed over once";
    ASSERT_TRUE(layer->on_event);
    ASSERT_TRUE(layer->on_new_span);

    // Empties the shared map, so the single run expected below comes from span 42.
    take_system_times();
    engine::log::SpanRecord span{42,
                                 engine::log::Level::Info,
                                 "engine",
                                 "system",
                                 {engine::log::field("name", "client::net_poll_system")}};
    layer->on_new_span(span);
    layer->on_enter(42);
    layer->on_exit(42);
    layer->on_close(42);
    EXPECT_EQ(take_system_times().at("client::net_poll_system").runs, 1u);

    const engine::log::Field fields[] = {engine::log::field("message", "hello")};
    layer->on_event(engine::log::Event{engine::log::Level::Info, "client::dev", fields, {}}, {});
    EXPECT_THAT(testing::read_file(path), ::testing::EndsWith(" INFO client::dev: hello\n"));
}

}  // namespace
}  // namespace client::crashlog
