/*
 * Checks how local transforms and visibilities become global ones down the parent tree. Tests edit
 * components, call App::update() and then read the results, since the propagation runs inside the
 * update. Small trees are compared with hand-worked numbers, while a long random test compares
 * against expected_global and expected_visible, which walk the parent links without using the
 * propagated components. Systems in the Last schedule count changed components, to show that
 * unchanged ones are left alone.
 */
#include "engine/transform/transform.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "ecs/test_helpers.h"
#include "engine/app/app.h"
#include "engine/transform/visibility.h"

namespace engine {
namespace {

// Compares with an absolute tolerance, as rotations by angles like half pi are not exact in
// floats. A miss does not stop the calling test.
void expect_near(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Tag that limits move_parent to the parent; if the child moved as well, its position would no
// longer show what it inherits.
struct Mover {};

void move_parent(Query<Transform&, With<Mover>> movers) {
    for (Transform& t : movers) t.translation.x += 10;
}

TEST(Transform, a_child_follows_its_parent_in_the_same_frame) {
    App app;
    app.add_plugins(transform_plugin);
    // The move happens in Update, so the propagation has to run later in the same frame. One that
    // ran earlier would leave the parent at x = 1 and the child at -1.
    app.add_systems(Schedule::Update, system<move_parent>());
    World& w = app.world();
    Transform parent_t = Transform::from_xyz(1, 0, 0);
    parent_t.rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    parent_t.scale = glm::vec3(2);
    const Entity parent = w.spawn(parent_t, Mover{});
    const Entity child = w.spawn(Transform::from_xyz(0, 0, -1));
    const Entity grandchild = w.spawn(Transform::from_xyz(0, 1, 0));
    w.add_child(parent, child);
    w.add_child(child, grandchild);
    app.update();
    // Parent at x = 11 after moving; turned 90° about +Y, so the child's -Z becomes -X, scaled by 2.
    expect_near(testing::component<GlobalTransform>(w, parent).translation(), {11, 0, 0});
    expect_near(testing::component<GlobalTransform>(w, child).translation(), {9, 0, 0});
    // The grandchild's offset of 1 up becomes 2, because the parent's scale carries on through the
    // unscaled child. The turn about Y leaves that offset pointing up.
    expect_near(testing::component<GlobalTransform>(w, grandchild).translation(), {9, 2, 0});
}

TEST(Transform, unchanged_globals_are_not_rewritten) {
    App app;
    app.add_plugins(transform_plugin);
    std::vector<std::size_t> moved;
    // Last runs after the propagation, so this count includes the globals written in the same
    // frame.
    app.add_systems(Schedule::Last,
                    [&moved](Query<Entity, Changed<GlobalTransform>> q) { moved.push_back(q.count()); });
    World& w = app.world();
    const Entity still = w.spawn(Transform::from_xyz(1, 2, 3));
    const Entity mover = w.spawn(Transform{});
    app.update();
    w.get_mut<Transform>(mover)->translation.y = 5;
    app.update();
    app.update();
    // Both globals are new in the first frame, the mover's alone changes in the second, and
    // nothing changes in the third.
    EXPECT_EQ(moved, (std::vector<std::size_t>{2, 1, 0}));
    expect_near(testing::component<GlobalTransform>(w, still).translation(), {1, 2, 3});
}

TEST(Transform, look_at_points_forward_at_the_target) {
    Transform t = Transform::from_xyz(0, 10, 10);
    t.look_at(glm::vec3(0), glm::vec3(0, 1, 0));
    expect_near(t.forward(), glm::normalize(glm::vec3(0, -10, -10)));
    // The forward direction alone would still allow a roll around it. A right vector at right
    // angles to world up rules that out.
    EXPECT_NEAR(glm::dot(t.right(), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST(Visibility, propagates_down_the_tree) {
    App app;
    app.add_plugins(transform_plugin);
    World& w = app.world();
    // One tree from top to bottom: what is set on each level, then what should come out.
    struct Row {
        Visibility root, mid, leaf;
        bool root_v, mid_v, leaf_v;
    };
    // Inherited takes the parent's result, and Visible or Hidden replaces it from there down. In
    // the third row the middle entity shows itself and its leaf although the root is hidden.
    const Row rows[] = {
        {Visibility::Inherited, Visibility::Inherited, Visibility::Inherited, true, true, true},
        {Visibility::Hidden, Visibility::Inherited, Visibility::Inherited, false, false, false},
        {Visibility::Hidden, Visibility::Visible, Visibility::Inherited, false, true, true},
        {Visibility::Visible, Visibility::Hidden, Visibility::Inherited, true, false, false},
        {Visibility::Inherited, Visibility::Inherited, Visibility::Hidden, true, true, false},
    };
    for (const Row& r : rows) {
        const Entity root = w.spawn(r.root);
        const Entity mid = w.spawn(r.mid);
        const Entity plain = w.spawn();  // no Visibility: passes the parent's value through
        const Entity leaf = w.spawn(r.leaf);
        w.add_child(root, mid);
        w.add_child(mid, plain);
        w.add_child(plain, leaf);
        app.update();
        EXPECT_EQ(testing::component<InheritedVisibility>(w, root).visible, r.root_v);
        EXPECT_EQ(testing::component<InheritedVisibility>(w, mid).visible, r.mid_v);
        EXPECT_EQ(testing::component<InheritedVisibility>(w, leaf).visible, r.leaf_v);
        EXPECT_FALSE(w.has<InheritedVisibility>(plain));
        w.despawn(root);
    }
}

// Whether a strict ancestor of `e` is a culled SubtreeCulling: its global may be stale, and it is hidden.
bool below_culled(const World& w, Entity e) {
    // Starts at the parent, so an entity's own culled flag does not count: a culled entity keeps
    // its own global and visibility current, and just what lies below it is held back.
    for (const Parent* p = w.get<Parent>(e); p != nullptr; p = w.get<Parent>(p->entity)) {
        if (const SubtreeCulling* c = w.get<SubtreeCulling>(p->entity); c && c->culled) return true;
    }
    return false;
}

// What the propagations must give, worked out from scratch: the product of the locals up to the root, or
// nothing where an ancestor without Transform keeps every walk away.
std::optional<glm::mat4> expected_global(const World& w, Entity e) {
    glm::mat4 global(1.0f);
    // Walks from the entity to the root and puts each matrix on the left, which ends as root * ...
    // * parent * entity. A missing Transform on the entity itself also gives nothing.
    for (Entity at = e;;) {
        const Transform* t = w.get<Transform>(at);
        if (t == nullptr) return std::nullopt;
        global = t->compute_matrix() * global;
        const Parent* p = w.get<Parent>(at);
        if (p == nullptr) return global;
        at = p->entity;
    }
}

// A culled ancestor hides the entity whatever is set on it. Otherwise the chain is collected
// upwards and read back from the root, so the setting nearest the entity wins: Hidden, Visible,
// Inherited gives false, true, true. Entities without Visibility change nothing, and a chain with
// nothing set is visible.
bool expected_visible(const World& w, Entity e) {
    if (below_culled(w, e)) return false;
    std::vector<Entity> chain;
    for (Entity at = e;;) {
        chain.push_back(at);
        const Parent* p = w.get<Parent>(at);
        if (p == nullptr) break;
        at = p->entity;
    }
    bool visible = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Visibility* v = w.get<Visibility>(*it);
        if (v != nullptr && *v != Visibility::Inherited) visible = *v == Visibility::Visible;
    }
    return visible;
}

// Frame after frame of random edits (moves, new parents, parents taken away, despawns, spawns, visibility
// set and taken away, globals overwritten by hand, subtrees culled and cleared): the propagations, which redo
// only what changed, always agree with a computation from scratch. A stale global or visibility after any
// edit fails here.
TEST(Propagation, only_changed_subtrees_are_redone_and_nothing_goes_stale) {
    App app;
    app.add_plugins(transform_plugin);
    World& w = app.world();
    // The fixed seed repeats the same edits on each run of a build, so a failing frame number can
    // be reached again.
    std::mt19937 rng(7);
    // The list must not be empty, or size() - 1 would wrap around. The edit loop checks this
    // before each pick.
    auto pick = [&](const std::vector<Entity>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    };
    // True once in `in` calls on average; it makes the more drastic edits rarer.
    auto coin = [&](int in) { return std::uniform_int_distribution<int>(0, in - 1)(rng) == 0; };
    auto some_transform = [&] {
        std::uniform_real_distribution<float> d(-3.0f, 3.0f);
        Transform t = Transform::from_xyz(d(rng), d(rng), d(rng));
        // The axis has a fixed y of 1, so it can't be the zero vector, which normalize could not
        // handle.
        t.rotation = glm::angleAxis(d(rng), glm::normalize(glm::vec3(d(rng), 1.0f, d(rng))));
        return t;
    };
    const Visibility kinds[] = {Visibility::Inherited, Visibility::Hidden, Visibility::Visible};
    std::vector<Entity> alive;
    for (int i = 0; i < 60; ++i) alive.push_back(w.spawn(some_transform(), kinds[i % 3]));
    // Entity i goes below entity i / 3: 1 and 2 below 0, 3 to 5 below 1. Parents have lower
    // numbers, so no loop can arise, and the longest path, 59, 19, 6, 2, 0, is four steps deep.
    for (int i = 1; i < 60; ++i)
        w.add_child(alive[static_cast<std::size_t>(i / 3)], alive[static_cast<std::size_t>(i)]);
    app.update();

    for (int frame = 0; frame < 300; ++frame) {
        // Zero edits is a possible draw, so frames in which nothing should change are mixed in.
        const int edits = std::uniform_int_distribution<int>(0, 4)(rng);
        for (int k = 0; k < edits && !alive.empty(); ++k) {
            const Entity e = pick(alive);
            switch (std::uniform_int_distribution<int>(0, 10)(rng)) {
                case 0:
                case 1:
                    w.insert(e, some_transform());
                    break;
                case 2:
                    // The new parent may be the entity itself or one below it. The walks in the
                    // expected_ functions end at an entity without Parent, so they depend on
                    // add_child leaving no loop behind.
                    w.add_child(pick(alive), e);
                    break;
                case 3:
                    w.remove_parent(e);
                    break;
                case 4:
                    if (coin(4)) {
                        w.despawn(e);
                        // Sweeps out each entity that is no longer alive, not just e, since
                        // despawning can take the entities below it along.
                        std::erase_if(alive, [&](Entity x) { return !w.is_alive(x); });
                    }
                    break;
                case 5: {
                    const Entity kid = w.spawn(some_transform());
                    // Half of the new children have no Visibility, so values must also pass
                    // through entities that lack it.
                    if (coin(2)) w.insert(kid, kinds[kid.index % 3]);
                    w.add_child(e, kid);
                    alive.push_back(kid);
                    break;
                }
                case 6:
                    w.insert(e, kinds[std::uniform_int_distribution<int>(0, 2)(rng)]);
                    break;
                case 7:
                    if (coin(3)) w.remove<Visibility>(e);
                    break;
                case 8:
                    // Shifts the translation column while the Transform stays as it was. The
                    // propagation must notice the write to its own output and put the right value
                    // back.
                    if (GlobalTransform* g = w.get_mut<GlobalTransform>(e)) g->matrix[3].x += 100.0f;
                    break;
                case 9:
                    // An existing SubtreeCulling is removed one time in four and has its flag
                    // flipped otherwise. Removing one that is culled must let the subtree catch up
                    // just as clearing the flag does.
                    if (SubtreeCulling* c = w.get_mut<SubtreeCulling>(e); c && coin(4)) {
                        w.remove<SubtreeCulling>(e);
                    } else if (c) {
                        c->culled = !c->culled;
                    } else {
                        w.insert(e, SubtreeCulling{.radius = 1.0f, .culled = coin(2)});
                    }
                    break;
                default:
                    // Without a Transform this entity and those below it have no expected global,
                    // so their globals go unchecked until a later move inserts one again.
                    if (coin(5)) w.remove<Transform>(e);
                    break;
            }
        }
        app.update();
        for (Entity e : alive) {
            // Below a culled entity an old global is allowed, so it is not compared there.
            // Visibility is still checked, because it has to be false in that place.
            if (const std::optional<glm::mat4> global = expected_global(w, e);
                global && !below_culled(w, e)) {
                const GlobalTransform* got = w.get<GlobalTransform>(e);
                ASSERT_NE(got, nullptr) << "frame " << frame;
                // The tolerance leaves room for rounding along a chain of products, yet is far
                // below the 100 that a global overwritten by hand is off by.
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        ASSERT_NEAR(got->matrix[c][r], (*global)[c][r], 1e-3f) << "frame " << frame;
            }
            // Entities without Visibility are skipped, as they may still carry an
            // InheritedVisibility from before it was removed.
            if (w.has<Visibility>(e)) {
                ASSERT_EQ(testing::component<InheritedVisibility>(w, e).visible, expected_visible(w, e))
                    << "frame " << frame;
            }
        }
    }
}

TEST(Propagation, a_culled_subtree_keeps_its_old_globals_hidden_and_catches_up_when_cleared) {
    App app;
    app.add_plugins(transform_plugin);
    World& w = app.world();
    const Entity root = w.spawn(Transform::from_xyz(1, 0, 0), Visibility::Inherited, SubtreeCulling{2.0f});
    const Entity kid = w.spawn(Transform::from_xyz(0, 1, 0), Visibility::Visible);
    w.add_child(root, kid);
    app.update();
    // The flag and both moves take effect in the same update. The root's own global follows to x =
    // 5, while the kid keeps (1, 1, 0) from the frame before.
    w.get_mut<SubtreeCulling>(root)->culled = true;
    w.get_mut<Transform>(root)->translation.x = 5;
    w.get_mut<Transform>(kid)->translation.y = 3;
    app.update();
    expect_near(testing::component<GlobalTransform>(w, root).translation(), {5, 0, 0});
    expect_near(testing::component<GlobalTransform>(w, kid).translation(), {1, 1, 0});
    EXPECT_TRUE(testing::component<InheritedVisibility>(w, root).visible);
    EXPECT_FALSE(testing::component<InheritedVisibility>(w, kid).visible) << "even one set Visible";

    // Nothing but the flag changes here, so the moves made while culled must not have been
    // forgotten: the kid lands at (5, 0, 0) + (0, 3, 0).
    w.get_mut<SubtreeCulling>(root)->culled = false;
    app.update();
    expect_near(testing::component<GlobalTransform>(w, kid).translation(), {5, 3, 0});
    EXPECT_TRUE(testing::component<InheritedVisibility>(w, kid).visible);
}

TEST(Propagation, an_entity_that_lost_its_visibility_passes_visible_on_to_a_new_child) {
    App app;
    app.add_plugins(transform_plugin);
    World& w = app.world();
    const Entity root = w.spawn(Transform{}, Visibility::Hidden);
    app.update();
    w.remove<Visibility>(root);  // its InheritedVisibility stays behind, still false
    // By now the removal is a frame old, so the new child alone has to bring the right value
    // about. Reading the root's leftover component would hide it.
    app.update();
    const Entity kid = w.spawn(Transform{}, Visibility::Inherited);
    w.add_child(root, kid);
    app.update();
    EXPECT_TRUE(testing::component<InheritedVisibility>(w, kid).visible);
}

TEST(Propagation, a_frame_without_changes_rewrites_nothing) {
    App app;
    app.add_plugins(transform_plugin);
    std::vector<std::size_t> written;
    app.add_systems(Schedule::Last, [&written](Query<Entity, Changed<GlobalTransform>> g,
                                               Query<Entity, Changed<InheritedVisibility>> v) {
        written.push_back(g.count() + v.count());
    });
    World& w = app.world();
    const Entity root = w.spawn(Transform::from_xyz(1, 0, 0), Visibility::Hidden);
    w.add_child(root, w.spawn(Transform::from_xyz(0, 1, 0), Visibility::Inherited));
    app.update();
    app.update();
    w.insert(root, Visibility::Visible);
    app.update();
    // First frame: two entities with two new components each, so 4. Second: nothing. Third: two
    // visibilities, and no globals because the transforms were not touched.
    EXPECT_EQ(written, (std::vector<std::size_t>{4, 0, 2}));  // both become visible
}

}  // namespace
}  // namespace engine
