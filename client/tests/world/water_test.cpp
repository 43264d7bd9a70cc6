/*
 * Checks the water surface and the sea floor below it. The surface consists of squares two units
 * wide with four vertices of their own, which the tests look up by first corner and compare with
 * the low vertices counted on the map. The floor is a single quad over the same extent.
 */
#include "world/water.h"

#include <array>
#include <map>

#include <gtest/gtest.h>

#include "map/island_map.h"

namespace client {
namespace {

// A square two units wide touches 3 by 3 map vertices, so the result runs from 0 to 9. A height of
// exactly 0.02 does not count as low.
int low_vertices(int32_t x0, int32_t z0) {
    int low = 0;
    for (int32_t j = 0; j <= 2; ++j) {
        for (int32_t i = 0; i <= 2; ++i) low += game::vertex_height(x0 + i, z0 + j) < 0.02f ? 1 : 0;
    }
    return low;
}

// The water squares of the mesh, by their first corner.
std::map<std::pair<int32_t, int32_t>, std::size_t> squares_of(const engine::Mesh& mesh) {
    std::map<std::pair<int32_t, int32_t>, std::size_t> squares;
    for (std::size_t v = 0; v < mesh.positions.size(); v += 4) {
        squares[{static_cast<int32_t>(mesh.positions[v].x), static_cast<int32_t>(mesh.positions[v].z)}] = v;
    }
    return squares;
}

TEST(Water, a_square_gets_water_when_any_of_its_nine_vertices_is_low) {
    const engine::Mesh mesh = build_water_mesh();
    const auto squares = squares_of(mesh);
    std::optional<std::pair<int32_t, int32_t>> one_low;
    std::size_t dry = 0;
    // Covers the whole extent by first corners: x from -12 to 330 gives 172 squares, z from -12 to
    // 586 gives 300.
    for (int32_t z0 = -12; z0 <= 586; z0 += 2) {
        for (int32_t x0 = -12; x0 <= 330; x0 += 2) {
            const int low = low_vertices(x0, z0);
            EXPECT_EQ(squares.contains({x0, z0}), low > 0) << x0 << "," << z0;
            if (low == 1 && !one_low) one_low = {x0, z0};
            dry += low == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(dry, 0u) << "the island has land";
    ASSERT_TRUE(one_low) << "a shore square with one low vertex";
    // That square is full and flat at height 0.
    const std::size_t v = squares.at(*one_low);
    const float x = static_cast<float>(one_low->first), z = static_cast<float>(one_low->second);
    const std::array<glm::vec3, 4> corners = {glm::vec3(x, 0, z), glm::vec3(x + 2, 0, z),
                                              glm::vec3(x + 2, 0, z + 2), glm::vec3(x, 0, z + 2)};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(mesh.positions[v + k], corners[k]);
        EXPECT_EQ(mesh.normals[v + k], glm::vec3(0, 1, 0));
    }
    EXPECT_LE(squares.size(), 172u * 300u);
    EXPECT_TRUE(squares.contains({-12, -12}) && squares.contains({330, 586})) << "beyond the map is sea";
}

TEST(Water, texture_coordinates_repeat_every_seven_units_and_triangles_face_up) {
    const engine::Mesh mesh = build_water_mesh();
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        // The factor is one seventh, so x = 7 gives 1 and the texture starts again.
        ASSERT_EQ(mesh.uv0[v],
                  glm::vec2(mesh.positions[v].x * 0.14285715f, mesh.positions[v].z * 0.14285715f));
    }
    const auto squares = squares_of(mesh);
    // Checked just if the map has water at the origin, where the coordinates are easy to state.
    if (squares.contains({0, 0})) {
        const std::size_t v = squares.at({0, 0});
        EXPECT_EQ(mesh.uv0[v], glm::vec2(0, 0));
        EXPECT_EQ(mesh.uv0[v + 2], glm::vec2(2.0f / 7.0f, 2.0f / 7.0f));
    }
    const auto& idx = std::get<std::vector<uint32_t>>(mesh.indices);
    // Four vertices make two triangles, so six indices per square.
    ASSERT_EQ(idx.size(), mesh.positions.size() / 4 * 6);
    EXPECT_EQ(std::vector<uint32_t>(idx.begin(), idx.begin() + 6), (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
}

TEST(Water, the_sea_floor_lies_085_below_over_the_whole_extent) {
    const engine::Mesh floor = build_sea_floor_mesh();
    // The far corner is the last square's first corner plus its width: 330 + 2 = 332 and 586 + 2 =
    // 588.
    EXPECT_EQ(floor.positions,
              (std::vector<glm::vec3>{
                  {-12, -0.85f, -12}, {332, -0.85f, -12}, {332, -0.85f, 588}, {-12, -0.85f, 588}}));
    EXPECT_EQ(floor.uv0, std::vector<glm::vec2>(4, glm::vec2(0)));
    EXPECT_EQ(floor.normals, std::vector<glm::vec3>(4, glm::vec3(0, 1, 0)));
    EXPECT_EQ(std::get<std::vector<uint32_t>>(floor.indices), (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
}

}  // namespace
}  // namespace client
