/*
 * Tests the log from filter parsing and line formatting up to its use by threads, systems and
 * objects destroyed at exit. The fixture installs settings whose output writes into a Capture,
 * which stores finished lines and a note for each span notification. Tests then log through the
 * global functions and compare what was captured. Because the log is shared by the whole process,
 * TearDown installs default settings again after each fixture test.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include "engine/app/app.h"
#include "engine/log/filter.h"
#include "engine/log/log_plugin.h"
#include "engine/log/text_format.h"

namespace engine {
namespace {

// Collects lines and span notifications; restores the console-only set-up afterwards.
struct Capture {
    // Guards both lists, since the callbacks run on whichever thread logs. The tests read the
    // lists without it, after joining their threads.
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> notes;

    // The callbacks keep a pointer to this object, so it must stay alive and in place for as long
    // as the output is installed.
    log::LogOutput output() {
        log::LogOutput o = log::text_output([this](std::string_view line) {
            const std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
        // Only the notification for a new span passes the whole record; the others pass just an
        // id, so their notes carry no name.
        o.on_new_span = [this](const log::SpanRecord& r) { note("new " + r.name); };
        o.on_enter = [this](std::uint64_t) { note("enter"); };
        o.on_exit = [this](std::uint64_t) { note("exit"); };
        o.on_close = [this](std::uint64_t) { note("close"); };
        return o;
    }
    void note(std::string s) {
        const std::lock_guard lock(mutex);
        notes.push_back(std::move(s));
    }
};

class Logging : public ::testing::Test {
  protected:
    // Must run before the test logs anything it wants captured. The default filter lets all levels
    // through.
    void install(std::string filter = "trace", std::string env_var = "") {
        log::LogSettings s;
        s.filter = std::move(filter);
        s.env_var = std::move(env_var);
        s.console = false;
        s.outputs.push_back(capture.output());
        log::install(std::move(s));
    }
    // Runs before the fixture's members are destroyed, so the output pointing at capture is
    // replaced while capture still exists.
    void TearDown() override { log::install(log::LogSettings{}); }
    Capture capture;
};

TEST(LogFilter, directives_pick_the_most_specific_target) {
    // The bare "warn" replaces the Info default passed as second argument. The blank after the
    // first comma and the empty entry between two commas must both be tolerated.
    const log::Filter f = log::parse_filter(
        "warn, client::net=debug,client=error,engine::render=off,bogus=loud,,client::net=trace",
        log::Level::Info);
    struct Case {
        log::Level level;
        const char* target;
        bool enabled;
    };
    const Case cases[] = {
        {log::Level::Info, "engine::ecs", false},  // default raised to warn
        {log::Level::Warn, "engine::ecs", true},
        {log::Level::Trace, "client::net", true},  // the later entry for the same target wins
        {log::Level::Trace, "client::net::framing", true},
        {log::Level::Warn, "client::network", false},  // not below client::net: falls to client=error
        {log::Level::Error, "client::dev", true},
        {log::Level::Error, "engine::render", false},
        {log::Level::Error, "engine::renderer", true},
        {log::Level::Warn, "bogus", true},  // unreadable level: entry skipped
    };
    for (const Case& c : cases) EXPECT_EQ(f.enabled(c.level, c.target), c.enabled) << c.target;
}

TEST(LogFormat, line_has_time_level_spans_target_and_fields) {
    using namespace std::chrono;
    const auto t = sys_days{year{2026} / 12 / 16} + hours{11} + minutes{21} + microseconds{123456};
    // Each field shows one formatting rule: message is printed without its name, a whole float
    // keeps ".0", inner quotes are escaped, log.file is left out, and the r# prefix is dropped
    // from a name.
    const std::vector<log::Field> fields{log::field("message", "hello"),  log::field("count", 3),
                                         log::field("ratio", 1.0),        log::field("who", "a \"b\""),
                                         log::field("log.file", "x.cpp"), log::field("r#type", true)};
    log::SpanRecord outer{1, log::Level::Info, "engine::ecs", "system", {log::field("name", "probe_span")}};
    log::SpanRecord inner{2, log::Level::Info, "t", "inner", {}};
    // Outermost span first, the order in which they are printed. A span without fields, like
    // inner, gets no braces.
    const log::SpanRecord* stack[] = {&outer, &inner};
    const log::Event e{log::Level::Warn, "client::dev", fields, t};
    EXPECT_EQ(
        log::format_line(e, stack),
        "2026-12-16T11:21:00.123456Z  WARN system{name=\"probe_span\"}:inner: client::dev: hello count=3 "
        "ratio=1.0 who=\"a \\\"b\\\"\" type=true");
    // Without spans, fields or message, the target still ends in a colon and a space.
    EXPECT_EQ(log::format_line(log::Event{log::Level::Error, "x", {}, t}, {}),
              "2026-12-16T11:21:00.123456Z ERROR x: ");
    // Labels are padded on the left to five characters, the length of "ERROR", so that the columns
    // line up.
    EXPECT_EQ(log::level_label(log::Level::Info), " INFO");
}

TEST_F(Logging, events_are_filtered_and_carry_the_entered_spans) {
    install("info,noisy=error");
    log::info("client::dev", "one {}", 1);
    log::debug("client::dev", "hidden");
    // A warning would pass the general info level, but the entry for this target allows errors
    // only.
    log::warn("noisy", "hidden too");
    {
        log::Span span(log::Level::Info, "client::dev", "probe", {log::field("k", 7)});
        // Declared after span and so destroyed before it, which gives "exit" before "close" in the
        // notes.
        const auto entered = span.enter();
        log::event(log::Level::Error, "client::dev", "inside", {log::field("n", 2)});
    }
    // Debug is below info, so this span is switched off. Entering it must still work and leave no
    // note, which the exact list at the end confirms.
    log::Span filtered(log::Level::Debug, "client::dev", "quiet");
    EXPECT_FALSE(filtered.is_enabled());
    { const auto entered = filtered.enter(); }
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_TRUE(capture.lines[0].ends_with(" INFO client::dev: one 1\n")) << capture.lines[0];
    EXPECT_TRUE(capture.lines[1].ends_with("ERROR probe{k=7}: client::dev: inside n=2\n"))
        << capture.lines[1];
    EXPECT_EQ(capture.notes, (std::vector<std::string>{"new probe", "enter", "exit", "close"}));
}

TEST_F(Logging, spans_nest_per_thread) {
    install();
    log::Span outer(log::Level::Info, "t", "outer");
    log::Span shared(log::Level::Info, "t", "shared");
    // Stays entered until the test ends, so the last check still finds "outer" after both uses of
    // shared are over.
    const auto entered = outer.enter();
    std::vector<std::vector<std::string>> seen(2);
    auto names = [] {
        std::vector<std::string> out;
        for (const log::SpanRecord* r : log::current_spans()) out.push_back(r->name);
        return out;
    };
    std::thread other([&] {
        const auto in_shared = shared.enter();
        seen[1] = names();
    });
    // Joining before this thread enters shared makes the two uses follow one another, and the
    // result in seen[1] is complete before it is read.
    other.join();
    {
        const auto in_shared = shared.enter();
        seen[0] = names();
    }
    EXPECT_EQ(seen[0], (std::vector<std::string>{"outer", "shared"}));
    EXPECT_EQ(seen[1], (std::vector<std::string>{"shared"}));  // the other thread never entered "outer"
    EXPECT_EQ(names(), (std::vector<std::string>{"outer"}));
}

TEST_F(Logging, threads_log_concurrently_under_their_own_spans) {
    install();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            log::Span span(log::Level::Info, "t", "worker", {log::field("id", t)});
            for (int i = 0; i < 50; ++i) {
                const auto entered = span.enter();
                log::info("t", "tick");
            }
        });
    }
    for (std::thread& th : threads) th.join();
    // 4 threads times 50 rounds. A lost line would change this total, and a line under another
    // thread's span would upset the count for each id below.
    ASSERT_EQ(capture.lines.size(), 200u);
    for (int t = 0; t < 4; ++t) {
        const std::string marker = "worker{id=" + std::to_string(t) + "}: t: tick";
        EXPECT_EQ(std::count_if(capture.lines.begin(), capture.lines.end(),
                                [&](const std::string& l) { return l.find(marker) != std::string::npos; }),
                  50);
    }
}

TEST_F(Logging, environment_directives_replace_the_configured_filter) {
    ::setenv("ENGINE_LOG_TEST_FILTER", "client::net=debug", 1);
    // The variable is read during install: it is unset right afterwards, yet the checks below
    // still see its directives.
    install("trace", "ENGINE_LOG_TEST_FILTER");
    ::unsetenv("ENGINE_LOG_TEST_FILTER");
    EXPECT_TRUE(log::enabled(log::Level::Debug, "client::net"));
    // The environment replaces the whole configured filter instead of adding to it, so "trace" no
    // longer applies. Targets without an entry fall back to errors only.
    EXPECT_FALSE(log::enabled(log::Level::Warn, "client::dev"));
    EXPECT_TRUE(log::enabled(log::Level::Error, "client::dev"));
    install("trace", "ENGINE_LOG_TEST_FILTER");  // unset: the configured filter holds
    EXPECT_TRUE(log::enabled(log::Level::Trace, "client::dev"));
}

TEST_F(Logging, spdlog_sinks_receive_finished_lines) {
    std::ostringstream out;
    log::LogSettings s;
    s.console = false;
    log::LogOutput o;
    // An output can hold an spdlog sink instead of a callback. The line must reach it in the log's
    // own format with exactly one newline at its end.
    o.sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
    s.outputs.push_back(o);
    log::install(std::move(s));
    log::warn("engine::test", "to the sink");
    EXPECT_TRUE(out.str().ends_with(" WARN engine::test: to the sink\n")) << out.str();
}

// The expected line below spells out this function's qualified name, so renaming or moving it
// means changing that text too.
void probe_system() {
    log::info("engine::test", "in a system");
}

TEST_F(Logging, every_system_runs_inside_a_system_span_with_its_name) {
    App app;
    log::LogSettings s;
    s.console = false;
    s.outputs.push_back(capture.output());
    app.add_plugins(LogPlugin{std::move(s)});
    app.add_systems(Schedule::Update, system<probe_system>());
    app.update();
    app.update();
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_NE(
        capture.lines[0].find(
            " INFO system{name=\"engine::(anonymous namespace)::probe_system\"}: engine::test: in a system"),
        std::string::npos)
        << capture.lines[0];
    // One span per registration, entered once per run.
    EXPECT_EQ(capture.notes, (std::vector<std::string>{"new system", "enter", "exit", "enter", "exit"}));
}

// Made before the log is first used, so it is destroyed after the log's own statics would be.
struct LogsWhileExiting {
    ~LogsWhileExiting() { log::info("test", "still logging while the program exits"); }
};

// The test's process must end cleanly: a crash at exit fails it.
TEST(LogLifetime, objects_with_static_lifetime_may_log_while_the_program_exits) {
    // Statics are destroyed in reverse order of construction, and this one is constructed when
    // control reaches this line. It therefore has to stay ahead of the log call below, and the
    // order holds only if nothing in the process has logged earlier.
    static LogsWhileExiting exiting;
    log::info("test", "the log is in use");
}

}  // namespace
}  // namespace engine
