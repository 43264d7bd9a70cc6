#include "world/mesh_parts.h"

#include <cmath>
#include <utility>

namespace client {

void MeshParts::push(const engine::Mesh& mesh, const glm::mat4& world, const glm::mat3& normal_matrix) {
    const std::size_t n = mesh.positions.size();
    if (n == 0) return;
    const auto base = static_cast<uint32_t>(positions.size());
    positions.reserve(positions.size() + n);
    for (const glm::vec3& p : mesh.positions) positions.emplace_back(world * glm::vec4(p, 1.0f));

    if (mesh.normals.size() == n) {
        for (const glm::vec3& normal : mesh.normals) {
            const glm::vec3 turned = normal_matrix * normal;
            const float inverse_length = 1.0f / std::sqrt(glm::dot(turned, turned));
            normals.push_back(std::isfinite(inverse_length) && inverse_length > 0.0f ? turned * inverse_length
                                                                                     : glm::vec3(0, 1, 0));
        }
    } else {
        normals.insert(normals.end(), n, glm::vec3(0, 1, 0));
    }

    if (mesh.uv0.size() == n) {
        uvs.insert(uvs.end(), mesh.uv0.begin(), mesh.uv0.end());
    } else {
        uvs.insert(uvs.end(), n, glm::vec2(0.0f));
    }

    indices.reserve(indices.size() + engine::index_count(mesh));
    if (const auto* i16 = std::get_if<std::vector<uint16_t>>(&mesh.indices)) {
        for (const uint16_t i : *i16) indices.push_back(base + i);
    } else if (const auto* i32 = std::get_if<std::vector<uint32_t>>(&mesh.indices)) {
        for (const uint32_t i : *i32) indices.push_back(base + i);
    } else {
        for (uint32_t i = 0; i < n; ++i) indices.push_back(base + i);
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
