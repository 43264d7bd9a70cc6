/*
 * Turns skeleton poses into the matrices that the standard vertex shader blends.
 * append_joint_matrices adds a skin's matrices to an array shared by many draws and returns the
 * range they occupy. upload_joint_matrices sends such an array to the GPU, and set_joint_range
 * then points a draw at its slice. init_joint_buffer has to run before the first upload, since it
 * creates the GL names and reads the size limit. Joint indices and weights per vertex travel
 * separately, in a static buffer for each mesh.
 */
#include "engine/render/skinning.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec4.hpp>

#include "engine/asset_data/mesh.h"
#include "engine/ecs/world.h"
#include "engine/transform/transform.h"

namespace engine {

JointRange append_joint_matrices(const World& world, const SkinnedMesh& skin, const glm::mat4& mesh_world,
                                 std::vector<glm::mat4>& out) {
    // Taken before the loop grows `out`: with 10 matrices already there, a skin of 3 joints gets
    // {10, 3}.
    const JointRange range{static_cast<std::uint32_t>(out.size()),
                           static_cast<std::uint32_t>(skin.joints.size())};
    const glm::mat4 mesh_from_world = glm::inverse(mesh_world);
    const std::size_t binds = skin.inverse_bind_matrices ? skin.inverse_bind_matrices->size() : 0;
    for (std::size_t i = 0; i < skin.joints.size(); ++i) {
        const GlobalTransform* joint = world.get<GlobalTransform>(skin.joints[i]);
        if (!joint) {
            // The identity fills the slot so that later joints keep the positions the vertex
            // indices refer to.
            out.emplace_back(1.0f);
            continue;
        }
        const glm::mat4 inverse_bind = i < binds ? (*skin.inverse_bind_matrices)[i] : glm::mat4(1.0f);
        out.push_back(mesh_from_world * joint->matrix * inverse_bind);
    }
    return range;
}

void init_joint_buffer(JointBuffer& joints) {
    GLint texels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
    // A matrix takes four texels, so a limit of 65536 texels gives 16384 matrices.
    joints.max_matrices = static_cast<std::size_t>(std::max(texels, 0)) / 4;
    glGenBuffers(1, &joints.buffer);
    glGenTextures(1, &joints.texture);
    joints.capacity = 0;
}

void destroy_joint_buffer(JointBuffer& joints) {
    if (joints.texture) glDeleteTextures(1, &joints.texture);
    if (joints.buffer) glDeleteBuffers(1, &joints.buffer);
    joints = JointBuffer{};
}

void upload_joint_matrices(JointBuffer& joints, std::span<const glm::mat4> matrices) {
    const std::size_t count = std::min(matrices.size(), joints.max_matrices);
    glBindBuffer(GL_TEXTURE_BUFFER, joints.buffer);
    // A capacity of 0 allocates even without matrices, so the texture has storage behind it. From
    // 64, a count of 70 grows to 128 and a count of 200 to 200, within the limit.
    if (count > joints.capacity || joints.capacity == 0) {
        // Grow in steps so a frame with a few more characters does not reallocate every time.
        joints.capacity =
            std::min(std::max<std::size_t>({count, joints.capacity * 2, 64}), joints.max_matrices);
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(joints.capacity * sizeof(glm::mat4)), nullptr,
                     GL_STREAM_DRAW);
    }
    if (count > 0) {
        glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(glm::mat4)),
                        matrices.data());
    }
    glActiveTexture(GL_TEXTURE0 + kJointTextureUnit);
    glBindTexture(GL_TEXTURE_BUFFER, joints.texture);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, joints.buffer);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

void set_joint_range(std::int32_t location, JointRange range) {
    glUniform2i(location, static_cast<GLint>(range.first), static_cast<GLint>(range.count));
}

namespace {

struct SkinVertex {
    glm::u16vec4 joints;
    glm::vec4 weights;
};

}  // namespace

std::uint32_t upload_skin_attributes(const Mesh& mesh) {
    if (mesh.joints.empty() || mesh.weights.empty()) return 0;
    std::vector<SkinVertex> vertices(mesh.joints.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = {mesh.joints[i], mesh.weights[i]};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SkinVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, sizeof(SkinVertex),
                           reinterpret_cast<const void*>(offsetof(SkinVertex, joints)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                          reinterpret_cast<const void*>(offsetof(SkinVertex, weights)));
    // The name is not stored here, so the caller has to keep it to delete the buffer.
    return buffer;
}

}  // namespace engine
