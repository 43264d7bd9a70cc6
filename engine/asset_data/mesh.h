#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Axis-aligned box in the mesh's own coordinates.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 half_extents() const { return (max - min) * 0.5f; }
    friend bool operator==(const Aabb&, const Aabb&) = default;
};

using Indices = std::variant<std::monostate, std::vector<std::uint16_t>, std::vector<std::uint32_t>>;

// A triangle list with readable vertex data. Every non-empty attribute has one entry per position.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv0;
    std::vector<glm::vec4> colors;
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    Indices indices;  // none: the vertices in order form the triangles
};

std::size_t index_count(const Mesh& mesh);
// Index i of the triangle list, whatever the index width (or i itself without indices).
std::uint32_t index_at(const Mesh& mesh, std::size_t i);

// Empty when the mesh has no positions.
Aabb compute_aabb(const Mesh& mesh);
// The box around `box` after `transform`, e.g. a mesh's bounds in world space.
Aabb transform_aabb(const Aabb& box, const glm::mat4& transform);

// A box centred on the origin with per-face normals and uvs spanning each face.
Mesh make_cuboid(glm::vec3 size);

// A square in the XY plane facing +Z, centred on the origin.
Mesh make_quad(glm::vec2 size);

// Why a mesh cannot be drawn, or nothing when it can.
const char* mesh_problem(const Mesh& mesh);

}  // namespace engine
