/*
 * Checks mesh building, validation, bounding boxes and colour conversion against values worked out
 * by hand. Meshes are made in code, and indices are read through index_at and index_count, which
 * hide whether they are 16 or 32 bits wide.
 */
#include "engine/asset_data/mesh.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/asset_data/color.h"

namespace engine {
namespace {

TEST(Cuboid, has_outward_faces_and_a_tight_box) {
    const Mesh cube = make_cuboid({2.0f, 4.0f, 6.0f});
    // Six faces with four corners each give 24 vertices, since a corner needs a separate normal
    // per face. Two triangles per face give 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(cube.positions.size(), 24u);
    EXPECT_EQ(index_count(cube), 36u);
    EXPECT_EQ(mesh_problem(cube), nullptr);
    EXPECT_EQ(compute_aabb(cube), (Aabb{{-1, -2, -3}, {1, 2, 3}}));
    // Every triangle winds counter-clockwise seen from outside: its geometric normal matches the vertex one.
    for (std::size_t t = 0; t < 36; t += 3) {
        const glm::vec3 a = cube.positions[index_at(cube, t)];
        const glm::vec3 b = cube.positions[index_at(cube, t + 1)];
        const glm::vec3 c = cube.positions[index_at(cube, t + 2)];
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        EXPECT_GT(glm::dot(n, cube.normals[index_at(cube, t)]), 0.99f) << "triangle " << t / 3;
    }
}

TEST(Aabb, follows_a_transform) {
    const Aabb box{{-1, -1, -1}, {1, 1, 1}};
    const glm::mat4 m =
        glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 0}), glm::radians(45.0f), {0, 1, 0});
    const Aabb moved = transform_aabb(box, m);
    // The box turns about y first and moves afterwards. A half size of 1 on x and z becomes cos 45
    // + sin 45 = sqrt(2), while y keeps its 1.
    const float r = std::sqrt(2.0f);
    EXPECT_NEAR(moved.min.x, 10 - r, 1e-5f);
    EXPECT_NEAR(moved.max.x, 10 + r, 1e-5f);
    EXPECT_NEAR(moved.max.y, 1.0f, 1e-5f);
    EXPECT_NEAR(moved.max.z, r, 1e-5f);
}

TEST(Mesh, problems_are_reported) {
    struct Case {
        const char* name;
        Mesh mesh;
        bool drawable;
    };
    Mesh bad_normals = make_quad({1, 1});
    bad_normals.normals.pop_back();
    Mesh bad_index = make_quad({1, 1});
    // Index 9 points past the quad's vertices.
    bad_index.indices = std::vector<std::uint16_t>{0, 1, 9};
    Mesh partial = make_quad({1, 1});
    // Two indices cannot form a triangle, though both are in range.
    partial.indices = std::vector<std::uint32_t>{0, 1};
    Mesh plain;
    plain.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Case cases[] = {
        {"empty", Mesh{}, false},          {"attribute length", bad_normals, false},
        {"index range", bad_index, false}, {"partial triangle", partial, false},
        {"no indices", plain, true},       {"quad", make_quad({1, 1}), true},
    };
    for (const Case& c : cases) EXPECT_EQ(mesh_problem(c.mesh) == nullptr, c.drawable) << c.name;
}

TEST(Color, srgb_round_trips) {
    // 0.002 lies on the straight part of the sRGB curve, the larger values on the power part.
    for (const float v : {0.0f, 0.002f, 0.2f, 0.5f, 0.8f, 1.0f})
        EXPECT_NEAR(linear_to_srgb(srgb_to_linear(v)), v, 1e-5f);
    EXPECT_NEAR(Color::srgb(0.5f, 0.5f, 0.5f).linear.r, 0.214f, 1e-3f);
    // Alpha is not colour and passes through unconverted.
    EXPECT_EQ(Color::srgb(1, 1, 1, 0.25f).linear.a, 0.25f);
}

}  // namespace
}  // namespace engine
