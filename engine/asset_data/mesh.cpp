/*
 * Reads, measures, builds and checks triangle meshes. index_count and index_at hide the three
 * index forms (16 bit, 32 bit, none), so mesh_problem can walk any mesh with one loop. The two
 * builders emit 32-bit indices and counter-clockwise triangles.
 */
#include "engine/asset_data/mesh.h"

#include <array>
#include <limits>

namespace engine {

std::size_t index_count(const Mesh& mesh) {
    if (const auto* i16 = std::get_if<std::vector<std::uint16_t>>(&mesh.indices)) return i16->size();
    if (const auto* i32 = std::get_if<std::vector<std::uint32_t>>(&mesh.indices)) return i32->size();
    return mesh.positions.size();
}

// Does no range check: i must be below index_count(mesh).
std::uint32_t index_at(const Mesh& mesh, std::size_t i) {
    if (const auto* i16 = std::get_if<std::vector<std::uint16_t>>(&mesh.indices)) return (*i16)[i];
    if (const auto* i32 = std::get_if<std::vector<std::uint32_t>>(&mesh.indices)) return (*i32)[i];
    return static_cast<std::uint32_t>(i);
}

Aabb compute_aabb(const Mesh& mesh) {
    if (mesh.positions.empty()) return {};
    // Starts inside out so that the first point replaces both corners. lowest() is needed because
    // min() of a float is the smallest positive normal value, which would spoil boxes lying wholly
    // below zero.
    Aabb box{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& p : mesh.positions) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

Aabb transform_aabb(const Aabb& box, const glm::mat4& transform) {
    // Centre/extent form: the new extent is |M| times the old one.
    const glm::vec3 center = glm::vec3(transform * glm::vec4(box.center(), 1.0f));
    const glm::vec3 half = box.half_extents();
    glm::vec3 extent{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        // Sums the absolute matrix columns, each scaled by its half extent. A quarter turn about z
        // takes half extents (1, 2, 3) to (2, 1, 3). The w row is ignored, so the transform must
        // be affine.
        extent += glm::abs(glm::vec3(transform[axis])) * half[axis];
    }
    return {center - extent, center + extent};
}

Mesh make_cuboid(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    struct Face {
        glm::vec3 normal, u, v;
    };
    // u x v == normal, so the corners below wind counter-clockwise seen from outside.
    const std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    }};
    Mesh mesh;
    std::vector<std::uint32_t> indices;
    for (const Face& f : faces) {
        // Corners are not shared between faces, since each face needs its own normals and uvs;
        // base therefore runs 0, 4, ... 20 over 24 vertices.
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        const std::array<glm::vec2, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (const glm::vec2& c : corners) {
            // For the +X face, corner (-1, -1) gives (1, -1, 1) times h.
            mesh.positions.push_back((f.normal + f.u * c.x + f.v * c.y) * h);
            mesh.normals.push_back(f.normal);
            // v is flipped because image rows run top to bottom: the lower left corner (-1, -1)
            // gets uv (0, 1).
            mesh.uv0.push_back({(c.x + 1.0f) * 0.5f, (1.0f - c.y) * 0.5f});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.indices = std::move(indices);
    return mesh;
}

Mesh make_quad(glm::vec2 size) {
    const glm::vec2 h = size * 0.5f;
    Mesh mesh;
    mesh.positions = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
    mesh.normals.assign(4, {0, 0, 1});
    mesh.uv0 = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh.indices = std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
    return mesh;
}

namespace {

enum class MeshProblem { NoPositions, AttributeLength, IndexCount, IndexRange };

// Indexed by the enumerator's value, so the texts must stay in the order of MeshProblem.
constexpr std::array<const char*, 4> kMeshProblemTexts{
    "mesh has no positions",
    "a vertex attribute does not have one entry per position",
    "index count is not a multiple of three",
    "an index points past the last vertex",
};

const char* text(MeshProblem p) {
    return kMeshProblemTexts[static_cast<std::size_t>(p)];
}

template <class V>
bool bad_length(const std::vector<V>& attribute, std::size_t n) {
    return !attribute.empty() && attribute.size() != n;
}

}  // namespace

// Reports the first problem found, as static text the caller must not free.
const char* mesh_problem(const Mesh& mesh) {
    const std::size_t n = mesh.positions.size();
    if (n == 0) return text(MeshProblem::NoPositions);
    if (bad_length(mesh.normals, n) || bad_length(mesh.uv0, n) || bad_length(mesh.colors, n) ||
        bad_length(mesh.joints, n) || bad_length(mesh.weights, n)) {
        return text(MeshProblem::AttributeLength);
    }
    const std::size_t count = index_count(mesh);
    if (count % 3 != 0) return text(MeshProblem::IndexCount);
    for (std::size_t i = 0; i < count; ++i) {
        if (index_at(mesh, i) >= n) return text(MeshProblem::IndexRange);
    }
    return nullptr;
}

}  // namespace engine
