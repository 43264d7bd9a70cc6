/*
 * Builds a small entity tree by hand, lets one update write the global transforms, and compares
 * the merged world box with numbers worked out on paper.
 */
#include "engine/scene/model_bounds.h"

#include <gtest/gtest.h>

#include "ecs/test_helpers.h"
#include "engine/app/app.h"

namespace engine {
namespace {

TEST(ModelBounds, the_box_around_every_placed_mesh_below_the_root) {
    App app;
    app.add_plugins(transform_plugin);
    World& w = app.world();
    const Aabb unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // The root's own mesh is not part of the model below it.
    const Entity root = w.spawn(Transform::from_xyz(10, 0, 0), MeshBounds{{{-50, -50, -50}, {50, 50, 50}}});
    const Entity arm = w.spawn(Transform::from_xyz(0, 2, 0));
    const Entity hand = w.spawn(Transform::from_scale(glm::vec3(4.0f)), MeshBounds{unit});
    const Entity foot = w.spawn(Transform::from_xyz(0, -1, 0), MeshBounds{unit});
    const Entity bare = w.spawn(Transform::from_xyz(100, 100, 100));
    w.add_child(root, arm);
    w.add_child(arm, hand);
    w.add_child(root, foot);
    w.add_child(root, bare);
    // The global transforms come from this update, so the tree has to be complete before it and
    // the boxes can be asked for after it.
    app.update();

    auto children = w.query<const Children&>();
    auto meshes = w.query<const MeshBounds&, const GlobalTransform&>();
    const std::optional<Aabb> model = model_world_bounds(root, children, meshes);
    ASSERT_TRUE(model);
    // The hand is at (10, 2, 0) with half size 0.5 * 4 = 2, so its y runs from 0 to 4; the foot at
    // (10, -1, 0) runs from -1.5 to -0.5. Their union is this box. The bare entity at (110, 100,
    // 100) has no mesh and does not stretch it.
    EXPECT_EQ(*model, (Aabb{{8, -1.5f, -2}, {12, 4, 2}}));
    EXPECT_EQ(
        world_bounds(testing::component<MeshBounds>(w, foot), testing::component<GlobalTransform>(w, foot)),
        (Aabb{{9.5f, -1.5f, -0.5f}, {10.5f, -0.5f, 0.5f}}));
    EXPECT_FALSE(model_world_bounds(bare, children, meshes)) << "nothing below it";
    EXPECT_FALSE(model_world_bounds(w.spawn(MeshBounds{unit}), children, meshes)) << "no children";
}

}  // namespace
}  // namespace engine
