#pragma once
// Rendering in the app.
//
// Entities with Mesh3d, MeshMaterial3d (or ExtendedMaterial3d, CustomMaterial3d) and a GlobalTransform are
// drawn by every active entity with a Camera and a GlobalTransform; DirectionalLight and PointLight
// components light them from their GlobalTransform (a directional light shines along its -Z), the
// AmbientLight resource from all sides. Entities whose InheritedVisibility is false are skipped.
// render_system runs in Last: it uploads new or changed meshes and images, frees GPU copies of released
// assets, draws the frame and marks the SubtreeCulling trees it did not see (cull_subtrees); the window's
// loop presents it afterwards (UI passes order themselves after render_system).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "engine/asset_data/assets.h"
#include "engine/asset_data/custom_material.h"
#include "engine/asset_data/extended_material.h"
#include "engine/asset_data/handle.h"
#include "engine/render/custom_program.h"
#include "engine/render/renderer.h"

namespace engine {

class App;
class World;

struct Mesh3d {
    Handle<Mesh> handle;
};

struct MeshMaterial3d {
    Handle<StandardMaterial> handle;
};

struct ExtendedMaterial3d {
    Handle<ExtendedMaterial> handle;
};

struct CustomMaterial3d {
    Handle<CustomMaterial> handle;
};

// GPU copies of assets, keyed by asset id, with the asset version they were made from.
template <class GpuHandleT>
struct GpuCopy {
    GpuHandleT handle;
    std::uint64_t version = 0;
};

// First copies and refreshes of meshes are spread over frames: once a frame has sent this many bytes, the
// rest wait for the next frames (a mesh never copied is not drawn yet, a changed one keeps its old copy).
// Every frame sends at least one mesh, however large. Images count against the budget but never wait.
inline constexpr std::size_t kDefaultUploadBytesPerFrame = std::size_t{32} << 20;

// The renderer and what it holds for the world's assets.
struct RenderContext {
    Renderer renderer;
    std::size_t upload_bytes_per_frame = kDefaultUploadBytesPerFrame;  // SIZE_MAX: no limit
    // This frame so far: the bytes sent, and the meshes left for a later frame.
    std::size_t uploaded_bytes = 0;
    std::size_t uploads_waiting = 0;
    std::unordered_map<AssetId, GpuCopy<GpuMeshHandle>> meshes;
    std::unordered_map<AssetId, GpuCopy<GpuTextureHandle>> images;
    std::unordered_map<AssetId, GpuCopy<GpuProgramHandle>> programs;  // by fragment shader; invalid: failed
    CustomPrograms custom_programs;
    RenderFrame frame;  // reused between frames to keep its allocations
};

// Needs the Window resource (its GL context); throws when the standard program does not build.
void render_plugin(App& app);

// Per-pass render timings in the DiagnosticsStore, in microseconds: "render/shadow/elapsed_cpu",
// "render/shadow/elapsed_gpu", "render/opaque/elapsed_cpu", "render/opaque/elapsed_gpu",
// "render/transparent/elapsed_cpu", "render/transparent/elapsed_gpu" (shadow: 0 without a shadowed sun).
// Add after render_plugin.
void render_diagnostics_plugin(App& app);

// The GPU copy of a mesh or image asset, uploaded when new or changed (a mesh within the frame's upload
// budget); invalid while the asset is not in its store, cannot be uploaded or waits for its first upload.
GpuMeshHandle mesh_copy(RenderContext& context, const Assets<Mesh>& meshes, AssetId id);
GpuTextureHandle image_copy(RenderContext& context, const Assets<Image>& images, AssetId id);

// A texture of the renderer for passes of their own (the UI): the GPU copy of an image asset, uploaded
// when new or changed and freed once the asset is released; none while the image is not loaded or
// cannot be uploaded. A camera's render target gives the texture the camera draws into. Call it with
// the window's GL context current, outside other passes (an upload may bind textures and framebuffers).
struct ImageTexture {
    std::uint32_t gl_name = 0;
    glm::uvec2 size{0};
    bool srgb = true;        // sampling decodes sRGB to linear values
    bool bottom_up = false;  // a camera's render target: its first row is the picture's bottom one
};
std::optional<ImageTexture> image_texture(RenderContext& context, const Assets<Image>& images, AssetId id);

// Fills `context.frame` from the world, uploading what is missing within the frame's upload budget.
void extract_frame(World& world, RenderContext& context);
void render_system(World& world);

}  // namespace engine
