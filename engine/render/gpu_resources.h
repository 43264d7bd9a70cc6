#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/asset_data/image.h"
#include "engine/asset_data/mesh.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_handle.h"

namespace engine {

// GL names are kept as plain integers so no GL header leaks out of the renderer.
struct GpuMesh {
    std::uint32_t vao = 0;
    std::uint32_t vertex_buffer = 0;
    std::uint32_t index_buffer = 0;
    std::int32_t index_count = 0;
    std::uint32_t index_type = 0;   // GL enum of the index width
    std::uint32_t skin_buffer = 0;  // joint indices and weights; 0: the mesh has none
    Aabb aabb;
};

struct GpuTexture {
    std::uint32_t texture = 0;
    glm::uvec2 size{0};
    // Render targets only: the framebuffer drawing into `texture` and its depth buffer.
    std::uint32_t framebuffer = 0;
    std::uint32_t depth_buffer = 0;
};

using GpuMeshes = GpuPool<GpuMeshTag, GpuMesh>;
using GpuTextures = GpuPool<GpuTextureTag, GpuTexture>;

// These need a current GL context. Upload fails (invalid handle) for a mesh with a problem
// (mesh_problem) or an empty image.
GpuMeshHandle upload_mesh(GpuMeshes& meshes, const Mesh& mesh);
// The bytes an upload sends to the GPU.
std::size_t upload_size(const Mesh& mesh);
std::size_t upload_size(const Image& image);
void destroy_mesh(GpuMeshes& meshes, GpuMeshHandle handle);
// Draws the whole mesh with the bound program.
void draw_gpu_mesh(const GpuMesh& mesh);
// Face culling for the next draws, as a material asks for it.
void set_cull_mode(CullMode mode);

GpuTextureHandle upload_image(GpuTextures& textures, const Image& image);
void destroy_texture(GpuTextures& textures, GpuTextureHandle handle);

// Deletes the GL objects behind a pool entry (the pool itself is left to the caller).
void delete_gl_objects(const GpuMesh& mesh);
void delete_gl_objects(const GpuTexture& texture);

}  // namespace engine
