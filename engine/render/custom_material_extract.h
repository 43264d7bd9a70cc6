#pragma once

#include "engine/render/render_plugin.h"

namespace engine {

class World;

// Adds the entities drawn with custom materials to `context.frame` (after its materials and items were
// reset for the frame), building programs and uploading meshes and textures as needed, and sets the
// frame's time from the Time resource.
void extract_custom_items(World& world, RenderContext& context);

}  // namespace engine
