/*
 * Exercises deferred edits to a World: Commands records work in a CommandQueue, and the recorded
 * components, links and resources appear only when the queue is applied. Most tests record, apply,
 * then inspect the world, reading components through helpers that throw when one is missing. The
 * reparenting test calls World directly and covers the parent and child rules on their own. The
 * last test follows a queue whose middle command throws.
 */
#include "engine/ecs/commands.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/test_helpers.h"

namespace engine {
namespace {

struct Hp {
    int v = 0;
};
struct Score {
    int v = 0;
};

TEST(Commands, spawned_id_is_usable_at_once_and_filled_on_apply) {
    World w;
    CommandQueue q;
    Commands cmd(w, q);
    const Entity e = cmd.spawn(Hp{5}).id();
    // Targets an id whose spawn is still queued; the apply runs in recorded order, so the entity
    // has been filled before this insert reaches it.
    cmd.entity(e).insert(Score{1});
    EXPECT_TRUE(w.is_alive(e));
    EXPECT_FALSE(w.has<Hp>(e));
    q.apply(w);
    EXPECT_EQ(testing::component<Hp>(w, e).v, 5);
    EXPECT_EQ(testing::component<Score>(w, e).v, 1);
    EXPECT_TRUE(q.empty());
}

TEST(Commands, commands_on_dead_entities_do_nothing) {
    World w;
    CommandQueue q;
    Commands cmd(w, q);
    const Entity dead = w.spawn(Hp{1});
    const Entity parent = w.spawn();
    w.despawn(dead);
    const Entity reuse = w.spawn(Hp{2});  // takes the dead id's slot
    // Each call goes through the dead id while parent is alive, so the dead receiver alone has to
    // stop them. Matching by slot would give reuse a Score and strip its Hp.
    cmd.entity(dead).insert(Score{9}).remove<Hp>().add_child(parent).despawn_descendants();
    cmd.entity(dead).despawn();
    // The mirror case, a live parent and a dead child: parent must not gain even an empty
    // Children.
    cmd.entity(parent).add_child(dead);
    EXPECT_NO_THROW(q.apply(w));
    EXPECT_TRUE(w.is_alive(reuse));
    EXPECT_EQ(testing::component<Hp>(w, reuse).v, 2);
    EXPECT_FALSE(w.has<Score>(reuse));
    EXPECT_FALSE(w.has<Children>(parent));
}

TEST(Commands, spawn_child_keeps_order_and_dies_with_a_dead_parent) {
    World w;
    CommandQueue q;
    Commands cmd(w, q);
    const Entity root = cmd.spawn().id();
    const Entity c1 = cmd.entity(root).spawn_child(Hp{1}).id();
    const Entity c2 = cmd.entity(root).spawn_child(Hp{2}).id();
    const Entity gone = w.spawn();
    w.despawn(gone);
    // The parent is already dead when this is recorded, so the apply leaves the new child dead
    // too, not alive without a parent.
    const Entity orphan = cmd.entity(gone).spawn_child(Hp{3}).id();
    q.apply(w);
    const auto kids = testing::component<Children>(w, root);
    EXPECT_EQ(kids.list, (std::vector<Entity>{c1, c2}));
    EXPECT_EQ(testing::component<Parent>(w, c2).entity, root);
    EXPECT_FALSE(w.is_alive(orphan));
}

TEST(Commands, recursive_despawn_removes_the_whole_subtree_only) {
    World w;
    const Entity root = w.spawn();
    const Entity mid = w.spawn();
    const Entity leaf = w.spawn();
    const Entity sibling = w.spawn();
    const Entity outside = w.spawn();
    w.add_child(root, mid);
    w.add_child(mid, leaf);
    w.add_child(root, sibling);
    CommandQueue q;
    Commands cmd(w, q);
    cmd.entity(mid).despawn();
    q.apply(w);
    EXPECT_FALSE(w.is_alive(mid));
    EXPECT_FALSE(w.is_alive(leaf));
    EXPECT_TRUE(w.is_alive(root));
    EXPECT_TRUE(w.is_alive(sibling));
    EXPECT_EQ(testing::component<Children>(w, root).list, (std::vector<Entity>{sibling}));

    // Keeps root itself, but its Children component goes once the list is empty.
    cmd.entity(root).despawn_descendants();
    q.apply(w);
    EXPECT_TRUE(w.is_alive(root));
    EXPECT_FALSE(w.is_alive(sibling));
    EXPECT_FALSE(w.has<Children>(root));
    EXPECT_EQ(w.entity_count(), 2u);  // root and outside
    EXPECT_TRUE(w.is_alive(outside));
}

TEST(Commands, reparenting_moves_between_ordered_lists_and_refuses_cycles) {
    World w;
    const Entity a = w.spawn();
    const Entity b = w.spawn();
    const Entity c = w.spawn();
    EXPECT_TRUE(w.add_child(a, b));
    EXPECT_TRUE(w.add_child(a, c));
    EXPECT_TRUE(w.add_child(b, c));  // moves c from a to b
    EXPECT_EQ(testing::component<Children>(w, a).list, (std::vector<Entity>{b}));
    EXPECT_EQ(testing::component<Parent>(w, c).entity, b);
    // The links are now a -> b -> c, so putting a under c would close a loop.
    EXPECT_FALSE(w.add_child(c, a));  // a is c's ancestor
    EXPECT_FALSE(w.add_child(a, a));
    // b was the last child of a, so a loses its Children component as well.
    EXPECT_TRUE(w.remove_parent(b));
    EXPECT_FALSE(w.has<Children>(a));
    EXPECT_FALSE(w.has<Parent>(b));
}

TEST(Commands, resources_and_custom_commands) {
    World w;
    CommandQueue q;
    Commands cmd(w, q);
    cmd.insert_resource(Score{3});
    cmd.init_resource<Score>();  // exists by then: kept
    cmd.init_resource<Hp>();
    // Queued after the init of Hp, so resource_mut finds the resource already there.
    cmd.add([](World& world) { world.resource_mut<Hp>().v = 7; });
    EXPECT_FALSE(w.contains_resource<Score>());
    q.apply(w);
    EXPECT_EQ(testing::resource<Score>(w).v, 3);
    EXPECT_EQ(testing::resource<Hp>(w).v, 7);
    cmd.remove_resource<Score>();
    q.apply(w);
    EXPECT_FALSE(w.contains_resource<Score>());
}

TEST(Commands, a_throwing_command_is_released_and_the_rest_run_once_on_the_next_apply) {
    World w;
    CommandQueue q;
    Commands cmd(w, q);
    // Each command owns a token; a command's token is released exactly when the command is.
    const auto token = std::make_shared<int>(0);
    std::vector<std::string> ran;
    cmd.add([token, &ran](World&) { ran.push_back("first"); });
    cmd.add([token, &ran](World&) {
        ran.push_back("throws");
        throw std::runtime_error("bad command");
    });
    cmd.add([token, &ran](World&) { ran.push_back("last"); });
    // Four holders exist before this call: the local token and one copy per command. The first
    // command and the throwing one are released, leaving two.
    EXPECT_THROW(q.apply(w), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "throws"}));
    EXPECT_EQ(token.use_count(), 2) << "only the command not yet run still holds the token";
    EXPECT_EQ(q.size(), 1u);

    q.apply(w);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "throws", "last"}));
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace engine
