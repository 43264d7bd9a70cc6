#pragma once
// Shadows of the directional light.
//
// A light with `shadows_enabled` gets one shadow cascade per camera view: an orthographic box along the
// light around the sphere that holds the view between the cascade's minimum and maximum distance. The
// sphere's size does not change as the camera moves or turns, and the box moves in whole shadow-map
// texels, so shadow edges stay still instead of shimmering. The shadow pass draws the casters into a
// depth map right before the view's opaque pass; the standard fragment prelude's standard_shadow()
// reads it back with 3 x 3 filtered comparisons.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_resources.h"

namespace engine {

// Entities with a mesh and this marker cast no shadow.
struct NotShadowCaster {};
// Entities with a mesh and this marker are never darkened by shadows.
struct NotShadowReceiver {};

struct ShadowCascade {
    glm::mat4 light_view{1.0f};  // world to light space (a rotation; the light looks along -Z)
    glm::mat4 view_proj{1.0f};   // world to the shadow map's clip space
    glm::vec2 origin{0.0f};      // centre of the box in light space, a whole number of texels
    float radius = 0.0f;         // half the box's side
    float texel_size = 0.0f;     // world units per shadow-map texel
};

// The cascade of a camera (global transform `camera_world`, looking along -Z) for a light travelling
// along `light_direction`, on a square map of `map_size` texels.
ShadowCascade fit_cascade(const glm::mat4& camera_world, const PerspectiveProjection& projection,
                          float aspect, glm::vec3 light_direction, const CascadeShadowConfig& config,
                          std::uint32_t map_size);

// Items that can throw a shadow into the cascade, grouped by material and mesh: those whose material
// is neither blended (see-through surfaces cast nothing) nor custom, that do not carry NotShadowCaster, and
// whose bounds reach the cascade's box sideways and are not wholly beyond it. Skinned items always count:
// their bind-pose bounds say little about the animated pose.
std::vector<std::uint32_t> shadow_casters(std::span<const DrawItem> items,
                                          std::span<const DrawMaterial> materials, const GpuMeshes& meshes,
                                          const ShadowCascade& cascade);

// The fragment stage of the shadow program (after the standard prelude): depth only, with masked
// materials cut out like in the opaque pass.
std::string_view shadow_fragment_main();

// --- GL ---

struct Renderer;
struct PlannedView;

// The depth texture the casters are drawn into, and its framebuffer.
struct ShadowMap {
    std::uint32_t size = 2048;  // texels per side; takes effect on the next frame with shadows
    std::uint32_t framebuffer = 0;
    std::uint32_t texture = 0;
    std::uint32_t allocated_size = 0;
};

inline constexpr int kShadowTextureUnit = 1;

void destroy_shadow_map(ShadowMap& map);

// Draws the view's shadow casters into the shadow map with the renderer's shadow program and binds the
// map to kShadowTextureUnit. Needs the view's cascade; leaves the framebuffer binding to the caller.
void draw_shadow_pass(Renderer& renderer, const RenderFrame& frame, const PlannedView& view);

}  // namespace engine
