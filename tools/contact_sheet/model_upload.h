#pragma once

#include <string>
#include <vector>

#include "engine/assets/gltf_parser.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace contact_sheet {

// One model on the GPU: its materials and draw items (material indices into `materials`), in the file's
// model space.
struct UploadedModel {
    std::vector<engine::DrawMaterial> materials;
    std::vector<engine::DrawItem> items;
    std::vector<engine::GpuTextureHandle> textures;
    engine::Aabb bounds;
};

// Uploads scene 0 of a parsed file in its rest pose (skinned meshes as stored), every material drawn
// with `program`. False with a message when a part cannot be uploaded.
bool upload_model(engine::Renderer& renderer, const engine::ParsedGltf& gltf,
                  engine::GpuProgramHandle program, UploadedModel& out, std::string& error);
void free_model(engine::Renderer& renderer, UploadedModel& model);

}  // namespace contact_sheet
