/*
 * Turns a parsed glTF file into GPU meshes, textures and draw items, plus the box that encloses
 * them. upload_model() creates textures and materials first, since the node walk needs the
 * material slots, then recurses through scene 0 and adds one draw item per primitive. What has
 * been uploaded is recorded in the UploadedModel along the way, so the caller hands it to
 * free_model() after a failure as well as after a success.
 */
#include "model_upload.h"

#include <limits>

#include "engine/render/gpu_resources.h"
#include "engine/transform/transform.h"

namespace contact_sheet {

namespace {

struct Uploader {
    engine::Renderer& renderer;
    const engine::ParsedGltf& gltf;
    UploadedModel& model;
    std::vector<std::uint32_t> material_slots;  // by file material; the last slot is the default one
    std::string& error;

    bool node(std::uint32_t index, const glm::mat4& parent) {
        if (index >= gltf.nodes.size()) {
            error = "node index out of range";
            return false;
        }
        const engine::ParsedNode& n = gltf.nodes[index];
        const glm::mat4 global =
            parent * engine::Transform{n.translation, n.rotation, n.scale}.compute_matrix();
        // A mesh index out of range is treated like no mesh, whereas a bad node index above fails
        // the upload.
        if (n.mesh && *n.mesh < gltf.meshes.size()) {
            // Skinned vertices are stored in model space in their rest pose.
            const glm::mat4 world = n.skin ? glm::mat4(1.0f) : global;
            for (const engine::ParsedPrimitive& p : gltf.meshes[*n.mesh].primitives) {
                const engine::GpuMeshHandle mesh = engine::upload_mesh(renderer.meshes, p.mesh);
                if (!mesh.is_valid()) {
                    const char* problem = engine::mesh_problem(p.mesh);
                    // The "?" covers a null result from mesh_problem(), which must not be appended
                    // to a string.
                    error = std::string("a mesh cannot be uploaded: ") + (problem ? problem : "?");
                    return false;
                }
                const std::uint32_t material = p.material && *p.material < gltf.materials.size()
                                                   ? material_slots[*p.material]
                                                   : material_slots.back();
                engine::DrawItem item;
                item.mesh = mesh;
                item.material = material;
                item.world = world;
                // Recorded right after the upload, so a later failure still leaves this mesh where
                // free_model() finds it.
                model.items.push_back(item);
                const engine::Aabb box = engine::transform_aabb(engine::compute_aabb(p.mesh), world);
                model.bounds.min = glm::min(model.bounds.min, box.min);
                model.bounds.max = glm::max(model.bounds.max, box.max);
            }
        }
        for (const std::uint32_t child : n.children) {
            if (!node(child, global)) return false;
        }
        return true;
    }
};

}  // namespace

bool upload_model(engine::Renderer& renderer, const engine::ParsedGltf& gltf,
                  engine::GpuProgramHandle program, UploadedModel& out, std::string& error) {
    // Overwrites old handles without destroying them, so a filled model has to go through
    // free_model() first.
    out = {};
    // Starts as an inverted box, so the first primitive's box replaces both corners.
    out.bounds.min = glm::vec3(std::numeric_limits<float>::max());
    out.bounds.max = glm::vec3(std::numeric_limits<float>::lowest());
    for (const engine::Image& image : gltf.textures)
        out.textures.push_back(engine::upload_image(renderer.textures, image));

    Uploader uploader{renderer, gltf, out, {}, error};
    for (const engine::ParsedMaterial& m : gltf.materials) {
        const engine::GpuTextureHandle texture =
            m.base_color_texture && *m.base_color_texture < out.textures.size()
                ? out.textures[*m.base_color_texture]
                : engine::GpuTextureHandle{};
        // The size before the push is the index of the new entry. A file with two materials gets
        // slots 0 and 1 and the default below gets 2; that last slot keeps back() valid for a file
        // with no materials.
        uploader.material_slots.push_back(static_cast<std::uint32_t>(out.materials.size()));
        out.materials.push_back(engine::draw_material(m.material, texture, program));
    }
    uploader.material_slots.push_back(static_cast<std::uint32_t>(out.materials.size()));
    out.materials.push_back(engine::draw_material(engine::StandardMaterial{}, {}, program));

    if (gltf.scenes.empty()) {
        error = "the file has no scene";
        return false;
    }
    for (const std::uint32_t root : gltf.scenes[0]) {
        if (!uploader.node(root, glm::mat4(1.0f))) return false;
    }
    if (out.items.empty()) {
        error = "scene 0 draws nothing";
        return false;
    }
    return true;
}

void free_model(engine::Renderer& renderer, UploadedModel& model) {
    // Each item has its own mesh upload, even when nodes share a file mesh, so no upload is
    // destroyed twice in this loop.
    for (const engine::DrawItem& item : model.items) engine::destroy_mesh(renderer.meshes, item.mesh);
    for (const engine::GpuTextureHandle texture : model.textures)
        engine::destroy_texture(renderer.textures, texture);
    // Emptying the model leaves a second call with nothing to destroy.
    model = {};
}

}  // namespace contact_sheet
