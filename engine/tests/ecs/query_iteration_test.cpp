// Each way a query walks its entities (one driving store read directly, several stores looked up, entity
// slots when nothing is required) must agree with asking the world entity by entity.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ecs/query.h"

namespace engine {
namespace {

struct A {
    int v = 0;
};
struct B {
    int v = 0;
};
struct Tag {};

// 30 entities with mixed components; removals and despawns leave the dense arrays out of spawn order.
struct Scrambled {
    World w;
    std::vector<Entity> alive;

    Scrambled() {
        std::vector<Entity> all;
        for (int i = 0; i < 30; ++i) {
            const Entity e = w.spawn_empty();
            if (i % 4 != 0) w.insert(e, A{i});
            if (i % 3 == 0) w.insert(e, B{100 + i});
            if (i % 2 == 0) w.insert(e, Tag{});
            all.push_back(e);
        }
        for (int i = 1; i < 30; i += 5) w.remove<A>(all[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 30; i += 7) w.despawn(all[static_cast<std::size_t>(i)]);
        for (Entity e : all) {
            if (w.is_alive(e)) alive.push_back(e);
        }
    }

    template <class Pred>
    std::vector<Entity> expected(Pred pred) const {
        std::vector<Entity> out;
        for (Entity e : alive) {
            if (pred(e)) out.push_back(e);
        }
        return out;
    }
    // The entities of T's store in dense order that satisfy pred.
    template <class T, class Pred>
    std::vector<Entity> in_dense_order(Pred pred) {
        std::vector<Entity> out;
        for (Entity e : w.storage<T>().entities()) {
            if (pred(e)) out.push_back(e);
        }
        return out;
    }
};

std::vector<Entity> sorted(std::vector<Entity> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(Query, every_walk_matches_per_entity_checks) {
    Scrambled s;
    World& w = s.w;
    auto has_a = [&](Entity e) { return w.has<A>(e); };
    auto has_b = [&](Entity e) { return w.has<B>(e); };
    auto has_tag = [&](Entity e) { return w.has<Tag>(e); };

    // One required term: its store's dense order, entity ids and values read straight from it.
    std::vector<Entity> seen;
    for (auto [e, a] : w.query<Entity, const A&>()) {
        EXPECT_EQ(a.v, w.get<A>(e)->v);
        seen.push_back(e);
    }
    EXPECT_EQ(seen, s.in_dense_order<A>(has_a));

    // Several required terms, the smaller store listed last: its order drives, the other is looked up.
    ASSERT_LT(w.storage<B>().size(), w.storage<A>().size());
    seen.clear();
    for (auto [e, a, b] : w.query<Entity, const A&, const B&>()) {
        EXPECT_EQ(a.v, w.get<A>(e)->v);
        EXPECT_EQ(b.v, w.get<B>(e)->v);
        seen.push_back(e);
    }
    EXPECT_EQ(seen, s.in_dense_order<B>([&](Entity e) { return has_a(e) && has_b(e); }));

    // Filters and a marker as a required term.
    seen.clear();
    for (auto [e, tag] : w.query<Entity, const Tag&, Without<B>, With<A>>()) {
        (void)tag;
        seen.push_back(e);
    }
    EXPECT_EQ(sorted(seen), s.expected([&](Entity e) { return has_tag(e) && !has_b(e) && has_a(e); }));

    // Nothing required: live entity slots, optional and Has terms answered per entity.
    seen.clear();
    for (auto [e, a, tag] : w.query<Entity, const A*, Has<Tag>>()) {
        EXPECT_EQ(a != nullptr, has_a(e));
        if (a != nullptr) {
            EXPECT_EQ(a->v, w.get<A>(e)->v);
        }
        EXPECT_EQ(tag, has_tag(e));
        seen.push_back(e);
    }
    EXPECT_EQ(sorted(seen), s.alive);
}

TEST(Query, writes_and_changed_filters_on_every_walk) {
    Scrambled s;
    World& w = s.w;
    auto changed_a = [&](Tick since) {
        std::vector<Entity> out;
        for (Entity e : Query<Entity, Changed<A>>(w, SystemTicks{since, w.change_tick()})) out.push_back(e);
        return sorted(out);
    };
    auto has_a = [&](Entity e) { return w.has<A>(e); };

    Tick since = w.increment_change_tick();
    w.increment_change_tick();
    EXPECT_TRUE(changed_a(since).empty());

    // Reading marks nothing; an optional write term marks only the components present.
    for (const A& a : w.query<const A&>()) (void)a;
    EXPECT_TRUE(changed_a(since).empty());
    for (auto [e, a] : w.query<Entity, A*>()) (void)e, (void)a;
    EXPECT_EQ(changed_a(since), s.expected(has_a));

    // A write term visited through a lookup marks what it visits, and only that.
    since = w.increment_change_tick();
    w.increment_change_tick();
    std::vector<Entity> written;
    for (auto [e, a, b] : w.query<Entity, A&, const B&>()) {
        a.v += b.v;
        written.push_back(e);
    }
    EXPECT_EQ(changed_a(since), sorted(written));

    // Changed on the single-store walk with an entity id, next to a Changed in a looked-up walk.
    since = w.increment_change_tick();
    w.increment_change_tick();
    const Entity target = written.front();
    w.get_mut<A>(target);
    EXPECT_EQ(changed_a(since), std::vector<Entity>{target});
    std::vector<Entity> both;
    for (auto [e, b] : Query<Entity, const B&, Changed<A>>(w, SystemTicks{since, w.change_tick()})) {
        (void)b;
        both.push_back(e);
    }
    EXPECT_EQ(both, std::vector<Entity>{target});
}

}  // namespace
}  // namespace engine
