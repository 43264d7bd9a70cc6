#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/draw_list.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/pass_timing.h"
#include "engine/render/shadow.h"
#include "engine/render/skinning.h"
#include "engine/render/standard_shader.h"

namespace engine {

struct StandardUniforms {
    std::int32_t model = -1, normal_matrix = -1, view_proj = -1, camera_position = -1;
    std::int32_t base_color = -1, base_color_texture = -1, has_texture = -1, perceptual_roughness = -1;
    std::int32_t unlit = -1, alpha_mode = -1, alpha_cutoff = -1, emissive = -1;
    std::int32_t directional_direction = -1, directional_radiance = -1, point_count = -1;
    std::int32_t point_position_range = -1, point_intensity = -1, ambient = -1;
    std::int32_t time = -1;
    std::int32_t joint_matrices = -1, joint_range = -1;
    std::int32_t shadow_map = -1, shadow_view_proj = -1, shadow_enabled = -1, shadow_bias = -1;
    std::int32_t receive_shadow = -1;
};

struct GpuProgram {
    std::uint32_t program = 0;
    StandardUniforms uniforms;
};

using GpuPrograms = GpuPool<GpuProgramTag, GpuProgram>;

struct RenderStats {
    std::uint32_t views = 0;
    std::uint32_t draws = 0;
    std::uint32_t batches = 0;
    std::uint32_t shadow_draws = 0;
};

// The GPU side of rendering: every mesh, texture and program, and the standard program. It owns their
// GL objects and frees them with itself, so the GL context must still be current then.
struct Renderer {
    GpuMeshes meshes;
    GpuTextures textures;
    GpuPrograms programs;
    GpuProgramHandle standard_program;
    GpuProgramHandle shadow_program;
    ShadowMap shadow_map;
    JointBuffer joints;
    RenderStats stats;
    PassTimings timings;

    Renderer() = default;
    Renderer(Renderer&& other) noexcept;
    Renderer& operator=(Renderer&& other) noexcept;
    ~Renderer();
};

// Needs a current GL 3.3 core context. False with a message when the standard program does not build.
bool init_renderer(Renderer& renderer, std::string& error);

// A standard-material program whose fragment stage is `fragment_main` (appended to the standard
// fragment prelude); the vertex stage stays the standard one. Invalid handle with a message on failure.
GpuProgramHandle add_standard_program(Renderer& renderer, std::string_view fragment_main, std::string& error);

// A program of two complete stages (custom materials); it gets the same standard uniforms where it declares
// them. Invalid handle with a message on failure.
GpuProgramHandle add_program(Renderer& renderer, std::string_view vertex_source,
                             std::string_view fragment_source, std::string& error);

// Frees a program made by add_standard_program or add_program (never the standard program itself).
void destroy_program(Renderer& renderer, GpuProgramHandle program);

// --- planning: all CPU work of a frame, no GL ---

struct LightUniformData {
    glm::vec3 directional_direction{0.0f, -1.0f, 0.0f};
    glm::vec3 directional_radiance{0.0f};
    std::int32_t point_count = 0;
    std::array<glm::vec4, kMaxPointLights> point_position_range{};
    std::array<glm::vec3, kMaxPointLights> point_intensity{};
    glm::vec3 ambient{0.0f};
};

struct PlannedView {
    GpuTextureHandle target;  // invalid: the window
    glm::uvec2 viewport{0};
    glm::mat4 view_proj{1.0f};
    glm::vec3 camera_position{0.0f};
    glm::vec4 clear_color{0.0f};  // sRGB-encoded, as the programs write
    DrawOrder order;
    // With a shadowed directional light: its cascade for this view, the items drawn into it, and the
    // receivers' biases in world units (towards the light, along the normal).
    std::optional<ShadowCascade> shadow;
    std::vector<std::uint32_t> shadow_casters;
    glm::vec2 shadow_bias{0.0f};
};

struct FramePlan {
    std::vector<PlannedView> views;          // in drawing order
    std::vector<glm::mat3> normal_matrices;  // one per item
    LightUniformData lights;
};

// Cameras whose target is gone or empty are skipped. Point lights beyond the first kMaxPointLights are
// ignored.
FramePlan plan_frame(const Renderer& renderer, const RenderFrame& frame, glm::uvec2 window_size);
LightUniformData light_uniforms(const SceneLights& lights);

// --- submission: GL only ---
void submit_frame(Renderer& renderer, const RenderFrame& frame, const FramePlan& plan);

inline void render_frame(Renderer& renderer, const RenderFrame& frame, glm::uvec2 window_size) {
    submit_frame(renderer, frame, plan_frame(renderer, frame, window_size));
}

// RGBA8 pixels of a render target (or of the window's back buffer when `target` is invalid), rows top
// to bottom. Empty when the target is gone.
std::vector<std::uint8_t> read_pixels(const Renderer& renderer, GpuTextureHandle target,
                                      glm::uvec2 window_size);

}  // namespace engine
