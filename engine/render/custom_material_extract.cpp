/*
 * Adds entities with custom materials to the frame being built. A material asset is turned into a
 * frame material once, on the first visible entity that uses it, and later entities reuse its
 * slot. Items refer to materials, and materials to their uniforms, by index into the frame's
 * lists. The frame's materials and items must have been reset beforehand, since only the uniform
 * list is cleared here.
 */
#include "engine/render/custom_material_extract.h"
#include "engine/render/render_layers.h"

#include <optional>
#include <unordered_map>

#include "engine/ecs/world.h"
#include "engine/time/time.h"
#include "engine/transform/transform.h"
#include "engine/transform/visibility.h"

namespace engine {

namespace {

// The material as the frame draws it; nothing while a shader or texture is missing.
std::optional<DrawMaterial> custom_draw_material(RenderContext& context, const CustomMaterial& material,
                                                 const Assets<Shader>& shaders, const Assets<Image>& images) {
    if (!material.vertex_shader.is_valid() || !material.fragment_shader.is_valid()) return std::nullopt;
    const GpuProgramHandle program =
        custom_program(context.custom_programs, context.renderer, shaders, material.vertex_shader.id(),
                       material.fragment_shader.id());
    if (!program.is_valid()) return std::nullopt;

    CustomDraw custom{material.floats, material.vec4s, {}};
    for (const TextureUniform& t : material.textures) {
        const GpuTextureHandle texture =
            t.image.is_valid() ? image_copy(context, images, t.image.id()) : GpuTextureHandle{};
        // One missing texture drops the whole material for this frame. Nothing has been added to
        // the frame yet, so returning here leaves no stray entry in frame.custom.
        if (!texture.is_valid()) return std::nullopt;
        custom.textures.push_back({t.name, texture});
    }

    DrawMaterial draw;
    draw.alpha_mode = material.alpha_mode;
    draw.cull_mode = material.cull_mode;
    draw.program = program;
    // Taken before the push, so it is the index the new entry is about to get: 2 when two entries
    // are present.
    draw.custom = static_cast<std::int32_t>(context.frame.custom.size());
    context.frame.custom.push_back(std::move(custom));
    return draw;
}

}  // namespace

void extract_custom_items(World& world, RenderContext& context) {
    const auto& meshes = world.resource<Assets<Mesh>>();
    const auto& materials = world.resource<Assets<CustomMaterial>>();
    const auto& images = world.resource<Assets<Image>>();
    const auto& shaders = world.resource<Assets<Shader>>();
    free_released_programs(context.custom_programs, context.renderer, shaders);

    RenderFrame& frame = context.frame;
    frame.custom.clear();
    const Time* time = world.get_resource<Time>();
    frame.time = time ? static_cast<float>(time->elapsed) : 0.0f;

    // Frame material slot per material asset; nothing for materials that cannot draw this frame.
    std::unordered_map<AssetId, std::optional<std::uint32_t>> slots;
    for (auto [mesh, material, global, visibility, layers] :
         world.query<const Mesh3d&, const CustomMaterial3d&, const GlobalTransform&,
                     const InheritedVisibility*, const InheritedRenderLayers*>()) {
        if (visibility && !visibility->visible) continue;
        const CustomMaterial* m = materials.get(material.handle);
        if (!m) continue;
        // try_emplace stores an empty slot for a new asset, so a material that cannot be drawn is
        // tried once, not once per entity. `slots` lasts for one call, so the next frame tries
        // again.
        auto [slot, added] = slots.try_emplace(material.handle.id());
        if (added) {
            if (std::optional<DrawMaterial> draw = custom_draw_material(context, *m, shaders, images)) {
                // Custom materials go after those already listed: with 4 present, the first one
                // gets slot 4.
                slot->second = static_cast<std::uint32_t>(frame.materials.size());
                frame.materials.push_back(*draw);
            }
        }
        if (!slot->second) continue;
        const GpuMeshHandle gpu_mesh = mesh_copy(context, meshes, mesh.handle.id());
        if (gpu_mesh.is_valid())
            frame.items.push_back(DrawItem{.mesh = gpu_mesh,
                                           .material = *slot->second,
                                           .world = global.matrix,
                                           .layers = layers ? layers->mask : kDefaultRenderLayers});
    }
}

}  // namespace engine
