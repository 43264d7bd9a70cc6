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
            for (Health& h : write) (void)h;
            break;
        case 2:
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
    app.add_systems(Schedule::Update, chain(system<touch>(), system<observe>()));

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

void write_own(Query<Health&> hs) {
    for (Health& h : hs) h.hp += 1;
}
void count_own(Query<Entity, Changed<Health>> changed, Local<std::vector<std::size_t>> seen,
               ResMut<Observed> out) {
    seen->push_back(changed.count());
    out->changed_health = *seen;
}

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

}  // namespace
}  // namespace engine
