/*
 * Owns the renderer's GL objects and draws a RenderFrame in two steps. plan_frame works out, for
 * each usable camera, the matrices, the visible items, the draw order and the shadow casters;
 * submit_frame then turns that plan into GL calls, view by view, as shadow, opaque and transparent
 * passes. The plan stores indices into the frame, so both calls need the same unchanged frame.
 * init_renderer has to succeed first, since the standard program is the fallback for every
 * material without one of its own.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <utility>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log/log.h"
#include "engine/render/custom_program.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_program.h"
#include "engine/window/framebuffer_readback.h"

namespace engine {

// --- programs ---

namespace {

StandardUniforms locate_uniforms(GLuint p) {
    // A name the linked program does not use gives -1, and GL ignores uniform writes to -1. A
    // replaced fragment stage may therefore leave out uniforms without any check at the draw
    // calls.
    const auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    StandardUniforms u;
    u.model = at("u_model");
    u.normal_matrix = at("u_normal_matrix");
    u.view_proj = at("u_view_proj");
    u.camera_position = at("u_camera_position");
    u.base_color = at("u_base_color");
    u.base_color_texture = at("u_base_color_texture");
    u.has_texture = at("u_has_texture");
    u.perceptual_roughness = at("u_perceptual_roughness");
    u.unlit = at("u_unlit");
    u.alpha_mode = at("u_alpha_mode");
    u.alpha_cutoff = at("u_alpha_cutoff");
    u.emissive = at("u_emissive");
    u.directional_direction = at("u_directional_direction");
    u.directional_radiance = at("u_directional_radiance");
    u.point_count = at("u_point_count");
    u.point_position_range = at("u_point_position_range");
    u.point_intensity = at("u_point_intensity");
    u.ambient = at("u_ambient");
    u.time = at("u_time");
    u.joint_matrices = at("u_joint_matrices");
    u.joint_range = at("u_joint_range");
    u.shadow_map = at("u_shadow_map");
    u.shadow_view_proj = at("u_shadow_view_proj");
    u.shadow_enabled = at("u_shadow_enabled");
    u.shadow_bias = at("u_shadow_bias");
    u.receive_shadow = at("u_receive_shadow");
    return u;
}

}  // namespace

GpuProgramHandle add_program(Renderer& renderer, std::string_view vertex_source,
                             std::string_view fragment_source, std::string& error) {
    const ProgramBuild build = build_program(vertex_source, fragment_source);
    if (!build.program) {
        error = build.error;
        return {};
    }
    const StandardUniforms uniforms = locate_uniforms(build.program);
    // Samplers of different types must never share a unit, not even before their first draw.
    glUseProgram(build.program);
    // Sampler units are stored in the program object, so setting them once here lasts for its
    // lifetime. They must agree with the units the textures are bound to when drawing.
    glUniform1i(uniforms.base_color_texture, 0);
    glUniform1i(uniforms.shadow_map, kShadowTextureUnit);
    glUniform1i(uniforms.joint_matrices, kJointTextureUnit);
    // This leaves no program bound, so a caller cannot count on its own program still being in use
    // after adding one.
    glUseProgram(0);
    return renderer.programs.insert(GpuProgram{build.program, uniforms});
}

GpuProgramHandle add_standard_program(Renderer& renderer, std::string_view fragment_main,
                                      std::string& error) {
    return add_program(renderer, standard_vertex_source(), standard_fragment_source(fragment_main), error);
}

void destroy_program(Renderer& renderer, GpuProgramHandle program) {
    // The standard program is shared as the fallback and is freed only with the renderer.
    if (program == renderer.standard_program) return;
    // A handle that was already removed yields nothing, so destroying it twice is harmless. The
    // inner call is the overload that takes the GL name.
    if (const std::optional<GpuProgram> p = renderer.programs.remove(program)) destroy_program(p->program);
}

bool init_renderer(Renderer& renderer, std::string& error) {
    renderer.standard_program = add_standard_program(renderer, standard_fragment_main(), error);
    // When a later step fails, what was already built stays in the renderer and is freed by its
    // destructor.
    if (!renderer.standard_program.is_valid()) return false;
    renderer.shadow_program = add_standard_program(renderer, shadow_fragment_main(), error);
    if (!renderer.shadow_program.is_valid()) return false;
    init_joint_buffer(renderer.joints);
    return true;
}

namespace {

// Frees every GL object the renderer holds and leaves it empty.
void release(Renderer& r) {
    // A renderer that was never initialised or was moved from holds nothing and makes no GL call,
    // so it can be destroyed without a current context. Both sets of timer queries are checked
    // because either may still own names.
    const bool held = r.meshes.size() + r.textures.size() + r.programs.size() > 0 || r.shadow_map.texture ||
                      r.joints.buffer || !r.timings.frames[0].names.empty() ||
                      !r.timings.frames[1].names.empty();
    if (!held) return;
    r.meshes.for_each([](const GpuMesh& m) { delete_gl_objects(m); });
    r.textures.for_each([](const GpuTexture& t) { delete_gl_objects(t); });
    r.programs.for_each([](GpuProgram& p) { destroy_program(p.program); });
    destroy_pass_queries(r.timings);
    destroy_shadow_map(r.shadow_map);
    destroy_joint_buffer(r.joints);
    // Emptying the stores after the deletion keeps a later release from deleting the same GL names
    // again.
    r.meshes = {};
    r.textures = {};
    r.programs = {};
    r.timings = {};
    log::debug("engine::render", "renderer released");
}

// Moves everything over and leaves `from` holding nothing to free.
void take(Renderer& to, Renderer& from) {
    // The old contents of `to` are overwritten without being freed, so it must be new or just
    // released. A member added to Renderer needs a line here, or a move loses it.
    to.meshes = std::exchange(from.meshes, {});
    to.textures = std::exchange(from.textures, {});
    to.programs = std::exchange(from.programs, {});
    to.standard_program = std::exchange(from.standard_program, {});
    to.shadow_program = std::exchange(from.shadow_program, {});
    to.shadow_map = std::exchange(from.shadow_map, {});
    to.joints = std::exchange(from.joints, {});
    to.stats = std::exchange(from.stats, {});
    to.timings = std::exchange(from.timings, {});
}

}  // namespace

Renderer::Renderer(Renderer&& other) noexcept {
    take(*this, other);
}

Renderer& Renderer::operator=(Renderer&& other) noexcept {
    // Without this test, moving a renderer onto itself would free everything it holds.
    if (this != &other) {
        release(*this);
        take(*this, other);
    }
    return *this;
}

Renderer::~Renderer() {
    release(*this);
}

// --- planning ---

LightUniformData light_uniforms(const SceneLights& lights) {
    // Without a sun the directional fields keep their defaults.
    LightUniformData data;
    if (lights.directional) {
        data.directional_direction = lights.directional->direction;
        data.directional_radiance = shader_radiance(lights.directional->light);
    }
    // Lights past the limit are dropped in list order, not by distance or brightness: with three
    // too many, the last three are missing.
    const std::size_t count = std::min<std::size_t>(lights.points.size(), kMaxPointLights);
    data.point_count = static_cast<std::int32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const PointLightView& p = lights.points[i];
        // The clamp keeps w above zero even for a range of 0 or less.
        data.point_position_range[i] = glm::vec4(p.position, std::max(p.light.range, 0.0001f));
        data.point_intensity[i] = shader_intensity(p.light);
    }
    data.ambient = shader_ambient(lights.ambient);
    return data;
}

FramePlan plan_frame(const Renderer& renderer, const RenderFrame& frame, glm::uvec2 window_size) {
    FramePlan plan;
    plan.lights = light_uniforms(frame.lights);
    plan.normal_matrices.reserve(frame.items.size());
    // One matrix per item, at the item's own index and shared by all views. The inverse transpose
    // keeps normals perpendicular under uneven scale: a scale of (2, 1, 1) multiplies a normal's x
    // by 0.5.
    for (const DrawItem& item : frame.items)
        plan.normal_matrices.push_back(glm::inverseTranspose(glm::mat3(item.world)));

    for (const std::uint32_t c : camera_order(frame.cameras)) {
        const CameraView& camera = frame.cameras[c];
        PlannedView view;
        view.target = camera.target;
        if (camera.target.is_valid()) {
            const GpuTexture* texture = renderer.textures.get(camera.target);
            // The texture may be gone or may have no framebuffer to draw into; the view is then
            // left out of the plan.
            if (!texture || !texture->framebuffer) continue;
            view.viewport = texture->size;
        } else {
            view.viewport = window_size;
        }
        // A minimised window can have a height of 0, which would make the aspect ratio below a
        // division by zero.
        if (view.viewport.x == 0 || view.viewport.y == 0) continue;
        const glm::mat4 view_matrix = glm::inverse(camera.world);
        const float aspect = static_cast<float>(view.viewport.x) / static_cast<float>(view.viewport.y);
        view.view_proj = projection_matrix(camera.projection, aspect) * view_matrix;
        view.camera_position = glm::vec3(camera.world[3]);
        view.clear_color = camera.clear_color.to_srgb();
        // One flag per item, at the same index as frame.items.
        std::vector<std::uint8_t> in_view =
            items_in_view(frame.items, renderer.meshes, frustum_of(view.view_proj));
        // One shared bit is enough: an item on mask 2 is hidden from a camera on mask 1, while an
        // item on mask 3 is seen by cameras on either. The flag is cleared before the order is
        // built, so hidden items reach no batch.
        for (std::size_t i = 0; i < in_view.size(); ++i)
            if (!(frame.items[i].layers & camera.layers)) in_view[i] = 0;
        view.order = build_draw_order(frame.items, frame.materials, view_matrix, in_view);
        if (camera.shadows && frame.lights.directional && frame.lights.directional->light.shadows_enabled) {
            const DirectionalLightView& sun = *frame.lights.directional;
            view.shadow = fit_cascade(camera.world, camera.projection, aspect, sun.direction, sun.cascade,
                                      renderer.shadow_map.size);
            // Casters are chosen against the shadow's own volume and not from in_view, because an
            // object outside the camera's view can still throw a shadow into it. That is also why
            // the layer test has to be repeated here.
            view.shadow_casters = shadow_casters(frame.items, frame.materials, renderer.meshes, *view.shadow);
            std::erase_if(view.shadow_casters,
                          [&](std::uint32_t i) { return !(frame.items[i].layers & camera.layers); });
            // The normal bias is given in texels and scaled to the fitted cascade: 1.5 with a
            // texel size of 0.02 becomes 0.03.
            view.shadow_bias = {sun.light.shadow_depth_bias,
                                sun.light.shadow_normal_bias * view.shadow->texel_size};
        }
        plan.views.push_back(std::move(view));
    }
    return plan;
}

// --- submission ---

namespace {

void set_view_uniforms(const StandardUniforms& u, const PlannedView& view, const LightUniformData& l) {
    // glUniform calls write to the program in use, so the program that `u` was located in must be
    // bound before this is called.
    glUniformMatrix4fv(u.view_proj, 1, GL_FALSE, glm::value_ptr(view.view_proj));
    glUniform3fv(u.camera_position, 1, glm::value_ptr(view.camera_position));
    glUniform3fv(u.directional_direction, 1, glm::value_ptr(l.directional_direction));
    glUniform3fv(u.directional_radiance, 1, glm::value_ptr(l.directional_radiance));
    glUniform1i(u.point_count, l.point_count);
    // The whole array is sent whatever the number of lights; u_point_count says how many entries
    // are in use.
    glUniform4fv(u.point_position_range, kMaxPointLights, glm::value_ptr(l.point_position_range[0]));
    glUniform3fv(u.point_intensity, kMaxPointLights, glm::value_ptr(l.point_intensity[0]));
    glUniform3fv(u.ambient, 1, glm::value_ptr(l.ambient));
    // Without a shadow only this flag is written, and the matrix and bias keep their old values in
    // the program.
    glUniform1i(u.shadow_enabled, view.shadow ? 1 : 0);
    if (view.shadow) {
        glUniformMatrix4fv(u.shadow_view_proj, 1, GL_FALSE, glm::value_ptr(view.shadow->view_proj));
        glUniform2fv(u.shadow_bias, 1, glm::value_ptr(view.shadow_bias));
    }
}

void set_material(const Renderer& renderer, const StandardUniforms& u, const DrawMaterial& m) {
    glUniform4fv(u.base_color, 1, glm::value_ptr(m.base_color.linear));
    const GpuTexture* texture = renderer.textures.get(m.texture);
    glUniform1i(u.has_texture, texture ? 1 : 0);
    // Binds to the active texture unit, which submit_frame sets to 0 to match the base colour
    // sampler. An untextured material leaves the previous texture bound and relies on
    // u_has_texture being 0.
    if (texture) glBindTexture(GL_TEXTURE_2D, texture->texture);
    glUniform1f(u.perceptual_roughness, m.perceptual_roughness);
    glUniform1i(u.unlit, m.unlit ? 1 : 0);
    glUniform1i(u.alpha_mode, static_cast<GLint>(m.alpha_mode));
    glUniform1f(u.alpha_cutoff, m.alpha_cutoff);
    glUniform3fv(u.emissive, 1, glm::value_ptr(m.emissive.linear));
    set_cull_mode(m.cull_mode);
}

void begin_view(const Renderer& renderer, const PlannedView& view) {
    const GpuTexture* target = renderer.textures.get(view.target);
    // An invalid target finds no texture and selects framebuffer 0, the window.
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : 0);
    glViewport(0, 0, static_cast<GLsizei>(view.viewport.x), static_cast<GLsizei>(view.viewport.y));
    // glClear obeys the depth mask, and the transparent pass of the previous view turned it off;
    // without this line the old depth values would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(view.clear_color.r, view.clear_color.g, view.clear_color.b, view.clear_color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
}

void begin_transparent_pass() {
    glEnable(GL_BLEND);
    // Alpha has its own source factor of ONE so that coverage adds up: 0.5 drawn over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75, where SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth but write none, so they do
    // not hide each other.
    glDepthMask(GL_FALSE);
}

}  // namespace

namespace {

// Draws batches [first, last) of a view; `program` is the one bound so far in the view.
void draw_batches(Renderer& renderer, const RenderFrame& frame, const FramePlan& plan,
                  const PlannedView& view, std::size_t first, std::size_t last, const GpuProgram*& program,
                  GpuProgramHandle& bound) {
    for (std::size_t b = first; b < last; ++b) {
        const DrawBatch& batch = view.order.batches[b];
        const DrawMaterial& material = frame.materials[batch.material];
        // A material with no program, or one whose program has been freed, is drawn with the
        // standard one.
        const GpuProgramHandle wanted =
            renderer.programs.get(material.program) ? material.program : renderer.standard_program;
        // `program` and `bound` belong to the caller, so a program left bound by the opaque
        // batches is not bound again for the transparent ones.
        if (!program || wanted != bound) {
            program = renderer.programs.get(wanted);
            if (!program) continue;
            bound = wanted;
            glUseProgram(program->program);
            // Uniforms are kept per program, so the view's values have to be sent after every
            // switch, even back to a program used earlier in the view.
            set_view_uniforms(program->uniforms, view, plan.lights);
            glUniform1f(program->uniforms.time, frame.time);
        }
        set_material(renderer, program->uniforms, material);
        // A negative index means that the material has no custom uniforms.
        if (material.custom >= 0 && static_cast<std::size_t>(material.custom) < frame.custom.size())
            set_custom_uniforms(renderer.textures, program->program, frame.custom[material.custom]);
        ++renderer.stats.batches;
        for (std::uint32_t k = batch.begin; k < batch.end; ++k) {
            // The batch covers positions in the draw order, which in turn hold item indices: a
            // batch from 4 to 7 draws order positions 4, 5 and 6. The normal matrix below is found
            // by the item index, not by the position.
            const std::uint32_t i = view.order.items[k];
            const DrawItem& item = frame.items[i];
            const GpuMesh* mesh = renderer.meshes.get(item.mesh);
            if (!mesh) continue;
            glUniformMatrix4fv(program->uniforms.model, 1, GL_FALSE, glm::value_ptr(item.world));
            glUniformMatrix3fv(program->uniforms.normal_matrix, 1, GL_FALSE,
                               glm::value_ptr(plan.normal_matrices[i]));
            glUniform1i(program->uniforms.receive_shadow, item.receives_shadow ? 1 : 0);
            set_joint_range(program->uniforms.joint_range, item.joints);
            draw_gpu_mesh(*mesh);
            ++renderer.stats.draws;
        }
    }
}

}  // namespace

void submit_frame(Renderer& renderer, const RenderFrame& frame, const FramePlan& plan) {
    renderer.stats = {};
    begin_timed_frame(renderer.timings);
    glActiveTexture(GL_TEXTURE0);
    // Uploaded once before the first view, since the joint ranges of all items in all views point
    // into this one list.
    upload_joint_matrices(renderer.joints, frame.joint_matrices);
    for (const PlannedView& view : plan.views) {
        ++renderer.stats.views;
        const std::vector<DrawBatch>& batches = view.order.batches;
        std::size_t first_transparent = 0;
        // transparent_begin counts items, not batches, so it is translated here. With batches
        // beginning at 0, 5 and 9 and transparent_begin at 9, the first two are opaque and
        // first_transparent becomes 2. This needs batches that do not span the boundary.
        while (first_transparent < batches.size() &&
               batches[first_transparent].begin < view.order.transparent_begin) {
            ++first_transparent;
        }
        // Starting each view from null forces its first batch to bind a program and send this
        // view's uniforms, even if the last view ended on the same program.
        const GpuProgram* program = nullptr;
        GpuProgramHandle bound{};

        // The shadow map has to be complete before the opaque pass samples it. begin_view then
        // sets the framebuffer and viewport for the view itself.
        if (view.shadow) {
            const PassTimer shadow = begin_pass(renderer.timings, RenderPass::Shadow);
            draw_shadow_pass(renderer, frame, view);
            end_pass(renderer.timings, shadow);
        }

        // The clear belongs to the opaque pass.
        const PassTimer opaque = begin_pass(renderer.timings, RenderPass::Opaque);
        begin_view(renderer, view);
        draw_batches(renderer, frame, plan, view, 0, first_transparent, program, bound);
        end_pass(renderer.timings, opaque);

        const PassTimer transparent = begin_pass(renderer.timings, RenderPass::Transparent);
        begin_transparent_pass();
        draw_batches(renderer, frame, plan, view, first_transparent, batches.size(), program, bound);
        end_pass(renderer.timings, transparent);
    }
    // Undoes the transparent pass's blending and depth mask and goes back to the window, so that
    // passes drawn later do not inherit them.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> read_pixels(const Renderer& renderer, GpuTextureHandle target,
                                      glm::uvec2 window_size) {
    // window_size matters only here, as a texture brings its own size. A stale handle or a texture
    // without a framebuffer gives an empty result, not the window's pixels.
    if (!target.is_valid()) return read_framebuffer(0, window_size);
    const GpuTexture* texture = renderer.textures.get(target);
    if (!texture || !texture->framebuffer) return {};
    return read_framebuffer(texture->framebuffer, texture->size);
}

}  // namespace engine
