#include "engine/ecs/schedule.h"

#include <string>
#include <vector>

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
    return std::exchange(app.world().resource_mut<Log>().lines, {});
}

TEST(Schedule, order_of_adding_chains_and_after_across_plugins) {
    App app;
    app.init_resource<Log>();
    // Registered by one plug-in; another plug-in later asks to run after `d`.
    app.add_plugins([](App& p) { p.add_systems(Schedule::Update, system(a).after(d), chain(c, b)); },
                    [](App& p) { p.add_systems(Schedule::Update, d); });
    EXPECT_EQ(frame(app), (std::vector<std::string>{"c", "b", "d", "a"}));
}

TEST(Schedule, same_function_twice_runs_twice_and_after_waits_for_both) {
    App app;
    app.init_resource<Log>();
    app.add_systems(Schedule::Update, system(b).after(a), a, c, a);
    EXPECT_EQ(frame(app), (std::vector<std::string>{"a", "c", "a", "b"}));
}

TEST(Schedule, before_and_unknown_names) {
    App app;
    app.init_resource<Log>();
    app.add_systems(Schedule::Update, a, system(b).before(a).after(d));  // d is not in the schedule
    EXPECT_EQ(frame(app), (std::vector<std::string>{"b", "a"}));
}

TEST(Schedule, a_cycle_is_reported) {
    App app;
    app.init_resource<Log>();
    app.add_systems(Schedule::Update, system(a).after(b), system(b).after(a));
    EXPECT_THROW(app.update(), std::logic_error);
}

TEST(Schedule, schedules_run_in_frame_order_and_startup_once) {
    App app;
    app.init_resource<Log>();
    app.add_systems(Schedule::Last, d);
    app.add_systems(Schedule::PostUpdate, c);
    app.add_systems(Schedule::Update, b);
    app.add_systems(Schedule::PreUpdate, a);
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
    app.add_systems(Schedule::Update, system(a).run_if(gate_open), system(b).run_if(always).run_if(gate_open),
                    chain(c, d).run_if(always));
    EXPECT_EQ(frame(app), (std::vector<std::string>{"c", "d"}));
    app.world().resource_mut<Gate>().open = true;
    EXPECT_EQ(frame(app), (std::vector<std::string>{"a", "b", "c", "d"}));
}

void count_up(Local<int> n, ResMut<Log> l) {
    l->lines.push_back(std::to_string(++*n));
}

TEST(Schedule, locals_belong_to_each_registration) {
    App app;
    app.init_resource<Log>();
    app.add_systems(Schedule::Update, count_up);
    app.add_systems(Schedule::PostUpdate, count_up);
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
    app.add_systems(Schedule::Update, chain(spawn_one, count_gates));
    app.add_systems(Schedule::PostUpdate, count_gates);
    EXPECT_EQ(frame(app), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(frame(app), (std::vector<std::string>{"1", "2"}));
}

TEST(Schedule, a_missing_resource_names_the_system) {
    App app;
    app.add_systems(Schedule::Update, a);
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
    app.add_systems(Schedule::Update, chain(a, b));
    EXPECT_EQ(
        app.system_names(Schedule::Update),
        (std::vector<std::string>{"engine::(anonymous namespace)::a", "engine::(anonymous namespace)::b"}));
}

}  // namespace
}  // namespace engine
