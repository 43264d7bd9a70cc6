#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/asset_data/mesh.h"

namespace client {

// The four growable arrays every world mesh is built from: one triangle list in world coordinates, with
// positions, normals and uvs always of the same length.
struct MeshParts {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    // Appends one glTF primitive placed by `world` (normals turned by `normal_matrix`). A mesh without
    // positions adds nothing; missing normals face up, missing uvs are (0, 0), and a mesh without indices
    // adds its vertices in order.
    void push(const engine::Mesh& mesh, const glm::mat4& world, const glm::mat3& normal_matrix);
};

// A triangle list with 32-bit indices made from the arrays, which are moved out.
engine::Mesh to_mesh(MeshParts&& parts);

}  // namespace client
