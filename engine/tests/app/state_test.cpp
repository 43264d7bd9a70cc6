/*
 * Runs an App with a three-value state frame by frame and compares what its systems did, and in
 * which order, with an expected list. The small systems append lines to the Trace resource, and
 * take empties it, so an expectation covers just the frames since the last take. Tests ask for a
 * transition by writing NextState and then call update, which carries it out. Later tests check
 * entity lifetime and the point where spawned entities become visible.
 */
#include "engine/app/app.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

enum class Screen { Intro, Login, Game };

struct Trace {
    std::vector<std::string> lines;
};

void exit_intro(ResMut<Trace> t) {
    t->lines.push_back("exit Intro");
}
void enter_intro(ResMut<Trace> t) {
    t->lines.push_back("enter Intro");
}
void exit_login(ResMut<Trace> t) {
    t->lines.push_back("exit Login");
}
void enter_login(ResMut<Trace> t) {
    t->lines.push_back("enter Login");
}
void enter_game(ResMut<Trace> t) {
    t->lines.push_back("enter Game");
}
void game_tick(ResMut<Trace> t) {
    t->lines.push_back("game tick");
}
void menu_tick(ResMut<Trace> t) {
    t->lines.push_back("menu tick");
}

// Starts in Intro but runs no frame, so even Intro's enter system has yet to run when a test gets
// the App. Game has no exit system here, so leaving it would add no line to the trace.
App make_app() {
    App app;
    app.init_resource<Trace>();
    app.init_state(Screen::Intro);
    app.add_systems(on_enter(Screen::Intro), system<enter_intro>());
    app.add_systems(on_exit(Screen::Intro), system<exit_intro>());
    app.add_systems(on_enter(Screen::Login), system<enter_login>());
    app.add_systems(on_exit(Screen::Login), system<exit_login>());
    app.add_systems(on_enter(Screen::Game), system<enter_game>());
    // One tick line per frame shows which state Update saw: "game tick" for Game, "menu tick" for
    // Intro or Login.
    app.add_systems(Schedule::Update, system<game_tick>().run_if(in_state(Screen::Game)),
                    system<menu_tick>().run_if(in_any_state(Screen::Intro, Screen::Login)));
    return app;
}

std::vector<std::string> take(App& app) {
    // Moves the lines out and leaves an empty vector behind in the same step.
    return std::exchange(app.world().resource_mut<Trace>().lines, {});
}

TEST(States, initial_state_is_entered_in_the_first_frame) {
    App app = make_app();
    app.update();
    EXPECT_EQ(take(app), (std::vector<std::string>{"enter Intro", "menu tick"}));
}

TEST(States, last_write_wins_and_one_transition_runs_exit_before_enter) {
    App app = make_app();
    app.update();
    take(app);
    app.world().resource_mut<NextState<Screen>>().set(Screen::Login);
    // Overwrites Login before a frame has run. Login is thus neither entered nor left, and neither
    // of its lines may show up in the trace.
    app.world().resource_mut<NextState<Screen>>().set(Screen::Game);
    app.update();
    EXPECT_EQ(take(app), (std::vector<std::string>{"exit Intro", "enter Game", "game tick"}));
    EXPECT_EQ(app.world().resource<State<Screen>>().current, Screen::Game);
    // With no new request the transition must not repeat, so only the tick remains.
    app.update();
    EXPECT_EQ(take(app), (std::vector<std::string>{"game tick"}));
}

TEST(States, requesting_the_current_state_changes_nothing) {
    App app = make_app();
    app.update();
    take(app);
    // Asks for the state that is already current: neither "exit Intro" nor "enter Intro" may
    // follow.
    app.world().resource_mut<NextState<Screen>>().set(Screen::Intro);
    app.update();
    EXPECT_EQ(take(app), (std::vector<std::string>{"menu tick"}));
}

void request_login_on_enter(ResMut<NextState<Screen>> next) {
    next->set(Screen::Login);
}

TEST(States, a_request_made_while_entering_waits_for_the_next_frame) {
    App app = make_app();
    // The request is written while the first frame is entering Intro. It has to stay pending
    // through that frame and take effect in the second one.
    app.add_systems(on_enter(Screen::Intro), system<request_login_on_enter>());
    app.update();
    EXPECT_EQ(app.world().resource<State<Screen>>().current, Screen::Intro);
    app.update();
    EXPECT_EQ(app.world().resource<State<Screen>>().current, Screen::Login);
}

struct Widget {};

TEST(States, state_scoped_entities_vanish_on_leaving_with_their_descendants) {
    App app = make_app();
    app.update();
    World& w = app.world();
    const Entity scoped = w.spawn(StateScoped<Screen>{Screen::Intro}, Widget{});
    // Carries no StateScoped itself, so only its place below the scoped entity can remove it.
    const Entity child = w.spawn(Widget{});
    w.add_child(scoped, child);
    // Scoped to Login but spawned during Intro. It must survive the change to Login and go only
    // when Login is left, which shows that leaving a state counts, not entering one.
    const Entity other = w.spawn(StateScoped<Screen>{Screen::Login}, Widget{});
    const Entity plain = w.spawn(Widget{});
    w.resource_mut<NextState<Screen>>().set(Screen::Login);
    app.update();
    EXPECT_FALSE(w.is_alive(scoped));
    EXPECT_FALSE(w.is_alive(child));
    EXPECT_TRUE(w.is_alive(other));
    EXPECT_TRUE(w.is_alive(plain));
    w.resource_mut<NextState<Screen>>().set(Screen::Game);
    app.update();
    EXPECT_FALSE(w.is_alive(other));
}

void spawn_widget(Commands& commands) {
    commands.spawn(Widget{}, StateScoped<Screen>{Screen::Intro});
}
void count_widgets(Query<const Widget&> widgets, ResMut<Trace> t) {
    t->lines.push_back(std::to_string(widgets.count()) + " widgets");
}

TEST(States, commands_of_enter_systems_apply_before_the_frame_goes_on) {
    App app = make_app();
    app.add_systems(on_enter(Screen::Intro), system<spawn_widget>());
    // Counts in PreUpdate of the same frame. If the spawn were still queued at that point, the
    // trace would say "0 widgets".
    app.add_systems(Schedule::PreUpdate, system<count_widgets>());
    app.update();
    EXPECT_EQ(take(app), (std::vector<std::string>{"enter Intro", "1 widgets", "menu tick"}));
}

}  // namespace
}  // namespace engine
