/*
 * Checks the order in which an App runs its systems and what surrounds each run: conditions,
 * per-system locals, queued commands and error reports. Most systems here append a line to the
 * shared Log resource, and frame() runs one update and takes those lines, so each expectation is
 * the exact run order of a single frame. The final test strips a copy of this test program and
 * runs the tests that check names in it, as a child process.
 */
#include "engine/ecs/schedule.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/app/app.h"

namespace engine {
namespace {

struct Log {
    std::vector<std::string> lines;
};

void a(ResMut<Log> l) {
    l->lines.push_back("a");
}
void b(ResMut<Log> l) {
    l->lines.push_back("b");
}
void c(ResMut<Log> l) {
    l->lines.push_back("c");
}
void d(ResMut<Log> l) {
    l->lines.push_back("d");
}

std::vector<std::string> frame(App& app) {
    app.update();
    // Leaves an empty log behind, so the next call returns only the lines of its own frame.
    return std::exchange(app.world().resource_mut<Log>().lines, {});
}

TEST(Schedule, order_of_adding_chains_and_after_across_plugins) {
    App app;
    app.init_resource<Log>();
    // Registered by one plug-in; another plug-in later asks to run after `d`.
    app.add_plugins(
        [](App& p) {
            // d is not registered yet at this point; the constraint is settled later, so a, though
            // added first, ends up behind d from the other plug-in.
            p.add_systems(Schedule::Update, system<a>().after(d), chain(system<c>(), system<b>()));
        },
        [](App& p) { p.add_systems(Schedule::Update, system<d>()); });
    EXPECT_EQ(frame(app), (std::vector<std::string>{"c", "b", "d", "a"}));
}

TEST(Schedule, same_function_twice_runs_twice_and_after_waits_for_both) {
    App app;
    app.init_resource<Log>();
    // Without constraints the order of adding holds, giving a, c, a; b was added first but has to
    // wait for the second a too.
    app.add_systems(Schedule::Update, system<b>().after(a), system<a>(), system<c>(), system<a>());
    EXPECT_EQ(frame(app), (std::vector<std::string>{"a", "c", "a", "b"}));
}

TEST(Schedule, before_and_unknown_names) {
    App app;
    app.init_resource<Log>();
    // The constraint on the absent d is ignored, while before(a) still moves b ahead of a.
    app.add_systems(Schedule::Update, system<a>(),
                    system<b>().before(a).after(d));  // d is not in the schedule
    EXPECT_EQ(frame(app), (std::vector<std::string>{"b", "a"}));
}

TEST(Schedule, a_cycle_is_reported) {
    App app;
    app.init_resource<Log>();
    app.add_systems(Schedule::Update, system<a>().after(b), system<b>().after(a));
    // Adding the systems must succeed; the cycle is reported only when the schedule is about to
    // run.
    EXPECT_THROW(app.update(), std::logic_error);
}

TEST(Schedule, schedules_run_in_frame_order_and_startup_once) {
    App app;
    app.init_resource<Log>();
    // Added from last to first, so the expected order can come only from the schedules themselves.
    app.add_systems(Schedule::Last, system<d>());
    app.add_systems(Schedule::PostUpdate, system<c>());
    app.add_systems(Schedule::Update, system<b>());
    app.add_systems(Schedule::PreUpdate, system<a>());
    app.add_systems(Schedule::Startup, [](ResMut<Log> l) { l->lines.push_back("startup"); });
    EXPECT_EQ(frame(app), (std::vector<std::string>{"startup", "a", "b", "c", "d"}));
    EXPECT_EQ(frame(app), (std::vector<std::string>{"a", "b", "c", "d"}));
}

struct Gate {
    bool open = false;
};
bool gate_open(Res<Gate> g) {
    return g->open;
}
bool always() {
    return true;
}

TEST(Schedule, run_conditions_are_systems_returning_bool) {
    App app;
    app.init_resource<Log>();
    app.init_resource<Gate>();
    // Conditions on one system must all hold: with the gate closed b is skipped although always()
    // is true. The condition on the chain covers both of its members.
    app.add_systems(Schedule::Update, system<a>().run_if(condition<gate_open>()),
                    system<b>().run_if(condition<always>()).run_if(condition<gate_open>()),
                    chain(system<c>(), system<d>()).run_if(condition<always>()));
    EXPECT_EQ(frame(app), (std::vector<std::string>{"c", "d"}));
    // Conditions are evaluated again in the next frame, so opening the gate lets a and b run.
    app.world().resource_mut<Gate>().open = true;
    EXPECT_EQ(frame(app), (std::vector<std::string>{"a", "b", "c", "d"}));
}

void count_up(Local<int> n, ResMut<Log> l) {
    l->lines.push_back(std::to_string(++*n));
}

TEST(Schedule, locals_belong_to_each_registration) {
    App app;
    app.init_resource<Log>();
    // The same function registered twice has two counters: a shared one would log 1 and 2 in the
    // first frame.
    app.add_systems(Schedule::Update, system<count_up>());
    app.add_systems(Schedule::PostUpdate, system<count_up>());
    EXPECT_EQ(frame(app), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(frame(app), (std::vector<std::string>{"2", "2"}));
}

void spawn_one(Commands& commands) {
    commands.spawn(Gate{true});
}
void count_gates(Query<const Gate&> gates, ResMut<Log> l) {
    l->lines.push_back(std::to_string(gates.count()));
}

TEST(Schedule, commands_apply_after_the_schedule_step) {
    App app;
    app.init_resource<Log>();
    // Chaining alone does not flush commands: in frame one the count here is 0, the spawn lands
    // after Update, and PostUpdate counts 1. Frame two starts from that entity and gives 1, then
    // 2.
    app.add_systems(Schedule::Update, chain(system<spawn_one>(), system<count_gates>()));
    app.add_systems(Schedule::PostUpdate, system<count_gates>());
    EXPECT_EQ(frame(app), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(frame(app), (std::vector<std::string>{"1", "2"}));
}

TEST(Schedule, a_missing_resource_names_the_system) {
    App app;
    // Log is deliberately not inserted, so a cannot get its parameter and the update throws.
    app.add_systems(Schedule::Update, system<a>());
    try {
        app.update();
        FAIL() << "expected a throw";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("engine::(anonymous namespace)::a"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("Log"), std::string::npos) << e.what();
    }
}

TEST(Schedule, system_names_come_from_the_function) {
    App app;
    // The names can be read without running a frame, so no Log is needed here.
    app.add_systems(Schedule::Update, chain(system<a>(), system<b>()));
    EXPECT_EQ(
        app.system_names(Schedule::Update),
        (std::vector<std::string>{"engine::(anonymous namespace)::a", "engine::(anonymous namespace)::b"}));
}

// Runs a program found on PATH with its output going to `log`; gives its exit status, -1 when it did not
// run or did not exit.
int run_program(std::vector<std::string> args, const std::filesystem::path& log) {
    std::vector<char*> argv;
    // These pointers refer into args, which must stay unchanged until the spawn; the list has to
    // end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the log as standard output first, then copies that descriptor to standard error; in
    // the other order errors would miss the log.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The checks run left to right: pid is waited for only if the spawn worked, and status is read
    // only after a successful wait. A child killed by a signal also gives -1.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Names are taken when a system is added, not looked up in the program's symbols: the tests that check
// names pass in a copy of this program stripped of every symbol.
TEST(Schedule, names_survive_a_build_without_symbols) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("vo_stripped_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path stripped = folder / "engine_tests";
    // The link is resolved here, in this process; passed on unresolved, /proc/self/exe would mean
    // the strip program itself. With -o the running binary is left as it is.
    ASSERT_EQ(run_program({"strip", "--strip-all", "-o", stripped, fs::read_symlink("/proc/self/exe")},
                          folder / "strip.log"),
              0);
    // The filter leaves this test out, so the copy does not start another copy of itself.
    const int status = run_program({stripped,
                                    "--gtest_filter=Schedule.system_names_come_from_the_function:"
                                    "Schedule.a_missing_resource_names_the_system:"
                                    "Logging.every_system_runs_inside_a_system_span_with_its_name"},
                                   folder / "run.log");
    // The output is read into memory before the folder is deleted, so the failure messages below
    // can still show it.
    std::ostringstream log;
    log << std::ifstream(folder / "run.log").rdbuf();
    fs::remove_all(folder);
    EXPECT_EQ(status, 0) << log.str();
    // A filter that matches nothing can also exit with 0, so the count proves that all three tests
    // ran.
    EXPECT_NE(log.str().find("[  PASSED  ] 3 tests."), std::string::npos) << log.str();
}

}  // namespace
}  // namespace engine
