/*
 * Merges many placed meshes into one. Each push appends a mesh's vertices, already moved to world
 * space, and shifts its indices past those present; to_mesh then hands the arrays over without
 * copying.
 */
#include "world/mesh_parts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace client {

void MeshParts::push(const engine::Mesh& mesh, const glm::mat4& world, const glm::mat3& normal_matrix) {
    const std::size_t n = mesh.positions.size();
    if (n == 0) return;
    // Taken before the resize: it is both where the new vertices start and the amount added to
    // their indices.
    const std::size_t base = positions.size();
    positions.resize(base + n);
    normals.resize(base + n);
    uvs.resize(base + n);

    // Splitting the matrix into a linear part and an offset assumes an affine `world`; its bottom
    // row is ignored.
    const glm::mat3 linear(world);
    const glm::vec3 offset(world[3]);
    glm::vec3* out_position = positions.data() + base;
    for (std::size_t i = 0; i < n; ++i) out_position[i] = linear * mesh.positions[i] + offset;

    glm::vec3* out_normal = normals.data() + base;
    if (mesh.normals.size() == n) {
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3 turned = normal_matrix * mesh.normals[i];
            // A zero normal gives an infinite inverse, a NaN stays NaN, and an overflowing length
            // gives 0. All three fail the test below and face up instead.
            const float inverse_length = 1.0f / std::sqrt(glm::dot(turned, turned));
            out_normal[i] = std::isfinite(inverse_length) && inverse_length > 0.0f ? turned * inverse_length
                                                                                   : glm::vec3(0, 1, 0);
        }
    } else {
        std::fill_n(out_normal, n, glm::vec3(0, 1, 0));
    }

    // An array of any other length than the positions counts as missing, which keeps the uvs in
    // step with the vertices.
    if (mesh.uv0.size() == n) {
        std::copy(mesh.uv0.begin(), mesh.uv0.end(), uvs.begin() + static_cast<std::ptrdiff_t>(base));
    } else {
        std::fill_n(uvs.begin() + static_cast<std::ptrdiff_t>(base), n, glm::vec2(0.0f));
    }

    // With 100 vertices already present, index 2 of the new mesh becomes 102. The sum is 32-bit
    // even for 16-bit indices, so it may pass 65535.
    const auto first = static_cast<uint32_t>(base);
    if (const auto* i16 = std::get_if<std::vector<uint16_t>>(&mesh.indices)) {
        for (const uint16_t i : *i16) indices.push_back(first + i);
    } else if (const auto* i32 = std::get_if<std::vector<uint32_t>>(&mesh.indices)) {
        for (const uint32_t i : *i32) indices.push_back(first + i);
    } else {
        for (uint32_t i = 0; i < n; ++i) indices.push_back(first + i);
    }
}

engine::Mesh to_mesh(MeshParts&& parts) {
    engine::Mesh mesh;
    mesh.positions = std::move(parts.positions);
    mesh.normals = std::move(parts.normals);
    mesh.uv0 = std::move(parts.uvs);
    mesh.indices = std::move(parts.indices);
    return mesh;
}

}  // namespace client
