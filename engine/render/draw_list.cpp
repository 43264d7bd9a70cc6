/*
 * Decides the order in which a frame's items and cameras are drawn. build_draw_order filters the
 * items, groups the opaque ones, sorts the transparent ones by depth, and then cuts the joined
 * list into batches of one material. The results are indices, so the frame's own lists stay
 * untouched.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <numeric>

#include "engine/render/radix_sort.h"

namespace engine {

DrawMaterial draw_material(const StandardMaterial& m, GpuTextureHandle texture, GpuProgramHandle program) {
    // The values follow the field order of DrawMaterial, so a field inserted there must be matched
    // here. `custom` is not given and stays -1.
    return DrawMaterial{m.base_color, texture,      m.perceptual_roughness,
                        m.unlit,      m.alpha_mode, m.alpha_cutoff,
                        m.cull_mode,  m.emissive,   program};
}

DrawOrder build_draw_order(std::span<const DrawItem> items, std::span<const DrawMaterial> materials,
                           const glm::mat4& view, std::span<const std::uint8_t> in_view) {
    DrawOrder order;
    std::vector<std::uint32_t> transparent;
    std::vector<float> depth(items.size(), 0.0f);
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.material >= materials.size() || (!in_view.empty() && !in_view[i])) continue;
        if (materials[item.material].alpha_mode == AlphaMode::Blend) {
            // Column 3 of the world matrix is the item's origin, so depth is measured there and
            // not at its nearest point.
            depth[i] = (view * item.world[3]).z;  // more negative is farther
            transparent.push_back(i);
        } else {
            order.items.push_back(i);
        }
    }
    // By program, material and mesh; the keys are built in item order, which the stable sort keeps for ties.
    std::vector<SortEntry> keys;
    keys.reserve(order.items.size());
    for (const std::uint32_t i : order.items) {
        const DrawItem& item = items[i];
        const std::uint64_t program = materials[item.material].program.index;
        // The upper half decides first: program 2 with material 5 gives 0x200000005, which sorts
        // after any material of program 1.
        keys.push_back(
            {program << 32 | item.material, std::uint64_t{item.mesh.index} << 32 | item.mesh.generation, i});
    }
    stable_radix_sort(keys);
    for (std::size_t k = 0; k < keys.size(); ++k) order.items[k] = keys[k].item;
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return depth[a] < depth[b]; });

    // Recorded before the transparent items are appended, while the list holds only the others.
    order.transparent_begin = static_cast<std::uint32_t>(order.items.size());
    order.items.insert(order.items.end(), transparent.begin(), transparent.end());

    for (std::uint32_t k = 0; k < order.items.size(); ++k) {
        const std::uint32_t material = items[order.items[k]].material;
        // A batch never spans the opaque/transparent boundary: the blend state changes there.
        if (order.batches.empty() || order.batches.back().material != material ||
            k == order.transparent_begin) {
            // `end` is exclusive: three opaque items with materials 1, 1, 2 give the batches {1,
            // 0, 2} and {2, 2, 3}.
            order.batches.push_back({material, k, k + 1});
        } else {
            order.batches.back().end = k + 1;
        }
    }
    return order;
}

std::vector<std::uint32_t> camera_order(std::span<const CameraView> cameras) {
    std::vector<std::uint32_t> order(cameras.size());
    std::iota(order.begin(), order.end(), 0u);
    // Cameras with orders 1, 0, 0 come out as indices 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return cameras[a].order < cameras[b].order; });
    return order;
}

}  // namespace engine
