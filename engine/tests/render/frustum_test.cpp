/*
 * Checks which boxes a camera can see, first against the frustum alone, then for lists of draw
 * items, and last through plan_frame, where the result limits what a view draws. The frustum is
 * taken from a view-projection matrix, and an item's box is its mesh's box moved by the item's
 * matrix. No graphics context is needed, since meshes are inserted as bare bounding boxes.
 */
#include "engine/render/frustum.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// A camera at the origin looking along -Z, 90 degrees wide and high, from 1 to 100.
glm::mat4 view_proj() {
    return glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
}

// half is half an edge, so the default gives a cube with edges of length 1.
Aabb cube_at(glm::vec3 centre, float half = 0.5f) {
    return {centre - half, centre + half};
}

TEST(Frustum, boxes_inside_straddling_and_outside_each_plane) {
    const Frustum f = frustum_of(view_proj());
    struct Case {
        const char* name;
        Aabb box;
        bool visible;
    };
    // The box across the left edge spans x from -10.9 to -9.9 and just reaches the view's limit of
    // -10 at its centre depth. The box around the whole view has no corner inside it, so testing
    // corners alone would miss it.
    const Case cases[] = {
        {"in front", cube_at({0, 0, -10}), true},
        {"behind the camera", cube_at({0, 0, 10}), false},
        {"before the near plane", cube_at({0, 0, -0.2f}, 0.1f), false},
        {"beyond the far plane", cube_at({0, 0, -120}), false},
        {"across the far plane", cube_at({0, 0, -100}), true},
        {"left of the view", cube_at({-20, 0, -10}), false},
        {"right of the view", cube_at({20, 0, -10}), false},
        {"above the view", cube_at({0, 20, -10}), false},
        {"below the view", cube_at({0, -20, -10}), false},
        {"across the left edge", cube_at({-10.4f, 0, -10}), true},
        {"around the whole view", cube_at({0, 0, 0}, 500.0f), true},
    };
    for (const Case& c : cases) EXPECT_EQ(intersects(f, c.box), c.visible) << c.name;
}

TEST(Frustum, items_are_placed_by_their_matrix_and_skinned_ones_always_count) {
    GpuMeshes meshes;
    const GpuMeshHandle box = meshes.insert(GpuMesh{.aabb = cube_at({0, 0, 0})});
    const auto at = [](glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); };
    std::vector<DrawItem> items = {
        {box, 0, at({0, 0, -10})},                              // 0 seen
        {box, 0, at({0, 0, 10})},                               // 1 behind
        {box, 0, at({0, 0, 10})},                               // 2 behind, but skinned
        {GpuMeshHandle{}, 0, at({0, 0, -10})},                  // 3 mesh gone
        {box, 0, glm::scale(at({-12, 0, -10}), glm::vec3(4))},  // 4 scaled into the view
    };
    // Joints make the item skinned. Its bones can carry it away from the mesh's stored box, so
    // that box must not be used to hide it.
    items[2].joints = {0, 3};
    // The scale makes the last box reach from -14 to -10 in x and back to z = -12, where the view
    // is 12 wide to each side, so they overlap. Unscaled it would end at x = -11.5 and stay
    // outside. An item whose mesh is gone counts as unseen.
    EXPECT_EQ(items_in_view(items, meshes, frustum_of(view_proj())),
              (std::vector<std::uint8_t>{1, 0, 1, 0, 1}));
}

TEST(Frustum, a_view_orders_only_what_it_can_see) {
    Renderer renderer;
    const GpuMeshHandle box = renderer.meshes.insert(GpuMesh{.aabb = cube_at({0, 0, 0})});
    RenderFrame frame;
    frame.materials.resize(2);
    frame.materials[1].alpha_mode = AlphaMode::Blend;
    const auto at = [](glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); };
    frame.items = {{box, 0, at({0, 0, -10})},
                   {box, 0, at({0, 0, 30})},
                   {box, 1, at({0, 0, -20})},
                   {box, 1, at({500, 0, -20})}};
    frame.cameras.push_back(CameraView{});
    const FramePlan plan = plan_frame(renderer, frame, {64, 64});
    ASSERT_EQ(plan.views.size(), 1u);
    // The indices still refer to frame.items, not to a shortened list: item 2 keeps its number
    // although item 1, behind the camera, was dropped.
    EXPECT_EQ(plan.views[0].order.items, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(plan.views[0].order.transparent_begin, 1u);
}

}  // namespace
}  // namespace engine
