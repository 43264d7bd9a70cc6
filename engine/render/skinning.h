#pragma once
// GPU skinning.
//
// A skinned draw carries a range of the frame's joint matrices. Submission uploads all of them once per
// frame into one buffer texture that every program of the standard vertex path reads, so the standard,
// fragment-replaced and shadow programs skin alike. Joint indices and weights travel in a second vertex
// buffer (attributes 4 and 5) that only meshes with joints have.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/ecs/entity.h"

namespace engine {

class World;
struct Mesh;

// Component of a mesh entity bound to a skeleton: the joint entities, in skin order, and their inverse
// bind matrices (the scene spawner adds it to skinned primitives). The matrices are shared, read-only,
// by the primitives of one skin, which lets a frame tell cheaply that two draws use the same skin; none
// (or fewer than the joints) stands for identity.
struct SkinnedMesh {
    std::vector<Entity> joints;
    std::shared_ptr<const std::vector<glm::mat4>> inverse_bind_matrices;
};

// Matrices [first, first + count) of RenderFrame::joint_matrices; count 0: not skinned.
struct JointRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Appends one matrix per joint of `skin`: the joint's global transform times its inverse bind matrix,
// taken relative to the mesh entity (`mesh_world`), so the draw's model matrix still applies on top.
// A joint entity without a global transform (despawned, or missing from the file) leaves its vertices
// in the bind pose.
JointRange append_joint_matrices(const World& world, const SkinnedMesh& skin, const glm::mat4& mesh_world,
                                 std::vector<glm::mat4>& out);

// --- GL ---

// Matrices of one frame in a buffer texture (RGBA32F, four texels per matrix).
struct JointBuffer {
    std::uint32_t buffer = 0;
    std::uint32_t texture = 0;
    std::size_t capacity = 0;      // matrices the buffer holds now
    std::size_t max_matrices = 0;  // the GL limit
};

inline constexpr int kJointTextureUnit = 2;

// Need a current GL context.
void init_joint_buffer(JointBuffer& joints);
void destroy_joint_buffer(JointBuffer& joints);
// Uploads the frame's matrices (at most max_matrices) and binds the buffer texture to kJointTextureUnit.
void upload_joint_matrices(JointBuffer& joints, std::span<const glm::mat4> matrices);

// Sets the bound program's u_joint_range uniform (at `location`) for one draw.
void set_joint_range(std::int32_t location, JointRange range);

// With the mesh's vertex array bound: a buffer holding its joint indices (attribute 4, integers) and
// weights (attribute 5). 0 and nothing set up when the mesh has no joints or no weights.
std::uint32_t upload_skin_attributes(const Mesh& mesh);

}  // namespace engine
