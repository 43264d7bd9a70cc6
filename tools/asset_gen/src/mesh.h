#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace asset_gen {

// A triangle list with per-vertex normals and first texture coordinates.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
};

// Primitives are centred on the origin unless stated; round ones stand along +y.
Mesh box(glm::vec3 size);
// Base at y = 0, top at y = height; capped at both ends (a zero radius closes into a point).
Mesh cylinder(float radius_bottom, float radius_top, float height, int segments);
Mesh cone(float radius, float height, int segments);
Mesh sphere(float radius, int rings, int segments);
// Triangular cross-section in x-y (apex at the top centre), extruded along z: a gable roof.
Mesh prism(glm::vec3 size);

// Translation, then rotation as intrinsic x-y-z Euler angles in radians, then scale.
glm::mat4 trs(glm::vec3 translation, glm::vec3 euler = glm::vec3(0.0F), glm::vec3 scale = glm::vec3(1.0F));
glm::mat4 euler_rotation(glm::vec3 euler);

Mesh transformed(Mesh mesh, const glm::mat4& matrix);
void append(Mesh& into, const Mesh& part);
// Every normal replaced by its face's normal, vertices unshared: a faceted look for rocks and stone.
Mesh faceted(const Mesh& mesh);

}  // namespace asset_gen
