/*
 * Checks how MeshParts joins several meshes into one set of vertex arrays and one index list. One
 * test pushes a complete mesh after another and follows its vertices through the matrices; the
 * other pushes incomplete meshes and checks what is filled in.
 */
#include "world/mesh_parts.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace client {
namespace {

// Has positions only, so each test adds just the attributes it is about.
engine::Mesh triangle() {
    engine::Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    return m;
}

TEST(MeshParts, push_places_positions_turns_normals_and_offsets_indices) {
    MeshParts parts;
    parts.push(triangle(), glm::mat4(1.0f), glm::mat3(1.0f));  // something before, so indices are offset
    engine::Mesh m = triangle();
    m.normals = {{0, 0, 2}, {0, 0, 1}, {0, 0, 1}};
    m.uv0 = {{0.5f, 0.25f}, {1, 0}, {0, 1}};
    m.indices = std::vector<uint16_t>{2, 1, 0};
    // The rightmost matrix acts first. Vertex 1 at (1, 0, 0) turns to (0, 0, -1), is unchanged by
    // the scale of 1 along z, and moves to (10, 0, -1).
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), {10, 0, 0}) *
                            glm::scale(glm::mat4(1.0f), {2, 2, 1}) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0});
    // Normals need the inverse transpose because the scale is uneven; the plain matrix would tilt
    // them off their surfaces.
    parts.push(m, world, glm::inverseTranspose(glm::mat3(world)));

    ASSERT_EQ(parts.positions.size(), 6u);
    EXPECT_NEAR(glm::distance(parts.positions[4], glm::vec3(10, 0, -1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(parts.normals[3], glm::vec3(1, 0, 0)), 0.0f, 1e-5f) << "turned and unit length";
    EXPECT_EQ(parts.uvs[3], glm::vec2(0.5f, 0.25f)) << "uvs unchanged";
    // The first triangle has no indices and gets 0, 1, 2. The second one's 2, 1, 0 are raised by
    // the 3 vertices already there.
    EXPECT_EQ(parts.indices, (std::vector<uint32_t>{0, 1, 2, 5, 4, 3}));
}

TEST(MeshParts, missing_attributes_get_their_defaults) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(engine::Mesh&);
        std::size_t vertices;
        // The normal and uv expected of vertex 0; the other vertices are only counted.
        glm::vec3 normal;
        glm::vec2 uv;
        std::vector<uint32_t> indices;
    };
    const Case cases[] = {
        {"no normals, uvs or indices: a plain triangle list facing up",
         [](engine::Mesh&) {},
         3,
         {0, 1, 0},
         {0, 0},
         {0, 1, 2}},
        {"normals of another length count as missing",
         [](engine::Mesh& m) {
             m.normals = {{1, 0, 0}};
         },
         3,
         {0, 1, 0},
         {0, 0},
         {0, 1, 2}},
        {"a zero normal faces up",
         [](engine::Mesh& m) { m.normals.assign(3, glm::vec3(0)); },
         3,
         {0, 1, 0},
         {0, 0},
         {0, 1, 2}},
        {"32-bit indices",
         [](engine::Mesh& m) {
             m.indices = std::vector<uint32_t>{1, 2, 0};
         },
         3,
         {0, 1, 0},
         {0, 0},
         {1, 2, 0}},
        {"no positions: nothing at all",
         [](engine::Mesh& m) {
             m.positions.clear();
             // These indices would refer to vertices that do not exist, so they must be dropped
             // along with the mesh.
             m.indices = std::vector<uint32_t>{0, 1, 2};
         },
         0,
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        engine::Mesh m = triangle();
        c.change(m);
        // A fresh MeshParts for each case lets the expected indices start at 0.
        MeshParts parts;
        parts.push(m, glm::mat4(1.0f), glm::mat3(1.0f));
        ASSERT_EQ(parts.positions.size(), c.vertices) << c.name;
        EXPECT_EQ(parts.normals.size(), c.vertices) << c.name;
        EXPECT_EQ(parts.uvs.size(), c.vertices) << c.name;
        EXPECT_EQ(parts.indices, c.indices) << c.name;
        // With no vertices there is no element 0 to read below.
        if (c.vertices == 0) continue;
        EXPECT_EQ(parts.normals[0], c.normal) << c.name;
        EXPECT_EQ(parts.uvs[0], c.uv) << c.name;
    }
}

}  // namespace
}  // namespace client
