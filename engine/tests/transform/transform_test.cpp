#include "engine/transform/transform.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "ecs/test_helpers.h"
#include "engine/app/app.h"
#include "engine/transform/visibility.h"

namespace engine {
namespace {

void expect_near(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

struct Mover {};

void move_parent(Query<Transform&, With<Mover>> movers) {
    for (Transform& t : movers) t.translation.x += 10;
}

TEST(Transform, a_child_follows_its_parent_in_the_same_frame) {
    App app;
    app.add_plugins(transform_plugin);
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
    expect_near(testing::component<GlobalTransform>(w, grandchild).translation(), {9, 2, 0});
}

TEST(Transform, unchanged_globals_are_not_rewritten) {
    App app;
    app.add_plugins(transform_plugin);
    std::vector<std::size_t> moved;
    app.add_systems(Schedule::Last,
                    [&moved](Query<Entity, Changed<GlobalTransform>> q) { moved.push_back(q.count()); });
    World& w = app.world();
    const Entity still = w.spawn(Transform::from_xyz(1, 2, 3));
    const Entity mover = w.spawn(Transform{});
    app.update();
    w.get_mut<Transform>(mover)->translation.y = 5;
    app.update();
    app.update();
    EXPECT_EQ(moved, (std::vector<std::size_t>{2, 1, 0}));
    expect_near(testing::component<GlobalTransform>(w, still).translation(), {1, 2, 3});
}

TEST(Transform, look_at_points_forward_at_the_target) {
    Transform t = Transform::from_xyz(0, 10, 10);
    t.look_at(glm::vec3(0), glm::vec3(0, 1, 0));
    expect_near(t.forward(), glm::normalize(glm::vec3(0, -10, -10)));
    EXPECT_NEAR(glm::dot(t.right(), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST(Visibility, propagates_down_the_tree) {
    App app;
    app.add_plugins(transform_plugin);
    World& w = app.world();
    struct Row {
        Visibility root, mid, leaf;
        bool root_v, mid_v, leaf_v;
    };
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

}  // namespace
}  // namespace engine
