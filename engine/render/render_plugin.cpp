/*
 * Turns the world into one drawn frame. render_system has extract_frame refresh the GPU copies and
 * fill the context's RenderFrame, plans the views from it, submits them and hands the same plan to
 * the subtree culling. GPU copies live in the RenderContext by asset id, each with the version it
 * was made from, so an unchanged asset costs a lookup. Copies of released assets are freed and the
 * upload counters reset before any new copy is asked for.
 */
#include "engine/render/render_plugin.h"

#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/app/app.h"
#include "engine/log/log.h"
#include "engine/render/custom_material_extract.h"
#include "engine/render/render_layers.h"
#include "engine/render/skinning.h"
#include "engine/render/subtree_culling.h"
#include "engine/time/diagnostics.h"
#include "engine/transform/transform.h"
#include "engine/transform/visibility.h"
#include "engine/window/window.h"

namespace engine {

namespace {

constexpr std::string_view kLogTarget = "engine::render";

// The GPU copy of an asset, made or refreshed when the asset is new or changed; invalid while the
// asset is not in its store or cannot be uploaded. A budgeted copy waits while the frame's uploads are
// spent: the old copy (or none) stays until a later frame.
template <class T, class G, class Upload>
G gpu_copy(RenderContext& c, std::unordered_map<AssetId, GpuCopy<G>>& copies, const Assets<T>& store,
           AssetId id, bool budgeted, Upload&& upload) {
    const T* asset = store.get(id);
    if (!asset) return {};
    const std::uint64_t version = store.version(id);
    // The first use of an id creates an entry with an invalid handle, which the test below treats
    // as stale.
    GpuCopy<G>& copy = copies[id];
    // An invalid handle counts as stale even at the same version, so an upload that failed is
    // tried again on the next call.
    if (!copy.handle.is_valid() || copy.version != version) {
        // The budget is tested before the upload, not against its size: with a limit of 32 MiB and
        // 31 sent, a 10 MiB mesh still goes and brings the total to 41, and the next one waits.
        // The version is not touched here, so the entry is still stale next frame.
        if (budgeted && c.uploaded_bytes >= c.upload_bytes_per_frame) {
            ++c.uploads_waiting;
            return copy.handle;
        }
        copy.handle = upload(*asset, copy.handle);
        copy.version = version;
        // A failed upload costs nothing from the budget.
        if (copy.handle.is_valid()) c.uploaded_bytes += upload_size(*asset);
    }
    return copy.handle;
}

}  // namespace

// The old mesh is destroyed inside the upload callback, which gpu_copy reaches only once the
// budget allows it. A changed mesh that has to wait therefore keeps a handle that can still be
// drawn.
GpuMeshHandle mesh_copy(RenderContext& c, const Assets<Mesh>& meshes, AssetId id) {
    return gpu_copy(c, c.meshes, meshes, id, true, [&](const Mesh& mesh, GpuMeshHandle old) {
        destroy_mesh(c.renderer.meshes, old);
        const GpuMeshHandle h = upload_mesh(c.renderer.meshes, mesh);
        if (!h.is_valid()) log::warn(kLogTarget, "mesh {} not drawn: {}", id.value, mesh_problem(mesh));
        return h;
    });
}

// Images count against the budget but never wait: a material drawn without its texture would flash.
GpuTextureHandle image_copy(RenderContext& c, const Assets<Image>& images, AssetId id) {
    return gpu_copy(c, c.images, images, id, false, [&](const Image& image, GpuTextureHandle old) {
        // The old texture goes first, so if the new image cannot be uploaded the entry ends up
        // invalid rather than showing the previous picture.
        destroy_texture(c.renderer.textures, old);
        return upload_image(c.renderer.textures, image);
    });
}

// The image itself is needed besides its GPU copy, because the format and the render target flag
// are read from it. Every format except Rgba8Unorm is reported as sRGB.
std::optional<ImageTexture> image_texture(RenderContext& c, const Assets<Image>& images, AssetId id) {
    const Image* image = images.get(id);
    const GpuTexture* texture = c.renderer.textures.get(image_copy(c, images, id));
    if (!image || !texture) return std::nullopt;
    return ImageTexture{texture->texture, texture->size, image->format != ImageFormat::Rgba8Unorm,
                        image->render_target};
}

namespace {

// The program of a replaced fragment stage; invalid (draw with the standard one) while the shader is
// loading or when it does not build.
GpuProgramHandle program_copy(RenderContext& c, const Assets<Shader>& shaders, AssetId id) {
    const Shader* shader = shaders.get(id);
    if (!shader) return {};
    const std::uint64_t version = shaders.version(id);
    GpuCopy<GpuProgramHandle>& copy = c.programs[id];
    // Only the version is compared, unlike in gpu_copy: a shader that failed to build is neither
    // rebuilt nor logged again until its source changes. A new entry starts at version 0, so this
    // relies on the store giving loaded shaders another number.
    if (copy.version == version) return copy.handle;
    // The old program is freed before the build, so a broken edit falls back to the standard
    // program and not to the last one that worked.
    destroy_program(c.renderer, copy.handle);
    std::string error;
    copy = {add_standard_program(c.renderer, shader->source, error), version};
    if (!copy.handle.is_valid())
        log::error(kLogTarget, "fragment shader {} does not build: {}", id.value, error);
    return copy.handle;
}

template <class T, class G, class Destroy>
void free_released_copies(std::unordered_map<AssetId, GpuCopy<G>>& copies, const Assets<T>& store,
                          Destroy&& destroy) {
    // The GL object is destroyed just before its entry is erased, since the entry holds the only
    // handle by which this cache knows it.
    std::erase_if(copies, [&](const auto& kv) {
        if (store.contains(kv.first)) return false;
        destroy(kv.second.handle);
        return true;
    });
}

// GPU copies of assets that left their store are freed.
void free_released(RenderContext& c, const Assets<Mesh>& meshes, const Assets<Image>& images,
                   const Assets<Shader>& shaders) {
    free_released_copies(c.meshes, meshes, [&](GpuMeshHandle h) { destroy_mesh(c.renderer.meshes, h); });
    free_released_copies(c.images, images,
                         [&](GpuTextureHandle h) { destroy_texture(c.renderer.textures, h); });
    free_released_copies(c.programs, shaders, [&](GpuProgramHandle h) { destroy_program(c.renderer, h); });
}

// Equal bits give equal matrices; far cheaper than comparing float by float. Shared matrices (the
// primitives of one skin) need no look at all.
bool same_inverse_binds(const SkinnedMesh& a, const SkinnedMesh& b) {
    const std::vector<glm::mat4>* x = a.inverse_bind_matrices.get();
    const std::vector<glm::mat4>* y = b.inverse_bind_matrices.get();
    if (x == y) return true;
    // A missing list and an empty one both count as size 0 and are equal. The size test also keeps
    // memcmp within both arrays. Values that are equal but differ in bits, such as 0.0 and -0.0,
    // only cost a second set of joint matrices.
    const std::size_t x_size = x ? x->size() : 0;
    const std::size_t y_size = y ? y->size() : 0;
    return x_size == y_size &&
           (x_size == 0 || std::memcmp(x->data(), y->data(), x_size * sizeof(glm::mat4)) == 0);
}

// Adds draw items and the materials they use. Each asset is looked up once per frame rather than for every
// item: a frame holds thousands of items over a few hundred assets.
struct FrameBuilder {
    RenderContext& context;
    const Assets<Mesh>& meshes;
    const Assets<Image>& images;
    // Invalid handles are remembered too, so a waiting mesh shared by 100 entities is asked for
    // once here and adds one, not 100, to uploads_waiting.
    std::unordered_map<AssetId, GpuMeshHandle> mesh_copies;
    // The last skinned item's matrices: the other primitives of the same node reuse them.
    const SkinnedMesh* last_skin = nullptr;
    // This and the joint range below mean something only while last_skin is set. last_skin points
    // at a component in the world, so the builder must not outlive the extraction.
    glm::mat4 last_world{1.0f};
    JointRange last_joints{};

    GpuMeshHandle mesh(AssetId id) {
        auto [copy, added] = mesh_copies.try_emplace(id);
        if (added) copy->second = mesh_copy(context, meshes, id);
        return copy->second;
    }

    // The material's slot in the frame.
    std::uint32_t add_material(const StandardMaterial& material, GpuProgramHandle program) {
        // The slot is an index into frame.materials and holds only until the next extract_frame
        // clears that list.
        RenderFrame& frame = context.frame;
        const GpuTextureHandle texture = material.base_color_texture.is_valid()
                                             ? image_copy(context, images, material.base_color_texture.id())
                                             : GpuTextureHandle{};
        frame.materials.push_back(draw_material(material, texture, program));
        return static_cast<std::uint32_t>(frame.materials.size() - 1);
    }

    void add(std::uint32_t material_slot, GpuMeshHandle mesh, const glm::mat4& world) {
        // The joints, shadow flags and layers are still at their defaults here; set_entity_extras
        // must follow before another item is added, because it edits the last one.
        context.frame.items.push_back(DrawItem{mesh, material_slot, world});
    }

    // Skinning and shadow flags of the item just added, from its entity's components.
    void set_entity_extras(const World& world, const SkinnedMesh* skin, bool no_cast, bool no_receive,
                           const InheritedRenderLayers* layers) {
        RenderFrame& frame = context.frame;
        DrawItem& item = frame.items.back();
        item.casts_shadow = !no_cast;
        item.receives_shadow = !no_receive;
        item.layers = layers ? layers->mask : kDefaultRenderLayers;
        const GpuMesh* gpu = context.renderer.meshes.get(item.mesh);
        // Without a skin, a live GPU mesh or a skin buffer there is nothing to deform, and the
        // item keeps its default joint range.
        if (!skin || !gpu || !gpu->skin_buffer) return;
        // The world matrix has to match as well, because the joint matrices are computed from it:
        // the same skin on a node placed elsewhere needs its own range.
        if (last_skin && last_world == item.world && last_skin->joints == skin->joints &&
            same_inverse_binds(*last_skin, *skin)) {
            item.joints = last_joints;
            return;
        }
        // A skin is added whole or not at all. With room for 1024 matrices and 1000 used, one with
        // 40 joints is turned away and its item keeps the default range, while a later one with 20
        // still fits.
        if (frame.joint_matrices.size() + skin->joints.size() > context.renderer.joints.max_matrices) return;
        item.joints = append_joint_matrices(world, *skin, item.world, frame.joint_matrices);
        last_skin = skin;
        last_world = item.world;
        last_joints = item.joints;
    }
};

// This pair of overloads lets add_items read the standard part of either material kind in the same
// way.
const StandardMaterial& base_of(const StandardMaterial& material) {
    return material;
}

const StandardMaterial& base_of(const ExtendedMaterial& material) {
    return material.base;
}

// Adds the visible entities whose material is a `MaterialComponent`; `program_of` picks a material's program.
// Its slot is given when the first item drawn with it is added.
template <class Material>
struct MaterialSlot {
    // Null after the lookup means the material is not in its store, and that answer is kept for
    // the rest of the pass.
    const Material* material = nullptr;
    std::optional<std::uint32_t> slot;
};

template <class MaterialComponent, class Material, class ProgramOf>
void add_items(World& world, FrameBuilder& builder, const Assets<Material>& materials,
               ProgramOf&& program_of) {
    // The map belongs to one call and so to one material store; equal ids in two stores cannot be
    // mixed up.
    std::unordered_map<AssetId, MaterialSlot<Material>> slots;
    for (auto [mesh, material, global, visibility, skin, no_cast, no_receive, layers] :
         world.query<const Mesh3d&, const MaterialComponent&, const GlobalTransform&,
                     const InheritedVisibility*, const SkinnedMesh*, Has<NotShadowCaster>,
                     Has<NotShadowReceiver>, const InheritedRenderLayers*>()) {
        // An entity without InheritedVisibility counts as visible.
        if (visibility && !visibility->visible) continue;
        auto [entry, added] = slots.try_emplace(material.handle.id());
        MaterialSlot<Material>& known = entry->second;
        if (added) known.material = materials.get(material.handle);
        if (!known.material) continue;
        const GpuMeshHandle gpu_mesh = builder.mesh(mesh.handle.id());
        // The mesh is checked before the material gets a slot, so a material whose meshes are all
        // still waiting uploads no texture and builds no program.
        if (!gpu_mesh.is_valid()) continue;
        // Of three items sharing a material, if the first has no mesh copy yet, the second creates
        // the slot and the third reuses it.
        if (!known.slot)
            known.slot = builder.add_material(base_of(*known.material), program_of(*known.material));
        builder.add(*known.slot, gpu_mesh, global.matrix);
        builder.set_entity_extras(world, skin, no_cast, no_receive, layers);
    }
}

}  // namespace

void extract_frame(World& world, RenderContext& context) {
    const auto& meshes = world.resource<Assets<Mesh>>();
    const auto& materials = world.resource<Assets<StandardMaterial>>();
    const auto& extended = world.resource<Assets<ExtendedMaterial>>();
    const auto& images = world.resource<Assets<Image>>();
    const auto& shaders = world.resource<Assets<Shader>>();
    // Runs before anything is extracted, so no item of the new frame can hold a handle that is
    // freed here.
    free_released(context, meshes, images, shaders);
    context.uploaded_bytes = 0;
    context.uploads_waiting = 0;

    RenderFrame& frame = context.frame;
    // Clearing keeps the vectors' capacity for the next frame.
    frame.items.clear();
    frame.materials.clear();
    frame.cameras.clear();
    frame.joint_matrices.clear();
    frame.lights = SceneLights{};
    FrameBuilder builder{context, meshes, images, {}};

    add_items<MeshMaterial3d>(world, builder, materials,
                              [](const StandardMaterial&) { return GpuProgramHandle{}; });
    add_items<ExtendedMaterial3d>(world, builder, extended, [&](const ExtendedMaterial& m) {
        return m.fragment_shader.is_valid() ? program_copy(context, shaders, m.fragment_shader.id())
                                            : GpuProgramHandle{};
    });

    extract_custom_items(world, context);

    for (auto [camera, global] : world.query<const Camera&, const GlobalTransform&>()) {
        if (!camera.active) continue;
        CameraView view{global.matrix, camera.projection, camera.clear_color, {},
                        camera.order,  camera.layers,     camera.shadows};
        if (camera.target.is_valid()) {
            view.target = image_copy(context, images, camera.target.id());
            // An invalid target means the window to plan_frame, so a camera whose target texture
            // is missing is dropped here; otherwise it would draw over the window.
            if (!view.target.is_valid()) continue;
        }
        frame.cameras.push_back(view);
    }

    for (auto [light, global, cascade] :
         world.query<const DirectionalLight&, const GlobalTransform&, const CascadeShadowConfig*>()) {
        // There is one slot for a directional light, so with several the last one visited by the
        // query wins. The w of 0 leaves the translation out and normalize removes the scale: an
        // identity transform gives (0, 0, -1).
        frame.lights.directional =
            DirectionalLightView{light, glm::normalize(glm::vec3(global.matrix * glm::vec4(0, 0, -1, 0))),
                                 cascade ? *cascade : CascadeShadowConfig{}};
    }
    for (auto [light, global] : world.query<const PointLight&, const GlobalTransform&>()) {
        // Every point light is collected; light_uniforms later keeps the first kMaxPointLights.
        frame.lights.points.push_back(PointLightView{light, global.translation()});
    }
    if (const auto* ambient = world.get_resource<AmbientLight>()) frame.lights.ambient = *ambient;
}

void render_system(World& world) {
    auto& context = world.resource_mut<RenderContext>();
    extract_frame(world, context);
    // The plan refers to items, materials and cameras by index, so the frame must stay as
    // extracted until submit_frame has run. The culling comes last because it works from what this
    // plan found in view.
    const FramePlan plan =
        plan_frame(context.renderer, context.frame, physical_size(world.resource<Window>()));
    submit_frame(context.renderer, context.frame, plan);
    cull_subtrees(world, plan);
}

namespace {

void record_render_diagnostics(ResMut<RenderContext> context, ResMut<DiagnosticsStore> store) {
    PassTimings& timings = context->renderer.timings;
    // This system runs after render_system, so the CPU times below belong to the frame just
    // submitted, while this switch can only affect the next one.
    timings.gpu_enabled = true;
    for (std::size_t p = 0; p < kRenderPassCount; ++p) {
        const std::string_view pass = kRenderPassNames[p];
        store->add(fmt::format("render/{}/elapsed_cpu", pass), timings.cpu_us[p]);
        // A pass without a GPU result adds no sample, so gaps are not averaged in as zeros.
        if (timings.gpu_us[p]) store->add(fmt::format("render/{}/elapsed_gpu", pass), *timings.gpu_us[p]);
    }
}

}  // namespace

void render_diagnostics_plugin(App& app) {
    app.init_resource<DiagnosticsStore>();
    app.add_systems(Schedule::Last, system<record_render_diagnostics>().after(render_system));
}

void render_plugin(App& app) {
    RenderContext context;
    std::string error;
    // On failure the exception unwinds the local context, whose Renderer destructor frees whatever
    // had been built.
    if (!init_renderer(context.renderer, error)) {
        log::error(kLogTarget, "{}", error);
        throw std::runtime_error(error);
    }
    // Moving empties the local renderer, so its destructor at the end of this function frees
    // nothing that the resource now owns.
    app.insert_resource(std::move(context));
    app.init_resource<AmbientLight>();
    app.init_resource<Assets<Mesh>>();
    app.init_resource<Assets<StandardMaterial>>();
    app.init_resource<Assets<Image>>();
    app.init_resource<Assets<ExtendedMaterial>>();
    app.init_resource<Assets<Shader>>();
    app.init_resource<Assets<CustomMaterial>>();
    // PostUpdate comes before Last, so the masks are written before extract_frame reads them.
    app.add_systems(Schedule::PostUpdate, system<propagate_render_layers>());
    app.add_systems(Schedule::Last, system<render_system>());
}

}  // namespace engine
