/*
 * Checks how a list of draw items is turned into a drawing order, using plain data and no graphics
 * context. build_draw_order returns indices into the item list, with opaque and masked items first
 * and blended ones after transparent_begin, along with batches of neighbours that share a
 * material. Opaque items may be regrouped freely, whereas blended ones must stay far to near.
 * camera_order is tested the same way, as a list of indices.
 */
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// The material is an index into the test's material list, and the position becomes the translation
// of the item's matrix, from which its depth is taken.
DrawItem item_at(std::uint32_t material, glm::vec3 position, std::uint32_t mesh = 0) {
    return DrawItem{GpuMeshHandle{mesh, 1}, material, glm::translate(glm::mat4(1.0f), position)};
}

DrawMaterial material(AlphaMode mode) {
    DrawMaterial m;
    m.alpha_mode = mode;
    return m;
}

TEST(DrawOrder, opaque_first_then_transparent_back_to_front) {
    const std::vector<DrawMaterial> materials{material(AlphaMode::Blend), material(AlphaMode::Opaque),
                                              material(AlphaMode::Mask)};
    const std::vector<DrawItem> items{
        item_at(0, {0, 0, -2}),   // near transparent
        item_at(1, {0, 0, -50}),  // opaque
        item_at(0, {0, 0, -30}),  // far transparent
        item_at(2, {0, 0, -1}),   // masked counts as opaque
        item_at(0, {0, 0, -10}),
    };
    // With an identity view the camera sits at the origin looking down -z, so a lower z is farther
    // away. The blended items at -30, -10 and -2 have indices 2, 4 and 0.
    const DrawOrder order = build_draw_order(items, materials, glm::mat4(1.0f));
    ASSERT_EQ(order.items.size(), 5u);
    EXPECT_EQ(order.transparent_begin, 2u);
    EXPECT_EQ(order.items[0], 1u);
    EXPECT_EQ(order.items[1], 3u);
    EXPECT_EQ(std::vector<std::uint32_t>(order.items.begin() + 2, order.items.end()),
              (std::vector<std::uint32_t>{2, 4, 0}));
}

TEST(DrawOrder, transparent_depth_is_measured_in_view_space) {
    const std::vector<DrawMaterial> materials{material(AlphaMode::Blend)};
    const std::vector<DrawItem> items{item_at(0, {0, 0, 5}), item_at(0, {0, 0, -5})};
    // The camera stands at z = +10 looking down -z: the item at z = -5 is the farther one.
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
    // Seen from z = 10 the items are 5 and 15 away, so index 1 is drawn first. World z alone could
    // not give both this result and the reverse one below.
    EXPECT_EQ(build_draw_order(items, materials, view).items, (std::vector<std::uint32_t>{1, 0}));
    // Turned around at z = -10 looking up +z, the order flips.
    const glm::mat4 back = glm::lookAt(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
    EXPECT_EQ(build_draw_order(items, materials, back).items, (std::vector<std::uint32_t>{0, 1}));
}

TEST(DrawOrder, equal_transparent_depths_keep_list_order) {
    const std::vector<DrawMaterial> materials{material(AlphaMode::Blend)};
    // The items share a depth but not a distance from the eye: the third is farther off in a
    // straight line and would come first if distance decided. Only a stable sort by view depth
    // keeps 0, 1, 2.
    const std::vector<DrawItem> items{item_at(0, {1, 0, -3}), item_at(0, {-1, 0, -3}),
                                      item_at(0, {0, 2, -3})};
    EXPECT_EQ(build_draw_order(items, materials, glm::mat4(1.0f)).items,
              (std::vector<std::uint32_t>{0, 1, 2}));
}

TEST(DrawOrder, opaque_items_batch_by_material) {
    const std::vector<DrawMaterial> materials(3, material(AlphaMode::Opaque));
    std::vector<DrawItem> items;
    // Materials cycle through 0, 1, 2, so neighbours in the list never share one. Each material
    // gets 30 / 3 = 10 items, spread over five meshes.
    for (std::uint32_t i = 0; i < 30; ++i) items.push_back(item_at(i % 3, {0, 0, -float(i)}, i % 5));
    const DrawOrder order = build_draw_order(items, materials, glm::mat4(1.0f));
    ASSERT_EQ(order.batches.size(), 3u);
    for (const DrawBatch& b : order.batches) {
        EXPECT_EQ(b.end - b.begin, 10u);
        // A batch covers positions from begin up to but not including end in order.items, so
        // reaching the item takes a second lookup.
        for (std::uint32_t k = b.begin; k < b.end; ++k) EXPECT_EQ(items[order.items[k]].material, b.material);
    }
}

TEST(DrawOrder, depth_order_of_transparent_items_wins_over_batching) {
    const std::vector<DrawMaterial> materials{material(AlphaMode::Blend), material(AlphaMode::Blend)};
    // Already listed far to near, with materials 0, 1, 0. Joining the two items of material 0
    // would save a batch but draw the middle one out of turn.
    const std::vector<DrawItem> items{item_at(0, {0, 0, -3}), item_at(1, {0, 0, -2}), item_at(0, {0, 0, -1})};
    const DrawOrder order = build_draw_order(items, materials, glm::mat4(1.0f));
    EXPECT_EQ(order.items, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(order.batches.size(), 3u);
}

TEST(DrawOrder, items_with_unknown_material_are_left_out) {
    const std::vector<DrawMaterial> materials{material(AlphaMode::Opaque)};
    // Index 7 lies past the end of a one-entry material list, so the item is dropped instead of
    // being looked up.
    const std::vector<DrawItem> items{item_at(0, {}), item_at(7, {})};
    EXPECT_EQ(build_draw_order(items, materials, glm::mat4(1.0f)).items, (std::vector<std::uint32_t>{0}));
}

TEST(CameraOrder, sorts_by_order_keeping_ties_in_list_order) {
    std::vector<CameraView> cameras(4);
    cameras[0].order = 1;
    cameras[1].order = -1;
    cameras[2].order = 1;
    cameras[3].order = 0;
    // Orders -1 and 0 come first; the two cameras with order 1 tie and keep their list order, 0
    // before 2.
    EXPECT_EQ(camera_order(cameras), (std::vector<std::uint32_t>{1, 3, 0, 2}));
}

}  // namespace
}  // namespace engine
