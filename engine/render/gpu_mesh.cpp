/*
 * Packs a mesh's separate attribute arrays into one interleaved vertex buffer, uploads it with
 * optional skin and index buffers under one vertex array, and later draws or deletes it.
 * upload_mesh records what draw_gpu_mesh needs: an index buffer name of 0 means an unindexed draw,
 * and index_count then holds the vertex count. The pool keeps the entry until destroy_mesh takes
 * it out and deletes its GL names.
 */
#include "engine/render/gpu_resources.h"

#include <cstddef>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/packing.hpp>
#include <glm/packing.hpp>

#include "engine/render/skinning.h"

namespace engine {

namespace {

// One interleaved vertex, packed (28 bytes instead of 48): the normal in signed 10-bit parts, the colour
// in 8-bit unsigned ones (glTF colours lie in 0..1); missing attributes get neutral values so one program
// serves every mesh.
struct Vertex {
    glm::vec3 position;
    std::uint32_t normal;  // x, y, z in 10 bits each, signed and normalised
    glm::vec2 uv0;
    std::uint32_t color;  // r, g, b, a in 8 bits each, normalised
};

void attribute(GLuint location, GLint size, GLenum type, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // Integer types are normalised, so the shader reads them as floats. The offset counts from the
    // start of the buffer bound to GL_ARRAY_BUFFER at this call.
    glVertexAttribPointer(location, size, type, type == GL_FLOAT ? GL_FALSE : GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

GpuMeshHandle upload_mesh(GpuMeshes& meshes, const Mesh& mesh) {
    // Checked before any GL object exists, so a rejected mesh leaves nothing to delete.
    if (mesh_problem(mesh)) return {};
    const std::size_t n = mesh.positions.size();
    std::vector<Vertex> vertices(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The normal's packer puts x in the lowest bits, as GL_INT_2_10_10_10_REV expects: (0, 1,
        // 0) becomes 511 << 10.
        vertices[i] = Vertex{
            mesh.positions[i],
            glm::packSnorm3x10_1x2(
                glm::vec4(mesh.normals.empty() ? glm::vec3(0, 1, 0) : mesh.normals[i], 0.0f)),
            mesh.uv0.empty() ? glm::vec2(0) : mesh.uv0[i],
            glm::packUnorm4x8(mesh.colors.empty() ? glm::vec4(1) : mesh.colors[i]),
        };
    }

    GpuMesh gpu;
    gpu.aabb = compute_aabb(mesh);
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertex_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    attribute(0, 3, GL_FLOAT, offsetof(Vertex, position));
    // GL demands size 4 for this packed type, although only three parts carry the normal.
    attribute(1, 4, GL_INT_2_10_10_10_REV, offsetof(Vertex, normal));
    attribute(2, 2, GL_FLOAT, offsetof(Vertex, uv0));
    attribute(3, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    gpu.skin_buffer = upload_skin_attributes(mesh);

    const auto upload_indices = [&](const auto& indices, GLenum type) {
        glGenBuffers(1, &gpu.index_buffer);
        // The bound vertex array remembers this binding, so draw_gpu_mesh gets the indices back by
        // binding the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(indices[0])),
                     indices.data(), GL_STATIC_DRAW);
        gpu.index_type = type;
        gpu.index_count = static_cast<std::int32_t>(indices.size());
    };
    if (const auto* i16 = std::get_if<std::vector<std::uint16_t>>(&mesh.indices)) {
        upload_indices(*i16, GL_UNSIGNED_SHORT);
    } else if (const auto* i32 = std::get_if<std::vector<std::uint32_t>>(&mesh.indices)) {
        upload_indices(*i32, GL_UNSIGNED_INT);
    } else {
        gpu.index_count = static_cast<std::int32_t>(n);
    }
    // Unbound so that a later index buffer binding does not replace the one stored in this mesh.
    glBindVertexArray(0);
    return meshes.insert(gpu);
}

// Adds up the same buffers upload_mesh fills, without touching GL. Four unskinned vertices with
// six 16-bit indices give 4 * 28 + 6 * 2 = 124 bytes.
std::size_t upload_size(const Mesh& mesh) {
    const std::size_t skin = mesh.joints.empty() || mesh.weights.empty()
                                 ? 0
                                 : mesh.joints.size() * (sizeof(mesh.joints[0]) + sizeof(mesh.weights[0]));
    std::size_t index_bytes = 0;
    if (const auto* i16 = std::get_if<std::vector<std::uint16_t>>(&mesh.indices)) {
        index_bytes = i16->size() * sizeof(std::uint16_t);
    } else if (const auto* i32 = std::get_if<std::vector<std::uint32_t>>(&mesh.indices)) {
        index_bytes = i32->size() * sizeof(std::uint32_t);
    }
    return mesh.positions.size() * sizeof(Vertex) + skin + index_bytes;
}

void destroy_mesh(GpuMeshes& meshes, GpuMeshHandle handle) {
    // A stale handle yields nothing here, so destroying the same mesh twice deletes its GL names
    // once.
    if (const std::optional<GpuMesh> gpu = meshes.remove(handle)) delete_gl_objects(*gpu);
}

void delete_gl_objects(const GpuMesh& mesh) {
    // A mesh known only to the planner (no GL names) needs no context to forget.
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vertex_buffer) glDeleteBuffers(1, &mesh.vertex_buffer);
    if (mesh.index_buffer) glDeleteBuffers(1, &mesh.index_buffer);
    if (mesh.skin_buffer) glDeleteBuffers(1, &mesh.skin_buffer);
}

void draw_gpu_mesh(const GpuMesh& mesh) {
    glBindVertexArray(mesh.vao);
    if (mesh.index_buffer) {
        // With an index buffer bound, the null pointer means offset 0 into it.
        glDrawElements(GL_TRIANGLES, mesh.index_count, mesh.index_type, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, mesh.index_count);
    }
}

void set_cull_mode(CullMode mode) {
    if (mode == CullMode::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // GL is told which faces to drop, so Back leaves the front faces visible.
        glCullFace(mode == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

}  // namespace engine
