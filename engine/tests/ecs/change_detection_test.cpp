/*
 * Tests when component and resource changes, and component removals, are reported. Most tests run
 * a small App whose systems write in one place and record in Observed what another system sees,
 * one entry per update, so the expected vectors read as a timeline. Later tests drop the App and
 * drive World or ComponentStorage directly, choosing the ticks themselves. A change is reported
 * relative to the last run of the system that asks, so the order of systems and schedules decides
 * which update shows it.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/app.h"

namespace engine {
namespace {

struct Health {
    int hp = 10;
};
struct Settings {
    int volume = 5;
};
struct Observed {
    std::vector<std::size_t> changed_health;
    std::vector<bool> settings_changed;
};

// Reads Settings through Res, so looking at it does not flag it. It has to run exactly once per
// update for the recorded entries to line up with the modes or volumes of the test.
void observe(Query<Entity, Changed<Health>> changed, Res<Settings> settings, ResMut<Observed> out) {
    out->changed_health.push_back(changed.count());
    out->settings_changed.push_back(settings.is_changed());
}

struct Mode {
    int value = 0;  // 0 read only, 1 write component, 2 write resource, 3 ResMut::get only
};

void touch(Query<const Health&> read, Query<Health&> write, ResMut<Settings> settings, Res<Mode> mode) {
    switch (mode->value) {
        case 0:
            for (const Health& h : read) (void)h;
            break;
        case 1:
            // Nothing is assigned, yet both entities count as changed: handing out a mutable
            // reference is what sets the flag.
            for (Health& h : write) (void)h;
            break;
        case 2:
            // Mutable access through the arrow flags the resource.
            settings->volume = 7;
            break;
        default:
            (void)settings.get().volume;
            break;
    }
}

TEST(ChangeDetection, sees_mutable_access_and_not_plain_reads) {
    App app;
    app.init_resource<Observed>();
    app.init_resource<Settings>();
    app.init_resource<Mode>();
    app.world().spawn(Health{});
    app.world().spawn(Health{});
    // The chain makes the write come before the observation within one update, so each mode shows
    // up in its own entry and not in the next one.
    app.add_systems(Schedule::Update, chain(system<touch>(), system<observe>()));

    // Mode 1 is the third update and gives the second 2 in the health counts; mode 2 is the fifth
    // and gives the second true for the settings. Mode 3 reads through get and leaves the sixth
    // entry false.
    const std::vector<int> modes{0, 0, 1, 0, 2, 3, 0};
    for (int m : modes) {
        app.world().resource_mut<Mode>().value = m;
        app.update();
    }
    const Observed& o = app.world().resource<Observed>();
    // First run: everything counts as changed.
    EXPECT_EQ(o.changed_health, (std::vector<std::size_t>{2, 0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(o.settings_changed, (std::vector<bool>{true, false, false, false, true, false, false}));
}

// Writes the volume without the flag; flags it only when the value really moved.
void set_volume_quietly(ResMut<Settings> settings, Res<Mode> mode) {
    // This plain reference carries no tracking, so the assignment below goes unnoticed until
    // set_changed is called.
    Settings& quiet = settings.bypass_change_detection();
    const int before = quiet.volume;
    quiet.volume = mode->value;
    if (quiet.volume != before) settings.set_changed();
}

TEST(ChangeDetection, a_write_that_bypasses_the_flag_is_flagged_only_when_asked) {
    App app;
    app.init_resource<Observed>();
    app.init_resource<Settings>();
    app.init_resource<Mode>();
    app.add_systems(Schedule::Update, chain(system<set_volume_quietly>(), system<observe>()));

    // The volume starts at 5, so the first update changes nothing and is true only because it is
    // the first run. After that 5 to 5 is false, 5 to 9 true, 9 to 9 false and 9 to 2 true.
    const std::vector<int> volumes{5, 5, 9, 9, 2};
    for (int v : volumes) {
        app.world().resource_mut<Mode>().value = v;
        app.update();
        EXPECT_EQ(app.world().resource<Settings>().volume, v) << "the quiet write happened";
    }
    EXPECT_EQ(app.world().resource<Observed>().settings_changed,
              (std::vector<bool>{true, false, true, false, true}));
}

void write_own(Query<Health&> hs) {
    for (Health& h : hs) h.hp += 1;
}
void count_own(Query<Entity, Changed<Health>> changed, Local<std::vector<std::size_t>> seen,
               ResMut<Observed> out) {
    // The Local list lives on between runs of this system, so copying it whole leaves the full
    // history in Observed.
    seen->push_back(changed.count());
    out->changed_health = *seen;
}

// The counting system runs in Update, before either source of change, so what happens later in the
// first update can only show in the second.
TEST(ChangeDetection, changes_from_later_systems_and_commands_show_next_run) {
    App app;
    app.init_resource<Observed>();
    app.add_systems(Schedule::Update, system<count_own>());
    app.add_systems(Schedule::PostUpdate, system<write_own>());
    app.add_systems(Schedule::Last, [](Commands& c) { c.spawn(Health{}); });
    app.world().spawn(Health{});
    app.update();  // first run: 1; then written in PostUpdate, a second one spawned in Last
    app.update();  // both changed since
    EXPECT_EQ(app.world().resource<Observed>().changed_health, (std::vector<std::size_t>{1, 2}));
}

// What counts as a removal: an entity losing a value of the type for any reason. Each case runs in a
// fresh world inside its own tick window.
TEST(ChangeDetection, removals_are_seen_per_component_type_inside_the_window) {
    // The parent has two children, and only child and loner carry Health. Operations on the other
    // two therefore show removals of Parent or Children without one of Health.
    struct Family {
        Entity parent, child, other_child, loner;
    };
    struct Case {
        const char* what;
        std::function<void(World&, const Family&)> op;
        // The expected answers for the three types, in the order in which the cases list them.
        bool health, parent, children;
    };
    const Case cases[] = {
        {"remove", [](World& w, const Family& f) { w.remove<Health>(f.loner); }, true, false, false},
        {"remove absent", [](World& w, const Family& f) { w.remove<Health>(f.parent); }, false, false, false},
        {"despawn", [](World& w, const Family& f) { w.despawn(f.loner); }, true, false, false},
        {"despawn without it", [](World& w, const Family& f) { w.despawn(f.other_child); }, false, true,
         false},
        {"despawn of an ancestor", [](World& w, const Family& f) { w.despawn(f.parent); }, true, true, true},
        {"despawn descendants", [](World& w, const Family& f) { w.despawn_descendants(f.parent); }, true,
         true, true},
        {"insert, replace, write",
         [](World& w, const Family& f) {
             // Three ways of giving a value: a first insert, a replacement and a write in place.
             // Even the replacement does not count as a removal.
             w.insert(f.parent, Health{});
             w.insert(f.loner, Health{3});
             Health* h = w.get_mut<Health>(f.child);
             // A fatal failure here leaves only this lambda; the checks after the call still run.
             ASSERT_NE(h, nullptr);
             h->hp = 1;
         },
         false, false, false},
        {"remove parent of one of two", [](World& w, const Family& f) { w.remove_parent(f.child); }, false,
         true, false},
        {"remove parent of the last",
         [](World& w, const Family& f) {
             // The first call leaves the parent with one child, the second with none. Only then
             // does it lose Children, which is what separates this case from the one before.
             w.remove_parent(f.child);
             w.remove_parent(f.other_child);
         },
         false, true, true},
        {"add a child", [](World& w, const Family& f) { w.add_child(f.loner, f.parent); }, false, false,
         false},
    };
    for (const Case& c : cases) {
        World w;
        Family f{w.spawn(), w.spawn(Health{}), w.spawn(), w.spawn(Health{})};
        w.add_child(f.parent, f.child);
        w.add_child(f.parent, f.other_child);
        const Tick before = w.increment_change_tick();
        // The extra step places the operation on a tick strictly after before, while the setup
        // above is no later than it and stays outside the window.
        w.increment_change_tick();
        c.op(w, f);
        const SystemTicks window{before, w.increment_change_tick()};
        EXPECT_EQ(w.any_removed<Health>(window), c.health) << c.what;
        EXPECT_EQ(w.any_removed<Parent>(window), c.parent) << c.what;
        EXPECT_EQ(w.any_removed<Children>(window), c.children) << c.what;
        // A later window no longer sees it.
        const SystemTicks next{window.this_run, w.increment_change_tick()};
        EXPECT_FALSE(w.any_removed<Health>(next) || w.any_removed<Parent>(next) ||
                     w.any_removed<Children>(next))
            << c.what;
    }
}

TEST(ChangeDetection, an_old_removal_is_clamped_and_never_looks_new_again) {
    ComponentStorage<Health> store;
    const Entity e{0, 1};
    store.insert_new(e, Health{}, 1);
    store.remove(e, 5);
    // The removal at tick 5 is now MAX_TICK_AGE + 100 ticks old, 100 more than the limit.
    const Tick now = 5 + MAX_TICK_AGE + 100;
    store.clamp_ticks(now);
    // Clamping moves the removal forward from tick 5 to 105, so that its age is exactly
    // MAX_TICK_AGE.
    EXPECT_EQ(store.last_removal(), static_cast<Tick>(now - MAX_TICK_AGE));
    // Another 2^31 ticks pass without a second clamp. Asked about the last ten ticks only, the old
    // removal must still count as old and not appear new through wrapped tick arithmetic.
    const Tick later = now + (Tick{1} << 31);
    EXPECT_FALSE(tick_is_newer(store.last_removal(), later - 10, later));
}

}  // namespace
}  // namespace engine
