/*
 * Checks what a query selects and what it hands back for each kind of term: references, optional
 * pointers, Has flags, and the With, Without and Changed filters. Each test spawns a few entities
 * in a fresh World, then compares loops, counts or single lookups with values worked out by hand.
 * The change tests depend on the order of tick increments, writes and query construction.
 */
#include "engine/ecs/query.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/test_helpers.h"

namespace engine {
namespace {

struct A {
    int v = 0;
};
struct B {
    int v = 0;
};
struct Tag {};

TEST(Query, terms_select_and_yield) {
    World w;
    const Entity ab = w.spawn(A{1}, B{10});
    const Entity a_only = w.spawn(A{2});
    const Entity ab_tag = w.spawn(A{3}, B{30}, Tag{});
    w.spawn(B{40});

    std::vector<int> with_b;
    for (auto [e, a, b] : w.query<Entity, const A&, const B*>()) {
        // The pointer term does not filter: a_only is visited with a null b and adds nothing,
        // while the others give 1 + 10 and 3 + 30. The entity with only a B is not visited,
        // because A is required.
        if (b != nullptr) with_b.push_back(a.v + b->v);
        EXPECT_TRUE(e == ab || e == a_only || e == ab_tag);
    }
    std::sort(with_b.begin(), with_b.end());
    EXPECT_EQ(with_b, (std::vector<int>{11, 33}));

    EXPECT_EQ((w.query<Entity, With<A>, Without<Tag>>().count()), 2u);
    EXPECT_EQ((w.query<Entity, With<Tag>>().count()), 1u);

    std::vector<std::pair<int, bool>> tagged;
    for (auto [a, tag] : w.query<const A&, Has<Tag>>()) tagged.emplace_back(a.v, tag);
    std::sort(tagged.begin(), tagged.end());
    EXPECT_EQ(tagged, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, true}}));

    // A required component nobody ever had: nothing matches.
    struct Never {};
    EXPECT_TRUE((w.query<Entity, const Never&>().is_empty()));
    // An excluded component nobody has excludes nothing.
    EXPECT_EQ((w.query<Entity, Without<Never>>().count()), 4u);
}

TEST(Query, get_contains_and_single) {
    World w;
    const Entity e1 = w.spawn(A{1}, Tag{});
    const Entity e2 = w.spawn(A{2});
    // With one yielding term the results are not wrapped in a tuple: get gives a plain pointer and
    // single a plain reference.
    auto q = w.query<A&, Without<Tag>>();
    EXPECT_FALSE(q.contains(e1));
    ASSERT_TRUE(q.contains(e2));
    A* a = q.get(e2);
    ASSERT_NE(a, nullptr);
    a->v = 20;
    EXPECT_EQ(testing::component<A>(w, e2).v, 20);
    EXPECT_EQ(q.single().v, 20);

    auto all = w.query<Entity, const A&>();
    // Two entities match here and none after the despawns below; both cases give an empty
    // get_single and a throwing single. The same query object is used throughout and sees the
    // despawns.
    EXPECT_FALSE(all.get_single().has_value());
    EXPECT_THROW(all.single(), std::logic_error);
    w.despawn(e1);
    w.despawn(e2);
    EXPECT_FALSE(all.get_single().has_value());
    EXPECT_THROW(all.single(), std::logic_error);
    EXPECT_FALSE(all.get(e2).has_value());  // dead
}

TEST(Query, iteration_order_is_deterministic) {
    auto run = [] {
        World w;
        std::vector<Entity> es;
        for (int i = 0; i < 50; ++i) es.push_back(w.spawn(A{i}));
        // Removals and despawns in the middle disturb the store's order, so the two runs must
        // agree on more than plain spawn order.
        for (int i = 0; i < 50; i += 3) w.remove<A>(es[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 50; i += 7) w.despawn(es[static_cast<std::size_t>(i)]);
        w.spawn(A{100});
        std::vector<int> order;
        for (const A& a : w.query<const A&>()) order.push_back(a.v);
        return order;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    EXPECT_EQ(first.size(),
              50u - 17u - 5u + 1u);  // 17 removed; 8 despawned, of which 0, 21 and 42 were removed
}

TEST(Query, each_passes_the_terms) {
    World w;
    w.spawn(A{1}, B{2});
    w.spawn(A{3}, B{4});
    int sum = 0;
    w.query<Entity, A&, const B&>().each([&](Entity, A& a, const B& b) {
        // The write shows in the sum at once: 1 + 2 is 3 and 3 + 4 is 7.
        a.v += b.v;
        sum += a.v;
    });
    EXPECT_EQ(sum, 3 + 7);
}

TEST(Query, changed_filter_and_write_terms) {
    World w;
    const Entity e1 = w.spawn(A{1});
    const Entity e2 = w.spawn(A{2});
    // Both spawns happen before this tick is taken, so their stamps do not count as changes since
    // start.
    const Tick start = w.increment_change_tick();
    // Read-only access marks nothing.
    for (const A& a : w.query<const A&>()) (void)a;
    (void)w.get<A>(e1);
    // Moves the tick on, so that a write from here carries a stamp newer than start.
    w.increment_change_tick();
    Query<Entity, Changed<A>> changed(w, SystemTicks{start, w.change_tick()});
    EXPECT_TRUE(changed.is_empty());
    // Write access through a query or get_mut marks.
    w.query<A&, Without<B>>().get(e2);
    // The pointer from get(e2) was dropped without assigning anything: asking for write access is
    // what marks the component, not a different value.
    Query<Entity, Changed<A>> after_write(w, SystemTicks{start, w.increment_change_tick()});
    EXPECT_EQ(after_write.count(), 1u);
    EXPECT_TRUE(after_write.contains(e2));
    EXPECT_FALSE(after_write.contains(e1));
}

}  // namespace
}  // namespace engine
