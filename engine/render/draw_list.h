#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/asset_data/custom_material.h"
#include "engine/asset_data/material.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/light.h"
#include "engine/render/skinning.h"

namespace engine {

struct GpuMeshTag;
struct GpuTextureTag;
struct GpuProgramTag;
using GpuMeshHandle = GpuHandle<GpuMeshTag>;
using GpuTextureHandle = GpuHandle<GpuTextureTag>;
using GpuProgramHandle = GpuHandle<GpuProgramTag>;

// A material as the renderer draws it: the standard parameters with GPU objects in place of assets.
struct DrawMaterial {
    Color base_color = Color::white();
    GpuTextureHandle texture;  // invalid: untextured
    float perceptual_roughness = 0.5f;
    bool unlit = false;
    AlphaMode alpha_mode = AlphaMode::Opaque;
    float alpha_cutoff = 0.5f;
    CullMode cull_mode = CullMode::Back;
    Color emissive = Color::black();
    GpuProgramHandle program;  // invalid: the standard program
    std::int32_t custom = -1;  // index into RenderFrame::custom (a custom material's own uniforms); -1: none
};

// The own uniforms of a custom material, with GPU textures in place of images.
struct CustomDrawTexture {
    std::string name;
    GpuTextureHandle texture;
};

struct CustomDraw {
    std::vector<FloatUniform> floats;
    std::vector<Vec4Uniform> vec4s;
    std::vector<CustomDrawTexture> textures;
};

DrawMaterial draw_material(const StandardMaterial& m, GpuTextureHandle texture = {},
                           GpuProgramHandle program = {});

struct DrawItem {
    GpuMeshHandle mesh;
    std::uint32_t material = 0;  // index into RenderFrame::materials
    glm::mat4 world{1.0f};
    JointRange joints{};  // of RenderFrame::joint_matrices; empty: not skinned
    bool casts_shadow = true;
    bool receives_shadow = true;
    std::uint32_t layers = 1;  // drawn by the cameras that share a bit with it
};

struct DirectionalLightView {
    DirectionalLight light;
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    CascadeShadowConfig cascade{};
};

struct PointLightView {
    PointLight light;
    glm::vec3 position{0.0f};
};

struct SceneLights {
    std::optional<DirectionalLightView> directional;
    std::vector<PointLightView> points;
    AmbientLight ambient;
};

struct CameraView {
    glm::mat4 world{1.0f};  // the camera's global transform; it looks along its -Z
    PerspectiveProjection projection;
    Color clear_color = Color::black();
    GpuTextureHandle target;  // invalid: the window
    std::int32_t order = 0;
    std::uint32_t layers = 1;  // draws only the items that share a bit with it
    bool shadows = true;       // false: skips the shadow pass even under a shadowed sun
};

// Everything one frame draws: items from these cameras, in camera order.
struct RenderFrame {
    std::vector<DrawMaterial> materials;
    std::vector<DrawItem> items;
    SceneLights lights;
    std::vector<CameraView> cameras;
    std::vector<CustomDraw> custom;
    float time = 0.0f;                      // elapsed seconds: every program's u_time
    std::vector<glm::mat4> joint_matrices;  // of every skinned item (see skinning.h)
};

// Consecutive items that share one material, so it is bound once.
struct DrawBatch {
    std::uint32_t material = 0;
    std::uint32_t begin = 0;  // range in DrawOrder::items
    std::uint32_t end = 0;
};

struct DrawOrder {
    std::vector<std::uint32_t> items;  // indices into RenderFrame::items: opaque first, then transparent
    std::vector<DrawBatch> batches;
    std::uint32_t transparent_begin = 0;  // first transparent entry of `items`
};

// Opaque and masked items grouped by program, material and mesh; transparent ones after them, farthest
// from the camera first (view-space depth, ties in list order). Items whose material index is out of
// range are left out, and so are those flagged 0 in `in_view` when it is given (one flag per item).
DrawOrder build_draw_order(std::span<const DrawItem> items, std::span<const DrawMaterial> materials,
                           const glm::mat4& view, std::span<const std::uint8_t> in_view = {});

// Camera indices in the order they draw: by `order`, ties in list order.
std::vector<std::uint32_t> camera_order(std::span<const CameraView> cameras);

}  // namespace engine
