#include "engine/render/shadow.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/radix_sort.h"
#include "engine/render/renderer.h"

namespace engine {

// --- cascade fitting ---

namespace {

glm::mat4 light_view_matrix(glm::vec3 light_direction) {
    const glm::vec3 d = glm::normalize(light_direction);
    const glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::lookAt(glm::vec3(0.0f), d, up);
}

}  // namespace

ShadowCascade fit_cascade(const glm::mat4& camera_world, const PerspectiveProjection& projection,
                          float aspect, glm::vec3 light_direction, const CascadeShadowConfig& config,
                          std::uint32_t map_size) {
    const float near = std::max(config.minimum_distance, 0.0f);
    const float far = std::max(config.maximum_distance, near + 0.001f);
    const float tan_y = std::tan(projection.fov_y * 0.5f);
    const float tan_x = tan_y * aspect;
    const float t2 = tan_x * tan_x + tan_y * tan_y;  // squared tangent of the half diagonal

    // The smallest sphere around the slice of the view: centred on the view axis, as far from the near
    // corners as from the far ones, or around the far cap alone when that is smaller.
    float depth = 0.5f * (far + near) * (1.0f + t2);
    float radius = 0.0f;
    if (depth >= far) {
        depth = far;
        radius = far * std::sqrt(t2);
    } else {
        radius = std::sqrt((far - depth) * (far - depth) + far * far * t2);
    }
    // Rounded up so rounding noise while the camera turns never resizes the texels.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    ShadowCascade cascade;
    cascade.light_view = light_view_matrix(light_direction);
    cascade.radius = radius;
    cascade.texel_size = 2.0f * radius / static_cast<float>(std::max<std::uint32_t>(map_size, 1));
    const glm::vec3 centre = glm::vec3(cascade.light_view * camera_world * glm::vec4(0, 0, -depth, 1));
    cascade.origin = glm::floor(glm::vec2(centre) / cascade.texel_size) * cascade.texel_size;
    // Light space looks along -Z: the box spans the sphere's depth; casters nearer the light than the
    // box are clamped onto its near plane by the shadow pass.
    const glm::mat4 projection_matrix =
        glm::ortho(cascade.origin.x - radius, cascade.origin.x + radius, cascade.origin.y - radius,
                   cascade.origin.y + radius, -centre.z - radius, -centre.z + radius);
    cascade.view_proj = projection_matrix * cascade.light_view;
    return cascade;
}

std::vector<std::uint32_t> shadow_casters(std::span<const DrawItem> items,
                                          std::span<const DrawMaterial> materials, const GpuMeshes& meshes,
                                          const ShadowCascade& cascade) {
    std::vector<std::uint32_t> casters;
    const glm::vec2 box_min = cascade.origin - cascade.radius;
    const glm::vec2 box_max = cascade.origin + cascade.radius;
    // Light-space z grows towards the light: the box's far side is the lowest z it holds.
    const float box_far_z =
        glm::vec3(cascade.light_view * glm::inverse(cascade.view_proj) * glm::vec4(0, 0, 1, 1)).z;
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.casts_shadow || item.material >= materials.size()) continue;
        const DrawMaterial& material = materials[item.material];
        // Custom materials move their vertices themselves, which the shadow program cannot repeat.
        if (material.alpha_mode == AlphaMode::Blend || material.custom >= 0) continue;
        const GpuMesh* mesh = meshes.get(item.mesh);
        if (!mesh) continue;
        if (item.joints.count == 0) {
            const Aabb box = transform_aabb(mesh->aabb, cascade.light_view * item.world);
            if (box.max.x < box_min.x || box.min.x > box_max.x || box.max.y < box_min.y ||
                box.min.y > box_max.y || box.max.z < box_far_z) {
                continue;
            }
        }
        casters.push_back(i);
    }
    // By material and mesh; the keys are built in item order, which the stable sort keeps for ties.
    std::vector<SortEntry> keys;
    keys.reserve(casters.size());
    for (const std::uint32_t i : casters) keys.push_back({items[i].material, items[i].mesh.index, i});
    stable_radix_sort(keys);
    for (std::size_t k = 0; k < keys.size(); ++k) casters[k] = keys[k].item;
    return casters;
}

std::string_view shadow_fragment_main() {
    return R"glsl(
void main() {
    if (u_alpha_mode == 1) standard_base_color();
    o_color = vec4(0.0);
}
)glsl";
}

// --- shadow pass ---

void destroy_shadow_map(ShadowMap& map) {
    if (map.framebuffer) glDeleteFramebuffers(1, &map.framebuffer);
    if (map.texture) glDeleteTextures(1, &map.texture);
    map.framebuffer = 0;
    map.texture = 0;
    map.allocated_size = 0;
}

namespace {

void ensure_allocated(ShadowMap& map) {
    if (map.texture && map.allocated_size == map.size) return;
    destroy_shadow_map(map);
    const auto size = static_cast<GLsizei>(map.size);
    glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering of comparisons gives each tap a 2 x 2 blend on top of the 3 x 3 taps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &map.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    map.allocated_size = map.size;
}

// What the shadow program reads of a material: masked ones need their alpha.
void set_caster_material(const Renderer& renderer, const StandardUniforms& u, const DrawMaterial& m) {
    glUniform1i(u.alpha_mode, static_cast<GLint>(m.alpha_mode));
    if (m.alpha_mode == AlphaMode::Mask) {
        glUniform4fv(u.base_color, 1, glm::value_ptr(m.base_color.linear));
        glUniform1f(u.alpha_cutoff, m.alpha_cutoff);
        const GpuTexture* texture = renderer.textures.get(m.texture);
        glUniform1i(u.has_texture, texture ? 1 : 0);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture->texture);
    }
    set_cull_mode(m.cull_mode);
}

}  // namespace

void draw_shadow_pass(Renderer& renderer, const RenderFrame& frame, const PlannedView& view) {
    const GpuProgram* program = renderer.programs.get(renderer.shadow_program);
    if (!program || !view.shadow) return;
    ShadowMap& map = renderer.shadow_map;
    // The map must not be sampled while it is drawn into.
    glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    ensure_allocated(map);

    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(map.allocated_size), static_cast<GLsizei>(map.allocated_size));
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_CLAMP);

    const StandardUniforms& u = program->uniforms;
    glUseProgram(program->program);
    glUniformMatrix4fv(u.view_proj, 1, GL_FALSE, glm::value_ptr(view.shadow->view_proj));
    std::uint32_t bound_material = UINT32_MAX;
    for (const std::uint32_t i : view.shadow_casters) {
        const DrawItem& item = frame.items[i];
        const GpuMesh* mesh = renderer.meshes.get(item.mesh);
        if (!mesh) continue;
        if (item.material != bound_material) {
            bound_material = item.material;
            set_caster_material(renderer, u, frame.materials[item.material]);
        }
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.world));
        set_joint_range(u.joint_range, item.joints);
        draw_gpu_mesh(*mesh);
        ++renderer.stats.shadow_draws;
    }
    glDisable(GL_DEPTH_CLAMP);
    glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
